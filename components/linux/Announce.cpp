// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Announcements on X11 and Wayland: Qt's AT-SPI bridge turns the
// notification object that AccessibleLayout shows into the event that
// screen readers speak, so the desktop has nothing to add.

#include "components/Desktop.h"

namespace desktop {

void Announce(QWidget*, const Announcement&) {}

}  // namespace desktop
