#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Two monitors of different sizes side by side under openbox, the smaller
# (a laptop's, 1024 x 768) on the left and the primary (1920 x 1080) on the
# right: the window opens on the primary, its frame at (120, 10) of that
# monitor's corner, at the layout's size; moved so that it hangs off the
# monitors (over the right edge, or below the smaller one across the seam)
# it comes back inside the monitor that holds most of it.
#
#   run-monitors PROGRAM SHOTS
set -uo pipefail
program=$1
shots=$2
mkdir -p "$shots"
name=monitors
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb openbox xdotool xprop xwininfo import convert
# The monitors' helper speaks RandR through python3-xlib, which Debian
# installs for its own python3: the first python3 on the PATH may be
# another one.
python=python3
python3 -c 'import Xlib' 2>/dev/null || python=/usr/bin/python3
"$python" -c 'import Xlib' 2>/dev/null || fail "python3-xlib is not installed ($need_hint)"

start_xvfb 2944x1080
run_wm env HOME="$workdir" openbox --sm-disable
# The X server drops a monitor when its client leaves: the helper stays.
"$python" "$(dirname "$0")/../support/x-monitors" small=1024x768+0+0 '*big=1920x1080+1024+0' \
  >"$workdir/monitors.log" 2>&1 &
track $!
monitors_ready() { grep -q '^ready$' "$workdir/monitors.log"; }
wait_until 10 monitors_ready || fail "the monitors were not made: $(cat "$workdir/monitors.log")"

env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORM=xcb \
  "$program" >"$workdir/app.log" 2>&1 &
app=$!
track "$app"
window=$(find_window) || fail "no window titled Крамелит appeared; log: $(cat "$workdir/app.log")"

# frame: the frame's X Y W H on the screen and the client's W H.
frame() { frame_box "$window"; }
# at_still PATTERN: the frame matches PATTERN ("X Y W H CW CH", a regular
# expression) and keeps still for half a second.
at_still() {
  now=$(frame) && [[ $now =~ $1 ]] || return 1
  sleep 0.5
  [[ $(frame) == "$now" ]]
}
now=""
settled_at() {
  wait_until 15 at_still "$1" && return 0
  fail "$2: the frame and client are at ${now:-nowhere} (X Y W H, client W H)"
}

# keep SHOT: a copy of the screenshot in the shots folder, the two
# monitors outlined on it (the X server draws nothing where they meet).
keep() {
  convert "$workdir/$1.png" -fill none -strokewidth 3 -stroke '#d00000' -draw 'rectangle 1,1 1022,766' \
    -stroke '#0040d0' -draw 'rectangle 1025,1 2942,1078' "$shots/monitors-$1.png"
}

# On the primary, at (120, 10) of its corner (1024, 0), at scale 1.
settled_at '^1144 10 [0-9]+ [0-9]+ 672 739$' "opened"
shot opened
keep opened
read -r _ _ fw fh _ <<<"$now"

# inside_of X0 Y0 X1 Y1: the frame lies wholly in that box.
inside_of() {
  local x y w h
  read -r x y w h _ <<<"$now"
  ((x >= $1 && y >= $2 && x + w <= $3 && y + h <= $4))
}

# Over the right edge and the foot of the primary: back inside it, as near
# as it can be to where it was left.
xdotool windowmove "$window" 2600 600
settled_at "^$((2944 - fw)) $((1080 - fh)) $fw $fh 672 739\$" "moved over the primary's corner"
shot cornered
keep cornered

# Across the seam, most of it on the primary and hanging below the smaller
# one: back inside the primary, at its left edge.
xdotool windowmove "$window" 900 400
settled_at "^1024 $((1080 - fh)) $fw $fh 672 739\$" "moved across the seam"
shot seam
keep seam
inside_of 1024 0 2944 1080 || fail "the frame $now is not on the primary"

esc_exit "$app" "$window"
status=$?
[[ $status -eq 0 ]] || fail "exit status $status; log: $(cat "$workdir/app.log")"
echo "$name: passed (frame ${fw}x$fh; shots in $shots/monitors-*.png)"
