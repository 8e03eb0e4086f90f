#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Starts the program on its own Xvfb display and lets the X-level monkey
# click on it; the monkey ends the run with Esc, and the program must then
# exit cleanly. The monkey keeps its own account of where the keys are (see
# xmonkey.cpp), so no list of places is handed to it.
#   usage: tests/xmonkey/run.sh <kramelit> <xmonkey>
#   KRAMELIT_XMONKEY_EVENTS, KRAMELIT_XMONKEY_SEED: see xmonkey.cpp
set -uo pipefail
program=${1:?usage: tests/xmonkey/run.sh <kramelit> <xmonkey>}
monkey=${2:?usage: tests/xmonkey/run.sh <kramelit> <xmonkey>}
name=xmonkey
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb xdotool xdpyinfo

# The web-page key hands its address to xdg-open; this one only notes it.
mkdir -p "$workdir/bin"
cat >"$workdir/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$@" >>"$workdir/opened"
STUB
chmod +x "$workdir/bin/xdg-open"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

# A fresh server and the program on it; 1 when the window does not come
# within 20 s.
start() {
  fresh_xvfb "$workdir" || { track "$xvfb_pid"; return 1; }
  track "$xvfb_pid"
  PATH="$workdir/bin:$PATH" "$program" >"$workdir/app.log" 2>&1 &
  app_pid=$!
  track "$app_pid"
  window=""
  wait_until 20 window_or_gone && [[ -n $window ]] && return 0
  why="no window appeared on $DISPLAY; log: $(cat "$workdir/app.log"); Xvfb: $(cat "$workdir/xvfb.log")"
  return 1
}
# The window titled Крамелит, once shown, into `window`, or the program has
# ended.
window_or_gone() { window_titled window '^Крамелит$' || gone "$app_pid"; }
# On a machine where other servers come and go, a new server's display has
# now and then been refused to the program right after it answered
# xdpyinfo; that is the machine's, not the program's, so a second and a
# third server are tried.
app_pid="" xvfb_pid=""
for attempt in 1 2 3; do
  start && break
  echo "xmonkey: attempt $attempt: $why" >&2
  kill $app_pid $xvfb_pid 2>/dev/null
  wait $app_pid $xvfb_pid 2>/dev/null
done
[[ -n "$window" ]] || fail "$why"
sleep 0.5

SECONDS=0
"$monkey" "$window" "$workdir/opened"
status=$?
echo "xmonkey: the run took $SECONDS s"
[[ $status -eq 0 ]] || fail "the monkey found a broken rule (above); the program's log: $(cat "$workdir/app.log")"

wait_until 10 gone "$app_pid" || fail "Esc did not close the program"
wait "$app_pid"
app_status=$?
[[ $app_status -eq 0 ]] || fail "the program exited with $app_status; log: $(cat "$workdir/app.log")"
echo "xmonkey: PASS"
