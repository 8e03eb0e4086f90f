#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under a series of limits on its address space and its open
# files, as a school's locked-down account may set them: each time it either
# opens its window and ends with status 0 on Esc, or ends with status 1 and
# one line that says what ran short; never a crash, an abort or a hang.
# (Below about 60 MB the dynamic loader cannot map Qt's libraries and says
# so itself, before the program runs: those limits are left out.)
set -uo pipefail
program=$1
name=limits
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb xdotool

start_xvfb 1024x800
mkdir -m 700 "$workdir/runtime"

# Each row: the ulimit options.
limits=(
  "-v 100000" "-v 150000" "-v 200000" "-v 262143" "-v 262144" "-v 300000" "-v 400000"
  "-v 1000000" "-v 400000 -s 100000"
  "-n 4" "-n 8" "-n 12" "-n 16" "-n 31" "-n 32" "-n 64" "-n 1024"
  "-v 300000 -n 32" "-S -n 12" "-S -v 200000"
)
# shows_or_ends: the program's window is there (into `window`), or it ended.
shows_or_ends() { window_titled window '^Крамелит$' || gone "$app"; }
for limit in "${limits[@]}"; do
  # The program gets only its three standard files, whatever the test
  # runner left open, so that a limit on files means the same anywhere.
  (
    export XDG_RUNTIME_DIR="$workdir/runtime" HOME="$workdir" QT_QPA_PLATFORM=xcb
    for fd in $(ls /proc/$BASHPID/fd); do ((fd > 2)) && eval "exec $fd>&-"; done
    # shellcheck disable=SC2086 # the row's options are words of their own
    ulimit $limit && exec "$program"
  ) >"$workdir/app.log" 2>&1 &
  app=$!
  track "$app"
  window=""
  wait_until 15 shows_or_ends
  if [[ -n $window ]]; then
    # --sync waits for the focus, for ever if it never comes.
    timeout 10 xdotool windowfocus --sync "$window" key Escape keyup Escape 2>/dev/null
    wait_until 10 gone "$app" || { kill -9 "$app"; fail "ulimit $limit: the window did not close on Esc; log: $(cat "$workdir/app.log")"; }
    wait "$app"
    status=$?
    [[ $status == 0 ]] || fail "ulimit $limit: status $status after Esc; log: $(cat "$workdir/app.log")"
    echo "ulimit $limit: window, status 0 after Esc"
  else
    kill -0 "$app" 2>/dev/null && { kill -9 "$app"; fail "ulimit $limit: no window and still running; log: $(cat "$workdir/app.log")"; }
    wait "$app"
    status=$?
    lines=$(wc -l <"$workdir/app.log")
    [[ $status == 1 && $lines == 1 ]] ||
      fail "ulimit $limit: status $status with $lines lines: $(cat "$workdir/app.log")"
    grep -q '^kramelit: ' "$workdir/app.log" || fail "ulimit $limit: the line reads: $(cat "$workdir/app.log")"
    echo "ulimit $limit: status 1: $(cat "$workdir/app.log")"
  fi
done
echo "limits: passed (${#limits[@]} limits)"
