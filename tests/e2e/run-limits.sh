#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program under a series of limits on its address space and its open
# files, as a school's locked-down account may set them: each time it either
# opens its window and ends with status 0 on Esc, or ends with status 1 and
# one line that says what ran short; never a crash, an abort or a hang.
# Which of the two each limit brings is fixed: the window needs 256 MiB of
# address space (262144 KiB) and 32 files, so a limit one below either is
# refused and one at it opens the window, and a soft limit below them is
# raised to them where the hard one allows.
# (Below about 60 MB the dynamic loader cannot map Qt's libraries and says
# so itself, before the program runs: those limits are left out.)
set -uo pipefail
program=$1
name=limits
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb xdotool

start_xvfb 1024x800
mkdir -m 700 "$workdir/runtime"

# Each row: what the program does under it (a window; or the one line,
# on what ran short: memory, files or threads), then the ulimit options.
limits=(
  "memory -v 100000" "memory -v 150000" "memory -v 200000" "memory -v 262143"
  "window -v 262144" "window -v 300000" "window -v 400000" "window -v 1000000"
  "threads -v 400000 -s 100000"
  "files -n 4" "files -n 8" "files -n 12" "files -n 16" "files -n 31"
  "window -n 32" "window -n 64" "window -n 1024"
  "window -v 300000 -n 32" "window -S -n 12" "window -S -v 200000"
)
# The line's words for each thing that ran short.
declare -A short_of=([memory]="not enough memory" [files]="too few files may be open"
  [threads]="too few threads can start")
# shows_or_ends: the program's window is there (into `window`), or it ended.
shows_or_ends() { window_titled window '^Крамелит$' || gone "$app"; }
for row in "${limits[@]}"; do
  read -r expected limit <<<"$row"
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
    [[ $expected == window ]] || fail "ulimit $limit: the window opened; it needs more than that"
    echo "ulimit $limit: window, status 0 after Esc"
  else
    kill -0 "$app" 2>/dev/null && { kill -9 "$app"; fail "ulimit $limit: no window and still running; log: $(cat "$workdir/app.log")"; }
    wait "$app"
    status=$?
    lines=$(wc -l <"$workdir/app.log")
    [[ $status == 1 && $lines == 1 ]] ||
      fail "ulimit $limit: status $status with $lines lines: $(cat "$workdir/app.log")"
    grep -q '^kramelit: ' "$workdir/app.log" || fail "ulimit $limit: the line reads: $(cat "$workdir/app.log")"
    [[ $expected != window ]] || fail "ulimit $limit: refused, yet the window needs no more: $(cat "$workdir/app.log")"
    grep -qF "kramelit: ${short_of[$expected]}" "$workdir/app.log" ||
      fail "ulimit $limit: the line does not say ${short_of[$expected]}: $(cat "$workdir/app.log")"
    echo "ulimit $limit: status 1: $(cat "$workdir/app.log")"
  fi
done
echo "limits: passed (${#limits[@]} limits)"
