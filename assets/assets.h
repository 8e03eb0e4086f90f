#pragma once

#include <QStringList>

namespace kramelit {

// The resource paths of the window's sixteen pictures at natural size,
// ":/assets/board.gif" to ":/assets/key_internet.gif". Each has a twin drawn
// at double size, named with "@2x" before ".gif".
QStringList pictureResources();

// The double-size twin of a picture's resource path.
QString doubleSizeResource(const QString& resource);

}  // namespace kramelit
