# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the scripts that run the program on an X display of their own.
#
# fresh_xvfb WORKDIR [WIDTHxHEIGHT]: starts an Xvfb on a free display (the
# server picks it and writes its number to -displayfd once it listens),
# sets DISPLAY and xvfb_pid, and returns once the server accepts a client;
# 1, with the reason in `why`, when it does not start or answer. Its log is
# WORKDIR/xvfb.log. The screen is 1024x800 unless given.
fresh_xvfb() {
  local work=$1 size=${2:-1024x800} _
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || { why="Xvfb did not start: $(cat "$work/xvfb.log")"; return 1; }
  export DISPLAY=":$(cat "$work/display")"
  # The number comes when the server listens; on a loaded machine the first
  # connections may still be refused for a moment, so a refused client is
  # tried again for up to ten seconds.
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { why="Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"; return 1; }
}
