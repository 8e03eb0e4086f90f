// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "assets/picture_table.h"

#include <QString>

namespace kramelit {

// Where a picture of the table lives among the program's resources:
// ":/assets/key_6.gif". The picture reader finds its double-size twin
// beside it.
QString PictureResource(const Picture& picture);

}  // namespace kramelit
