#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A busy X server may turn a client away right after it let in another: the
# program's own look at the display passes, then the toolkit's connection is
# refused. The program tries again and opens its window; when the server
# keeps refusing, or the toolkit finds no platform at all, it ends with
# status 1 and one line of its own, never the toolkit's abort. The server
# here is a proxy on a display of its own that refuses chosen connections.
set -uo pipefail
program=$1
name=refused
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb xdotool python3
proxy_tool="$(dirname "$0")/../support/refusing-x-proxy"

start_xvfb 1024x800
server=$DISPLAY
mkdir -m 700 "$workdir/runtime"

# start_proxy REFUSED: sets proxy_display; the log is $workdir/proxy.log.
start_proxy() {
  rm -f "$workdir/proxy.number"
  "$proxy_tool" "$server" "$1" >"$workdir/proxy.number" 2>"$workdir/proxy.log" &
  proxy=$!
  track "$proxy"
  wait_until 10 test -s "$workdir/proxy.number" || fail "the proxy did not start: $(cat "$workdir/proxy.log")"
  proxy_display=":$(cat "$workdir/proxy.number")"
}

stop_proxy() {
  kill "$proxy" 2>/dev/null
  wait "$proxy" 2>/dev/null
}

# run DISPLAY [VAR=VALUE...]: the program in the background as $app.
run() {
  local display=$1
  shift
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE \
    DISPLAY="$display" XDG_RUNTIME_DIR="$workdir/runtime" HOME="$workdir" "$@" \
    "$program" >"$workdir/app.log" 2>&1 &
  app=$!
  track "$app"
}

# expect_one_line STATUS PATTERN
expect_one_line() {
  local lines
  [[ $1 == 1 ]] || fail "$case: status $1, not 1; output: $(cat "$workdir/app.log")"
  lines=$(wc -l <"$workdir/app.log")
  [[ $lines == 1 ]] || fail "$case: $lines lines of output, not one: $(cat "$workdir/app.log")"
  grep -Eq "^kramelit: $2" "$workdir/app.log" || fail "$case: the line reads: $(cat "$workdir/app.log")"
}

# The second connection, the toolkit's, is refused once: the third gets in
# and the window opens on the real server behind the proxy.
case=refused-once
start_proxy 2
run "$proxy_display"
window=$(DISPLAY=$server find_window) || fail "$case: no window appeared; log: $(cat "$workdir/app.log"); proxy: $(cat "$workdir/proxy.log")"
# (Under load the real server may refuse the display check's connection
# too; then the check asks again, and the proxy's second is that one.)
grep -qx 'refused 2' "$workdir/proxy.log" || fail "$case: the proxy refused nothing: $(cat "$workdir/proxy.log")"
grep -qx 'accepted 3' "$workdir/proxy.log" || fail "$case: no third connection: $(cat "$workdir/proxy.log")"
DISPLAY=$server timeout 10 xdotool windowfocus --sync "$window" key Escape keyup Escape 2>/dev/null
wait_exit "$app"
status=$?
[[ $status == 0 ]] || fail "$case: status $status after Esc; log: $(cat "$workdir/app.log")"
stop_proxy

# Every connection after the display check refused: a second or so of
# tries, then one line that says what refused.
case=refused-always
start_proxy 2-
started=$(date +%s%N)
run "$proxy_display"
wait_exit "$app"
status=$?
ms=$((($(date +%s%N) - started) / 1000000))
expect_one_line "$status" "cannot open the window: the X server at DISPLAY \"$proxy_display\" refused the connection [0-9]+ times"
tries=$(grep -c '^refused' "$workdir/proxy.log")
((tries >= 3)) || fail "$case: only $tries connections refused: the program did not try again"
((ms < 4000)) || fail "$case: it took $ms ms to give up"
stop_proxy

# A platform that does not exist: the toolkit gives up at once.
case=no-platform
run "$server" QT_QPA_PLATFORM=no-such-platform
wait_exit "$app"
expect_one_line "$?" "cannot open the window: .*no-such-platform"

echo "refused: passed (refused once: window opened; refused always: status 1 after $tries tries in $ms ms; no platform: status 1, one line)"
