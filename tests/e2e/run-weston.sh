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
# Its requests are written down (WAYLAND_DEBUG), each with the moment it
# went, by the program's clock. Not on GNOME (XDG_CURRENT_DESKTOP, which a
# run from a GNOME session passes on), where the title bar would be the
# program's own and have neither of the buttons tried here.
env -u DISPLAY -u XDG_CURRENT_DESKTOP WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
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
# The program's own lines, without the Wayland requests and events.
app_log() { grep -av '^\[' "$workdir/app.log" | tail -n "${1:-3}"; }
alive() { kill -0 "$app" 2>/dev/null || fail "$1; log: $(app_log)"; }

origin=""
shows() { origin=$(client start); }
shot_seconds=15 shot_until start shows || fail "no 672x739 window showed; log: $(app_log 20)"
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
# Qt's title bar tells the program's own window of the state it asked for,
# so the new window follows the request at once, not after the seconds
# that the watch for a compositor's silent minimise waits.
button 3
sleep 2
alive "minimise ended the program"
back_shows() { origin=$(client minimised); }
shot_until minimised back_shows || fail "after minimise no 672x739 window showed"
read -r origin_x origin_y <<<"$origin"
# The moments (the log's milliseconds) of the request and of the first new
# toplevel after it. WAYLAND_DEBUG names an object xdg_toplevel@20 up to
# libwayland 1.22 (Debian 12), xdg_toplevel#20 from 1.23 (Debian 13).
read -r asked remade <<<"$(awk 'function at() { match($0, /^\[ *[0-9]+\.[0-9]+\]/); return substr($0, RSTART + 1, RLENGTH - 2) + 0 }
  /-> xdg_toplevel[@#][0-9]+\.set_minimized\(/ && asked == "" { asked = at() }
  asked != "" && /-> xdg_wm_base[@#][0-9]+\.get_xdg_surface\(/ { print asked, at(); exit }' "$workdir/app.log")"
[[ -n $remade ]] || fail "the title bar's minimise sent no set_minimized, or no new window followed it"
# (The log's clock wraps every 4294967.296 ms.)
back=$(awk -v a="$asked" -v b="$remade" 'BEGIN { d = b - a; if (d < 0) d += 4294967.296; printf "%d", d }')
echo "weston: minimised by the title bar: a new window $back ms after the request"
if [[ -z ${ASAN_OPTIONS:-} ]]; then
  ((back < 1000)) || fail "minimised by the title bar, the window came back only after $back ms"
fi

# Esc ends the program with status 0, once a click on no control (below the
# buttons, right of the stopwatch) gave the window the focus.
click 600 700
esc_until_exit "$app"
status=$?
[[ $status -eq 0 ]] || fail "Esc: exit status $status; log: $(app_log 20)"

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
