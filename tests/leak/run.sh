#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The real program under Valgrind's memcheck on its own Xvfb display: it is
# started, driven through an exercise with xdotool (typing, checking, new
# examples in both modes, reset, the stopwatch running and stopped, the dot,
# the web-page key, a drag, keyboard typing) and closed with Esc. Any leak
# (definite, indirect or possible), or any memory error, fails the run, and
# so does a run that did not do what it meant to: before Esc, screenshots
# must show the typed answer, the verdict, both counters, the other mode's
# topic and the stopwatch's seconds changing where each should, so clicks
# that miss their keys (stale coordinates, a moved window) fail it.
#   usage: tests/leak/run.sh <build folder>    (uses <build>/window/kramelit)
# Leaks inside the system's libraries that live until exit (fontconfig's
# configuration, glib's per-thread contexts, libdbus) are suppressed in
# tests/leak/system.supp; every suppression is named for what it hides and
# names a system function at the allocation, never ours.
set -uo pipefail
build=${1:?usage: tests/leak/run.sh <build folder>}
here=$(cd "$(dirname "$0")" && pwd)
program="$build/window/kramelit"
[[ -x $program ]] || { echo "leak: $program is not built" >&2; exit 1; }
name=leak
source "$here/../support/desktop.sh"
# Without its tools the run is skipped (77), not failed: the soak and a
# build without valgrind take it so.
if ! missing=$( (need valgrind Xvfb xdotool xdpyinfo import compare convert) 2>&1); then
  echo "${missing/FAIL: /}; skipped" >&2
  exit 77
fi

keep="$build/tests/leak"
mkdir -p "$keep"
# The keys' and buttons' middles, from the window's own tables.
load_places "$build/tests/support/kramelit-places"

export QT_QPA_PLATFORM=xcb
# The widgets draw in software; leaving the GL client libraries out keeps
# the driver's own allocations out of the report.
export QT_XCB_GL_INTEGRATION=none
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

# The web-page key hands its address to xdg-open; this one only notes it.
mkdir -p "$workdir/bin"
cat >"$workdir/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$@" >>"$workdir/opened"
STUB
chmod +x "$workdir/bin/xdg-open"
export PATH="$workdir/bin:$PATH"

# One report per run, named by this script's process: runs of the soak and
# of ctest may share a build folder and run at the same time.
log="$keep/memcheck-$$.log"
find "$keep" -name 'memcheck-*.log.*' -mmin +1440 -delete 2>/dev/null
SECONDS=0
# glib's slice allocator keeps per-thread caches that memcheck cannot
# follow; glib documents these two settings for running under it.
export G_SLICE=always-malloc G_DEBUG=gc-friendly
# The web-page key starts xdg-open through a fork; the forked copy of the
# program is not the program and is not reported.
# A fresh server and the program on it; 1 when the window does not come
# within a minute (memcheck makes the start slow).
start() {
  fresh_xvfb "$workdir" || { track "$xvfb_pid"; return 1; }
  track "$xvfb_pid"
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 --num-callers=40 \
    --child-silent-after-fork=yes \
    --suppressions="$here/system.supp" --log-file="$log.%p" \
    "$program" >"$workdir/app.log" 2>&1 &
  vg_pid=$!
  track "$vg_pid"
  program_pid=$vg_pid  # valgrind runs the program in its own process
  window=""
  wait_until 60 window_or_gone && [[ -n $window ]] && return 0
  why="no window appeared on $DISPLAY; log: $(cat "$workdir/app.log"); Xvfb: $(cat "$workdir/xvfb.log")"
  return 1
}
# The window titled Крамелит, once shown, into `window`, or the program has
# ended.
window_or_gone() { window_titled window '^Крамелит$' || gone "$vg_pid"; }
# While other tests start and stop servers of their own, a new server has
# now and then been refused to the program right after it answered
# xdpyinfo (the machine's doing, not the program's): a second and a third
# server are tried. Only the last attempt's report is read.
for attempt in 1 2 3; do
  start && break
  echo "leak: attempt $attempt: $why" >&2
  kill "${vg_pid:-}" "${xvfb_pid:-}" 2>/dev/null
  wait "${vg_pid:-}" "${xvfb_pid:-}" 2>/dev/null
done
[[ -n "$window" ]] || fail "$why"
started=$SECONDS
client_area "$window" || fail "no geometry for window $window"
# The first frame is up once the board's corner shows the window's green.
corner_green() { [[ $(pixel first 20 20) == "srgb(167,241,158)" ]]; }
shot_seconds=60
shot_until first corner_green || fail "the window was never drawn (corner $(pixel first 20 20))"
sleep 1

# A click on a key or button by its name in the build's list. Not
# desktop.sh's click: its move waits (--sync) until the pointer has moved,
# and Debian 12's xdotool (3.20160805) waits 15 s for a pointer that is
# there already, longer than desktop.sh's click allows: the second of two
# presses of one key failed.
# The pause after each keeps the pace a pupil's, which memcheck's slow
# program keeps up with.
key() {
  [[ -n ${places[$1]:-} ]] || fail "no place named $1"
  click_unsynced ${places[$1]}
}
click_unsynced() {  # x y (client coordinates)
  local sx sy
  read -r sx sy <<<"$(at "$1" "$2")"
  xdotool mousemove "$sx" "$sy" sleep 0.05 click 1 || fail "xdotool could not click at $sx,$sy"
  sleep 0.15
}
# What the run did, read from the screen: a region of the client area,
# compared with the same region at the start. Memcheck makes the program
# slow, so each check waits for the change (up to 60 s).
done_list=()
expect_change() {  # what x y w h
  local what=$1
  shift
  wait_until 60 differs_from_start "$@" ||
    fail "$what: the box ($1, $2, $3 x $4) is as it was at the start; the clicks did not land"
  done_list+=("$what ($count px)")
}
differs_from_start() {  # x y w h: more than 20 pixels changed since `start`
  shot now || return 1
  count=$(changed start now "$@") || fail "the screenshots could not be compared"
  ((count > 20))
}

shot start
for round in 1 2 3; do
  for k in 3 comma 5 0 delete; do key "$k"; done
  [[ $round -eq 1 ]] && expect_change "the answer typed" 50 110 387 55
  # 3,51207 has more decimals than any result: a certain error.
  for k in check 1 2 comma 0 7 check; do key "$k"; done
  if [[ $round -eq 1 ]]; then
    expect_change "the verdict shown" 310 166 120 36
    expect_change "the errors counted" 494 62 57 36
  fi
  key task
  [[ $round -eq 1 ]] && expect_change "the tasks counted" 494 18 57 38
  for k in 0 0 comma comma 5 check delete delete delete check; do key "$k"; done
  key subtraction
  [[ $round -eq 1 ]] && expect_change "the topic of subtraction" 34 50 418 35
  for k in 9 comma 9 check; do key "$k"; done
  key addition
  # The dot over the addition button (Sh_ind, 504,190 10x10 in the layout),
  # which no list of keys names: a click on it does nothing.
  click_unsynced 509 195
  key reset
done
key stopwatch
sleep 3
key stopwatch
expect_change "the stopwatch's seconds" 203 538 32 73
key stopwatch
sleep 1.5
key web
# A press on one key let go on another clicks neither.
read -r press_x press_y <<<"$(at ${places[5]})"
read -r release_x release_y <<<"$(at ${places[3]})"
xdotool mousemove "$press_x" "$press_y" sleep 0.05 mousedown 1 sleep 0.1 \
  mousemove "$release_x" "$release_y" sleep 0.1 mouseup 1
sleep 0.2
xdotool type --window "$window" "12,5"
xdotool key --window "$window" Return BackSpace
sleep 0.5
xdotool key --window "$window" Escape

# Memcheck's leak search at the end takes a while.
wait_until 60 gone "$vg_pid" || fail "Esc did not close the program"
wait "$vg_pid"
status=$?

[[ -s "$workdir/opened" ]] || fail "the web-page key asked for no page; the clicks did not reach the program"
done_list+=("the web page asked for")

main_log="$log.$program_pid"
[[ -s $main_log ]] || fail "memcheck wrote no report ($main_log)"
lost() {  # the bytes of one kind of leak in the summary
  local bytes
  bytes=$(sed -n "s/.*$1 lost: \([0-9,]*\) bytes.*/\1/p" "$main_log" | head -n 1 | tr -d ,)
  echo "${bytes:-0}"
}
definite=$(lost definitely)
indirect=$(lost indirectly)
possible=$(lost possibly)
suppressed=$(sed -n 's/.*suppressed: \([0-9,]*\) bytes.*/\1/p' "$main_log" | head -n 1 | tr -d ,)
summary=$(grep -m1 'ERROR SUMMARY' "$main_log" | sed 's/^==[0-9]*== //')
printf 'leak: the run did: %s\n' "$(IFS=,; echo "${done_list[*]}" | sed 's/,/, /g')"
printf 'leak: the program ran %s s under memcheck (window after %s s); lost %s bytes definitely, %s indirectly, %s possibly (system libraries: %s bytes suppressed); %s; exit %s\n' \
  "$SECONDS" "$started" "$definite" "$indirect" "$possible" "${suppressed:-0}" "$summary" "$status"
echo "leak: the report is $main_log"
if [[ $status -ne 0 || $definite -ne 0 || $indirect -ne 0 || $possible -ne 0 ]]; then
  grep -B2 -A40 -E '(definitely|indirectly|possibly) lost in|Invalid (read|write|free)|uninitialised|Mismatched' "$main_log" | head -n 200 >&2
  fail "memcheck found errors (exit $status)"
fi
echo "leak: PASS"
