#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program on Qt's Wayland platform under Weston, which runs nested in
# Xvfb so that xdotool can click into it and import can read its pixels.
# Weston draws no frames; Qt draws its own title bar with minimise, maximise
# and close, which the program must survive: the check key works, maximise
# and minimise leave it running at its size, Esc ends it with status 0.
# Then, with the X display and the compositor both there and no platform
# named, the program chooses X11 (XWayland on a real desktop).
set -uo pipefail
program=$1
shots=$2
places_tool=$3
mkdir -p "$shots"
name=weston
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb weston xdotool import convert compare
load_places "$places_tool"

start_xvfb 1280x1024
export XDG_RUNTIME_DIR=$workdir/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=kramelit-$$
weston --backend=x11-backend.so --use-pixman --width=1100 --height=900 --socket="$socket" \
  --idle-time=0 --no-config >"$workdir/weston.log" 2>&1 &
track $!
wait_until 30 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(tail -5 "$workdir/weston.log")"
weston_takes_pointer 1100 900 || fail "weston's window did not show: $(tail -5 "$workdir/weston.log")"

# Under the sanitizers: Qt's Wayland plugins keep allocations to the end and
# are unloaded before the leak report, so no suppression can name them; the
# X11 runs and the leak check look for leaks of the program's own.
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" \
  >"$workdir/app.log" 2>&1 &
app=$!
track "$app"

# Weston's output, at the origin of the X display.
shot_options=(-crop 1100x900+0+0 +repage)
# The client area on the screen: the box of the window's own green, which
# the window shows along all four of its edges (Weston places windows at
# random).
client() {  # shot -> "X Y", or fails unless the box is 672 x 739
  local box
  box=$(convert "$workdir/$1.png" -fill black +opaque "srgb(167,241,158)" -format "%@" info: 2>/dev/null)
  [[ $box =~ ^672x739\+([0-9]+)\+([0-9]+)$ ]] || return 1
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}
alive() { kill -0 "$app" 2>/dev/null || fail "$1; log: $(tail -3 "$workdir/app.log")"; }

origin=""
shows() { origin=$(client start); }
shot_seconds=15 shot_until start shows || fail "no 672x739 window showed; log: $(cat "$workdir/app.log")"
read -r origin_x origin_y <<<"$origin"
cp "$workdir/start.png" "$shots/weston.png"

# Checking the empty answer writes the verdict and counts an error.
click_place check
verdict=0
checked() {
  verdict=$(changed start checked 310 166 120 36)
  [[ $verdict =~ ^[0-9]+$ && $verdict -gt 300 ]]
}
shot_until checked checked || fail "the check key changed $verdict pixels of the verdict"

# Qt's title bar (Qt 6.4's "bradient"): 30 pixels high over a 3-pixel
# border, its 18-pixel buttons 5 apart from the right edge inwards, 8 from
# it: close, maximise, minimise. The client's frame is 678 wide.
frame_x=$((origin_x - 3))
button() { xdotool mousemove --sync $((frame_x + 678 - 8 - 18 * $1 - 5 * ($1 - 1) + 9)) $((origin_y - 30 + 15)) click 1; }

# Maximise: the compositor's maximised state is taken and handed back; the
# next repaint (a second check) is where Weston would cut the client off.
button 2
sleep 1.5
click_place check
# That check is drawn once the error counter has moved on from the first.
counted() {
  local n
  n=$(changed checked maximised 494 62 57 36)
  [[ $n =~ ^[0-9]+$ && $n -gt 100 && $(client maximised) == "$origin_x $origin_y" ]]
}
shot_until maximised counted
alive "maximise ended the program"
[[ $(client maximised) == "$origin_x $origin_y" ]] || fail "after maximise the window is not at its size and place"
counter=$(changed checked maximised 494 62 57 36)
[[ $counter -gt 100 ]] || fail "after maximise the check key counted no error ($counter pixels of the counter changed)"

# Minimise: Weston has nothing to bring a window back with; it comes back.
button 3
sleep 2
alive "minimise ended the program"
shot minimised
origin=$(client minimised) || fail "after minimise no 672x739 window showed"
read -r origin_x origin_y <<<"$origin"

# Esc ends the program with status 0, once a click on no control (below the
# buttons, right of the stopwatch) gave the window the focus.
click 600 700
esc_until_exit "$app"
status=$?
[[ $status -eq 0 ]] || fail "Esc: exit status $status; log: $(cat "$workdir/app.log")"

# Both there, no platform named: the program shows on the X display, where
# it keeps its place.
env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland "$program" \
  >"$workdir/app2.log" 2>&1 &
app=$!
track "$app"
window=$(find_window) || fail "with a display and a compositor the program did not choose X11"
client_area "$window"
[[ $origin_x -eq 120 && $origin_y -eq 10 ]] || fail "on X11 the window is at ($origin_x,$origin_y), not (120,10)"
esc_until_exit "$app" --window "$window"
status=$?
[[ $status -eq 0 ]] || fail "on X11: exit status $status; log: $(cat "$workdir/app2.log")"
echo "weston: passed (verdict $verdict px; shot in $shots/weston.png)"
