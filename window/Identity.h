// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Forms.h"

#include <QIcon>

// The program's desktop entry and icon, for the application object.
DesktopIdentity ProgramIdentity();

// The program's icon at the sizes a desktop asks a window for (16 to 128
// pixels), compiled in with the window.
QIcon ProgramIcon();

// The name the program's lines on the terminal begin with, as in
// "kramelit: no display to open the window on: ...".
inline constexpr char kProgramName[] = "kramelit";
