// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The X screen's size, watched so that a change of it reaches Qt's screens.

namespace desktop::detail {

// On X11, from now on: whenever the X screen changes size, asks the server
// for its outputs as they are now. Once for the application; elsewhere,
// nothing.
void WatchXScreenSize();

}  // namespace desktop::detail
