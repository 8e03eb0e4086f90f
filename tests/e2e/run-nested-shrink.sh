#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under openbox in a nested X server (Xephyr) whose window is
# made smaller, from 1920 x 1080 to 1024 x 600, as a desktop's screen is when
# a lower resolution is chosen: the window fits the smaller screen, its
# frame wholly on it. Xephyr resizes its screen before it tells of its
# output's new mode, and tells of that only when a client asks for the
# screen's resources; openbox never asks.
#
#   run-nested-shrink PROGRAM SHOTS
set -uo pipefail
program=$1
shots=$2
mkdir -p "$shots"
name="nested shrink"
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb Xephyr openbox xdotool xprop xwininfo import

start_xvfb 2000x1200
host=$DISPLAY
# The nested server, on a display it picks, in a window of the host's.
Xephyr -displayfd 3 -screen 1920x1080 -resizeable -nolisten tcp 3>"$workdir/nested" \
  >"$workdir/xephyr.log" 2>&1 &
track $!
has_number() { test -s "$workdir/nested"; }
wait_until 10 has_number || fail "Xephyr did not start: $(cat "$workdir/xephyr.log")"
DISPLAY=":$(cat "$workdir/nested")"
export DISPLAY
answers() { timeout 5 xdpyinfo >/dev/null 2>&1; }
wait_until 10 answers || fail "Xephyr on $DISPLAY does not answer: $(cat "$workdir/xephyr.log")"
nested_window=$(DISPLAY=$host xdotool search --name Xephyr | head -n 1)
[[ -n $nested_window ]] || fail "no Xephyr window on the host"
run_wm env HOME="$workdir" openbox --sm-disable

env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORM=xcb \
  "$program" >"$workdir/app.log" 2>&1 &
app=$!
track "$app"
window=$(find_window) || fail "no window titled Крамелит appeared; log: $(cat "$workdir/app.log")"

# frame: the frame's X Y W H on the screen and the client's W H.
frame() { frame_box "$window"; }
# fits W H: the frame lies wholly on a W x H screen, and keeps still for
# half a second.
now=""
fits() {
  local x y w h
  now=$(frame) || return 1
  read -r x y w h _ <<<"$now"
  ((x >= 0 && y >= 0 && x + w <= $1 && y + h <= $2)) || return 1
  sleep 0.5
  [[ $(frame) == "$now" ]]
}
wait_until 15 fits 1920 1080 || fail "the frame ($now) is not on the 1920x1080 screen"
read -r _ _ _ _ cw ch <<<"$now"
((cw == 672 && ch == 739)) || fail "on the large screen the client is ${cw}x$ch, not 672x739"

DISPLAY=$host xdotool windowsize "$nested_window" 1024 600
screen_is() { [[ $(xdpyinfo 2>/dev/null | awk '/dimensions:/{print $2}') == "$1" ]]; }
wait_until 10 screen_is 1024x600 || fail "the nested screen did not become 1024x600"
wait_until 15 fits 1024 600 || fail "after the screen shrank to 1024x600 the frame and client are at $now (X Y W H, client W H)"
read -r _ _ _ _ cw ch <<<"$now"
((cw < 672)) || fail "the client is still ${cw}x$ch"
DISPLAY=$host shot shrunk
cp "$workdir/shrunk.png" "$shots/nested-shrink.png"

esc_exit "$app" "$window"
status=$?
[[ $status -eq 0 ]] || fail "exit status $status; log: $(cat "$workdir/app.log")"
echo "$name: passed (client ${cw}x$ch, frame $now; shot in $shots/nested-shrink.png)"
