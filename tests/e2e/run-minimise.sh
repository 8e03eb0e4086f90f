#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Minimised as a Wayland client, the window comes back by itself; showing
# on its own or covered by another window, it is left alone. KWin runs
# nested in an Xvfb (its X11 backend draws every frame, as a real screen
# does) at SCALE; at a fractional scale the program takes Wayland by
# itself, at a whole one it is told to.
#
#   run-minimise PROGRAM SCALE
#
# Each new toplevel the program makes (xdg_wm_base.get_xdg_surface, seen
# with WAYLAND_DEBUG) is a remap: one at the start, one per minimise.
set -uo pipefail
program=$1
scale=$2
name="minimise under kwin-wayland at $scale"
source "$(dirname "$0")/../support/desktop.sh"
need kwin_wayland dbus-run-session dbus-send Xvfb xmessage

start_xvfb 1800x1400
outer=$DISPLAY
export HOME=$workdir XDG_RUNTIME_DIR=$workdir/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket="kramelit-minimise-$$"
start_kwin --x11-display "$outer" --xwayland --scale "$scale" --width 1200 --height 900 --socket "$socket"
export DISPLAY=$kwin_display DBUS_SESSION_BUS_ADDRESS=$kwin_bus
# A failure shows the last of what KWin and its scripts wrote.
fail_log=$workdir/wm.log

scripts=0
kwin_do() {  # a KWin script's lines, run on each window whose caption is $1
  local caption=$1
  shift
  kwin_script "step$((++scripts))-$RANDOM" "for (const c of $kwin_windows) {" \
    "  if (c.caption != \"$caption\") continue;" "$@" '}'
}
# seen CAPTION: what KWin has of the window titled CAPTION, "X Y WIDTH HEIGHT
# SHOWN", or nothing where it has no such window; 1 when KWin has not
# answered within 10 s. KWin 6 places windows at fractions of a logical
# pixel (674.67 wide at 1.5): the box is given in the whole pixels it
# touches, for the shell's arithmetic.
seen() {
  kwin_query "$1" 'Math.floor(c.x) + " " + Math.floor(c.y) + " " + (Math.ceil(c.x + c.width) - Math.floor(c.x)) + " " + (Math.ceil(c.y + c.height) - Math.floor(c.y)) + " " + (c.minimized ? "no" : "yes")'
}
# shown: 0 when KWin shows the window, 1 when it has it minimised or has
# none, 2 when it has not answered.
shown() {
  local state
  state=$(seen Крамелит) || return 2
  [[ $state == *" yes" ]]
}
shown_or_ended() { shown || gone "$app"; }
cover_shows() { [[ -n $(seen cover) ]]; }
cover_gone() { [[ -z $(seen cover) ]]; }
# (xdg_wm_base@3 up to libwayland 1.22, xdg_wm_base#3 from 1.23)
remaps() { grep -acE -- '-> xdg_wm_base[@#][0-9]+\.get_xdg_surface\(' "$workdir/app.log"; }

# Under the sanitizers, whole allocation stacks: what Qt's Wayland client
# keeps to the end is told apart from the program's own by its library.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
platform=()
[[ $scale == *.* ]] || platform=(QT_QPA_PLATFORM=wayland)
env -u QT_SCALE_FACTOR -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client \
  LANG=C.UTF-8 "${platform[@]}" "$program" >"$workdir/app.log" 2>&1 &
app=$!
track "$app"
wait_until 30 shown_or_ended
shown || fail "KWin shows no window titled Крамелит; log: $(grep -av '^\[' "$workdir/app.log" | tail -3)"
[[ $(remaps) -eq 1 ]] || fail "the program is not a Wayland client of KWin (toplevels made: $(remaps))"

# still_for SECONDS WHAT: the window shown and not made again all along.
still_for() {
  local before end=$((SECONDS + $1)) answered=0
  before=$(remaps)
  while ((SECONDS < end)); do
    shown
    case $? in
      0) answered=1 ;;
      1) fail "$2: KWin has the window minimised, or no such window" ;;
    esac
    kill -0 "$app" 2>/dev/null || fail "$2: the program ended; log: $(grep -av '^\[' "$workdir/app.log" | tail -3)"
    sleep 0.5
  done
  ((answered)) || fail "$2: KWin did not once answer in $1 s"
  (($(remaps) == before)) || fail "$2: the window was made again $(($(remaps) - before)) times in $1 s"
  echo "$name: $2: shown, not made again in $1 s"
}
still_for 6 "showing, idle"

# A window over the whole output, kept above.
xmessage -title cover -geometry 1200x900+0+0 "cover" >/dev/null 2>&1 &
track $!
wait_until 10 cover_shows || fail "the covering window did not show"
kwin_do cover '  c.keepAbove = true;' '  c.frameGeometry = {x: 0, y: 0, width: 1200, height: 900};'
covered() {
  local cx cy cw ch cs kx ky kw kh ks
  read -r cx cy cw ch cs <<<"$(seen cover)"
  read -r kx ky kw kh ks <<<"$(seen Крамелит)"
  [[ -n $cw && -n $kw ]] && ((cx <= kx && cy <= ky && cx + cw >= kx + kw && cy + ch >= ky + kh))
}
wait_until 5 covered || fail "the window is not covered: cover $(seen cover), window $(seen Крамелит)"
still_for 6 "covered by another window"
kwin_do cover '  c.closeWindow();'
wait_until 5 cover_gone

# KWin writes down, by its own clock, when it minimises the window and when
# the window it gets back (a new one) comes: the time between is the
# program's alone, whatever the time this script takes to ask.
kwin_script "added-$RANDOM" '(workspace.windowAdded || workspace.clientAdded).connect(function (c) {' \
  '  if (c.caption == "Крамелит") print("kramelit added at " + Date.now());' '});' ||
  fail "KWin did not take the script that watches for new windows"
# back_ms: the milliseconds from the last minimise to the first window added
# after it, or nothing while none has been.
back_ms() {
  awk '/kramelit minimised at [0-9]+/ { sub(/.*minimised at /, ""); at = $1 + 0; added = "" }
    /kramelit added at [0-9]+/ && at && added == "" { sub(/.*added at /, ""); added = $1 - at }
    END { if (added != "") print added }' "$workdir/wm.log"
}
minimised_lines() { grep -ac 'kramelit minimised at [0-9]* ' "$workdir/wm.log"; }
minimise_written() { (($(minimised_lines) > minimised_before)); }
for round in 1 2; do
  before=$(remaps)
  minimised_before=$(minimised_lines)
  kwin_do Крамелит '  c.minimized = true;' '  print("kramelit minimised at " + Date.now() + " " + c.minimized);'
  # Whether KWin minimised it, by its own word: on a loaded machine a question
  # asked after the minimise may be answered only once the window is back.
  wait_until 20 minimise_written || fail "KWin did not run the script that minimises the window"
  [[ $(grep -a 'kramelit minimised at' "$workdir/wm.log" | tail -n 1) == *" true" ]] ||
    fail "KWin did not minimise the window"
  # Slow under the sanitizers (6 to 7 s there, 2 to 3 s in a release build).
  deadline=$((SECONDS + 20))
  until shown; do
    ((SECONDS < deadline)) || fail "minimised ($round), the window did not come back within 20 s"
    sleep 0.05
  done
  back=$(back_ms)
  [[ -n $back ]] || fail "minimised ($round): KWin shows the window, but wrote down no new one"
  echo "$name: minimised ($round): back after $back ms, made again $(($(remaps) - before)) times"
  # It comes back once two questions a second apart went unanswered; the
  # sanitizers slow the new window down by seconds.
  if [[ -z ${ASAN_OPTIONS:-} ]]; then
    ((back <= 4000)) || fail "minimised ($round), the window came back after $back ms, not within 4 s"
  fi
  still_for 4 "back after minimise ($round)"
done

kwin_do Крамелит '  c.closeWindow();'
wait_exit "$app"
status=$?
[[ $status -eq 0 ]] || fail "closed by KWin: exit status $status"
echo "$name: passed"
