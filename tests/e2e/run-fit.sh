#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under openbox (or icewm, with its task bar) on a screen too
# small for it at its scale: frame and client wholly inside the work area
# (the screen less the task bar), as large as the area allows, and
# the keypad, the stopwatch and "выход" shown where the pointer reaches
# them: a key types, the stopwatch runs, "выход" ends the program.
#
#   run-fit PROGRAM SHOTS WIDTHxHEIGHT SCALE [SHRUNK_HEIGHT] [icewm]
#
# With SHRUNK_HEIGHT the screen loses its lower part while the program runs
# (a smaller resolution chosen), and the window must follow before the
# clicks.
set -uo pipefail
program=$1
shots=$2
places_tool=$3
screen=$4
scale=$5
shift 5
shrunk="" wm=openbox
for arg in "$@"; do
  if [[ $arg =~ ^[0-9]+$ ]]; then shrunk=$arg; else wm=$arg; fi
done
mkdir -p "$shots"
name="fit $screen at $scale${shrunk:+, then ${screen%x*}x$shrunk} under $wm"
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb "$wm" xdotool xprop xwininfo import compare convert xrandr
load_places "$places_tool"

start_xvfb "$screen"
case $wm in
  openbox) run_wm env HOME="$workdir" openbox --sm-disable ;;
  icewm) run_wm env HOME="$workdir" icewm ;;
  *) fail "no such window manager: $wm" ;;
esac
# The task bar's strut reaches the work area a moment after the manager.
has_work_area() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; }
wait_until 10 has_work_area

env -u QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
  PATH=/var/empty "$program" >"$workdir/app.log" 2>&1 &
app=$!
track "$app"
window=$(find_window) || fail "no window titled Крамелит appeared; log: $(cat "$workdir/app.log")"

# The work area: the screen less the task bar, where the frame must lie.
work_area() {
  read -r area_x area_y screen_w screen_h < <(xprop -root _NET_WORKAREA |
    sed -n 's/.*= //p' | tr -d , | awk '{print $1, $2, $1 + $3, $2 + $4}')
}
work_area

# geometry: the client's X Y W H and the frame's left right top bottom,
# all in device pixels.
geometry() {
  local info extents
  info=$(xwininfo -id "$window" 2>/dev/null) || return 1
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [[ -n $extents ]] || return 1
  awk -v e="$extents" '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h, e}' <<<"$info"
}
# inside: the frame lies wholly on the screen.
inside() {
  local x y w h l r t b
  read -r x y w h l r t b <<<"$1"
  ((x - l >= area_x && y - t >= area_y && x + w + r <= screen_w && y + h + b <= screen_h))
}
# settled: the geometry once it lies inside and holds for half a second,
# within 15 s.
holds_inside() {
  before=$(geometry) && inside "$before" || return 1
  sleep 0.5
  after=$(geometry)
  [[ $after == "$before" ]]
}
settled() {
  local before="" after=""
  wait_until 15 holds_inside && { echo "$after"; return 0; }
  echo "${after:-${before:-none}}"
  return 1
}
g=$(settled) || fail "the frame does not lie in the work area $area_x,$area_y-${screen_w}x$screen_h: client and frame $g"

if [[ -n $shrunk ]]; then
  # Xvfb's one mode is its start size; a smaller frame buffer is granted
  # even though xrandr complains of the output's larger mode.
  xrandr --fb "${screen_w}x$shrunk" >/dev/null 2>&1
  shrunk_to() { work_area; ((screen_h <= shrunk)); }
  wait_until 5 shrunk_to
  ((screen_h <= shrunk)) || fail "xrandr could not make the screen $shrunk high (work area to $screen_h)"
  g=$(settled) || fail "after the screen shrank to ${screen_w}x$screen_h the frame is at $g"
fi

read -r cx cy cw ch fl fr ft fb <<<"$g"
# The largest scale that fits: the layout's scale where it fits, else one
# side of the frame fills the screen (a pixel of rounding aside).
full_w=$(awk -v s="$scale" 'BEGIN{printf "%d", 672 * s + 0.5}')
if ((cw < full_w)); then
  ((cw + fl + fr >= screen_w - area_x - 2 || ch + ft + fb >= screen_h - area_y - 2)) ||
    fail "the window ($g) is smaller than the ${screen_w}x$screen_h screen needs"
else
  ((cw == full_w)) || fail "the client is $cw wide, not $full_w"
fi
# Its proportions stay the layout's.
((ch * 672 - cw * 739 <= 739 * 2 && cw * 739 - ch * 672 <= 672 * 2)) ||
  fail "the client ${cw}x$ch is not in the layout's proportions"

shot_name="fit-${screen}-${scale}${shrunk:+-$shrunk}-$wm"
shot start
cp "$workdir/start.png" "$shots/$shot_name.png"

# Layout points on the screen: the client's device pixels per layout pixel.
origin_x=$cx origin_y=$cy zoom=$cw/672
changed_fuzz=10%
# differs BEFORE AFTER X Y W H: a new shot AFTER differs from BEFORE in the
# client box, in more than 30 pixels.
differs() {
  local n
  shot "$2"
  n=$(changed "$@") && ((n > 30))
}

# The keypad: a 7 appears in the answer row.
click_place 7
wait_until 10 differs start typed 50 110 387 55 || fail "the key 7 typed nothing into the answer row"
# The stopwatch key starts the clock.
click_place stopwatch
wait_until 10 differs typed running 77 540 330 65 || fail "the stopwatch did not start"
# "выход" ends the program.
click_place exit
wait_exit "$app" "$window"
status=$?
[[ $status -eq 0 ]] || fail "\"выход\": exit status $status; log: $(cat "$workdir/app.log")"
echo "$name: passed (client ${cw}x$ch at $cx,$cy, frame $fl $fr $ft $fb; shot in $shots/$shot_name.png)"
