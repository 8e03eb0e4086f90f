// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/resources.h"

namespace kramelit {

// The prefix is the one assets/CMakeLists.txt compiles the pictures under.
QString PictureResource(const Picture& picture) {
  return QStringLiteral(":/assets/") +
         QString::fromLatin1(picture.file.data(), qsizetype(picture.file.size())) +
         QStringLiteral(".gif");
}

}  // namespace kramelit
