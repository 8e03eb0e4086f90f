#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under openbox, which frames every window with minimise and
# maximise whatever its hints say, started in the C locale: no maximise,
# minimise and full screen undone at once, the fixed size kept, the icon and
# the task-bar entry kept, the title right in WM_NAME.
set -uo pipefail
program=$1
shots=$2
mkdir -p "$shots"
name=openbox
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb openbox xdotool xprop xwininfo wmctrl import

start_xvfb 1024x800
run_wm env HOME="$workdir" openbox --sm-disable

env LANG=C LC_ALL=C "$program" >"$workdir/app.log" 2>&1 &
app=$!
track "$app"
window=$(find_window) || fail "no window titled Крамелит appeared; log: $(cat "$workdir/app.log")"
sleep 0.5

size() { xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
viewable() { xwininfo -id "$window" | grep -q 'IsViewable'; }
[[ $(size) == 672x739 ]] || fail "client size is $(size), not 672x739"

# Openbox leaves maximise out for a window whose least and largest sizes
# are one; minimise and full screen it offers to every window that is not
# a tool bar or a menu, so the program undoes them itself.
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
[[ $actions != *MAXIMIZE* ]] || fail "openbox offers maximise: $actions"

# The task bar's entry: the program's icon, and no skip-taskbar state.
icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -F 'Icon (')
[[ "$icon" == *"Icon (32 x 32)"* ]] || fail "the window carries no 32x32 icon: ${icon:0:80}"
state=$(xprop -id "$window" _NET_WM_STATE)
[[ $state != *SKIP_TASKBAR* ]] || fail "the window is kept off the task bar: $state"

# Under LANG=C too, WM_NAME holds the title in a type that says its encoding.
wm_name=$(LANG=C.UTF-8 xprop -id "$window" WM_NAME)
[[ $wm_name == 'WM_NAME(UTF8_STRING) = "Крамелит"' ||
   $wm_name == 'WM_NAME(COMPOUND_TEXT) = "Крамелит"' ]] || fail "WM_NAME is $wm_name"
# WM_ICON_NAME, which older task bars show, carries the title too.
icon_name=$(LANG=C.UTF-8 xprop -id "$window" WM_ICON_NAME)
[[ $icon_name == 'WM_ICON_NAME(UTF8_STRING) = "Крамелит"' ]] || fail "WM_ICON_NAME is $icon_name"

import -window root "$shots/openbox.png"

# Minimise: the window is back before the pupil could miss it.
xdotool windowminimize "$window"
sleep 1
viewable || fail "the window stayed minimised"
[[ $(size) == 672x739 ]] || fail "after minimise the client is $(size)"

# Maximise and full screen asked for by the window manager's side.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
sleep 1
wmctrl -i -r "$window" -b add,fullscreen
sleep 1
viewable || fail "the window vanished after maximise and full screen"
[[ $(size) == 672x739 ]] || fail "after maximise and full screen the client is $(size)"
state=$(xprop -id "$window" _NET_WM_STATE)
[[ $state != *FULLSCREEN* && $state != *MAXIMIZED* ]] || fail "the window kept $state"
kill -0 "$app" 2>/dev/null || fail "the program ended; log: $(cat "$workdir/app.log")"

xdotool windowactivate --sync "$window" 2>/dev/null
esc_exit "$app" "$window"
status=$?
[[ $status -eq 0 ]] || fail "exit status $status; log: $(cat "$workdir/app.log")"
echo "openbox: passed (allowed: ${actions#*= }; shot in $shots/openbox.png)"
