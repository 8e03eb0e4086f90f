// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The scales of the Wayland compositor's outputs, asked before Qt starts,
// over the xdg-output protocol.

namespace desktop::detail {

// Whether an output of the Wayland compositor at WAYLAND_DISPLAY has a
// scale that is not a whole number: its pixels per logical pixel, the
// mode's size over the logical size. False where no compositor answers,
// or one that does not tell an output's logical size.
bool FractionalWaylandScale();

}  // namespace desktop::detail
