# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
#
# For the scripts not yet on desktop.sh: its first part alone, the X server
# and its clients (fresh_xvfb, xvfb_owns_display, x_query and the xdotool,
# xprop, xwininfo and import with deadlines), without its folder, its trap
# or its fail.
desktop_core_only=1
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"
unset desktop_core_only
