#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Started where there is no display to open the window on, the program says
# so in one line of its own and ends with status 1; where there is one, or
# where its platform needs none, it starts as before.
#   usage: tests/package/no-display.sh <kramelit>
set -uo pipefail
program=${1:?usage: no-display.sh <kramelit>}
name=no-display
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb xdpyinfo weston timeout

runtime="$workdir/runtime"
mkdir -m 700 "$runtime"
# wrong MESSAGE: a case that did not go as expected; the other cases still
# run, and the test fails at the end.
failures=0
wrong() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A display number that no server holds: no socket, no lock file.
dead=59000
while [[ -e /tmp/.X11-unix/X$dead || -e /tmp/.X$dead-lock ]]; do dead=$((dead + 1)); done

# run <name> <env assignments...>: starts the program with nothing of this
# shell's display, session or platform settings.
run() {
  local name=$1; shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    XDG_RUNTIME_DIR="$runtime" HOME="$workdir" "$@" \
    timeout 3 "$program" >"$workdir/$name.out" 2>"$workdir/$name.err"
  echo $? >"$workdir/$name.status"
}

# expect_refusal <name> <text the line must contain>
expect_refusal() {
  local name=$1 text=$2 status lines
  status=$(cat "$workdir/$name.status")
  lines=$(cat "$workdir/$name.out" "$workdir/$name.err" | wc -l)
  [[ $status == 1 ]] || wrong "$name: status $status, not 1"
  [[ $lines == 1 ]] || wrong "$name: $lines lines of output, not one"
  grep -q "^kramelit: no display to open the window on: .*$text" "$workdir/$name.err" ||
    wrong "$name: the line does not say '$text'"
  grep -qi 'reinstall\|qt.qpa' "$workdir/$name.err" && wrong "$name: Qt's own message came through"
  sed "s/^/  $name: /" "$workdir/$name.err"
}

# expect_start <name>: the program was still running when timeout ended it.
expect_start() {
  local name=$1 status
  status=$(cat "$workdir/$name.status")
  [[ $status == 124 ]] || { wrong "$name: ended with status $status instead of running"; sed "s/^/  /" "$workdir/$name.err"; }
  grep -q '^kramelit: no display' "$workdir/$name.err" && wrong "$name: refused a usable display"
  return 0
}

run nothing
expect_refusal nothing "DISPLAY is not set, WAYLAND_DISPLAY is not set"
run dead_x DISPLAY=:$dead
expect_refusal dead_x "no X server answers at DISPLAY \":$dead\", WAYLAND_DISPLAY is not set"
run dead_wayland QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kramelit-none-$$
expect_refusal dead_wayland "no Wayland compositor answers at WAYLAND_DISPLAY \"kramelit-none-$$\""
run dead_both XDG_SESSION_TYPE=wayland DISPLAY=:$dead WAYLAND_DISPLAY=kramelit-none-$$
expect_refusal dead_both "no Wayland compositor answers"

# Platforms that need no display keep working without one.
run offscreen QT_QPA_PLATFORM=offscreen
expect_start offscreen
run minimal QT_QPA_PLATFORM=minimal
expect_start minimal

# A live X server, and a live Wayland compositor, are taken. (Each run
# leaves this shell's DISPLAY out and is handed the server's.)
start_xvfb 1024x800
live=$DISPLAY
socket=kramelit-test-$$
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  >"$workdir/weston.log" 2>&1 &
track $!
wait_until 10 test -S "$runtime/$socket" || fail "Weston made no socket: $(tail -5 "$workdir/weston.log")"

run live_x DISPLAY="$live"
expect_start live_x
run live_wayland QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket"
expect_start live_wayland
# A Wayland session whose compositor has gone falls back to X, as Qt does.
run fallback_to_x XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=kramelit-none-$$ DISPLAY="$live"
expect_start fallback_to_x
run list_to_x "QT_QPA_PLATFORM=wayland;xcb" WAYLAND_DISPLAY=kramelit-none-$$ DISPLAY="$live"
expect_start list_to_x

if ((failures)); then
  echo "no-display: $failures failures"
  exit 1
fi
echo "no-display: every case as expected"
