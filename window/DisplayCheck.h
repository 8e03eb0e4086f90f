// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Looks, before Qt starts, whether the platform that Qt would pick has a
// display to open the window on: an X server that answers for xcb, a
// Wayland compositor that answers for wayland. Platforms that need no
// display (offscreen, minimal, vnc, ...) always pass. Without a display
// Qt aborts with a page about reinstalling; this says it in one line
// instead. Returns false after writing that line to stderr.
bool CheckDisplay();
