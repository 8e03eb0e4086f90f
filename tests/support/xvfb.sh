# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the scripts that run the program on an X display of their own.
#
# fresh_xvfb WORKDIR [WIDTHxHEIGHT]: starts an Xvfb on a free display (the
# server picks it and writes its number to -displayfd once it listens),
# sets DISPLAY and xvfb_pid, and returns once the server accepts a client;
# 1, with the reason in `why`, when it does not start, shares its display
# with another server, or does not answer (the caller stops it: while it
# runs, the next server takes another number). Its log is
# WORKDIR/xvfb.log. The screen is 1024x800 unless given.
# xvfb_owns_display PID NUMBER: whether every socket listening for display
# NUMBER (its abstract name and its file) belongs to PID. A server that
# finds the abstract name taken by another one (whose lock file is gone)
# still listens on the file, and clients, which try the abstract name
# first, would reach the other server.
xvfb_owns_display() {
  local inode
  for inode in $(awk -v a="@/tmp/.X11-unix/X$2" -v f="/tmp/.X11-unix/X$2" \
      '($8 == a || $8 == f) && $4 == "00010000" {print $7}' /proc/net/unix); do
    ls -l "/proc/$1/fd" 2>/dev/null | grep -q "socket:\[$inode\]" || return 1
  done
}

fresh_xvfb() {
  local work=$1 size=${2:-1024x800} _
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || { why="Xvfb did not start: $(cat "$work/xvfb.log")"; return 1; }
  export DISPLAY=":$(cat "$work/display")"
  xvfb_owns_display "$xvfb_pid" "${DISPLAY#:}" ||
    { why="display $DISPLAY is another server's as well"; return 1; }
  # The number comes when the server listens; on a loaded machine the first
  # connections may still be refused for a moment, so a refused client is
  # tried again for up to ten seconds. A client that is let in and never
  # answered is given up after five.
  local deadline=$((SECONDS + 10))
  until timeout 5 xdpyinfo >/dev/null 2>&1; do
    ((SECONDS < deadline)) || { why="Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"; return 1; }
    sleep 0.1
  done
}

# The X clients the tests run, each with a deadline. Debian 12's X server
# now and then keeps a reply it could not write at once until some other
# client wakes it: on a loaded machine an `xdotool search` waited minutes
# for its answer, and had it the moment another client asked the server
# anything. A query that does not answer is ended and asked again on a new
# connection, which wakes the server for the first as well; a command that
# changes something (a click, a key, a move) is not repeated, only bounded.
# x_query SECONDS COMMAND...: COMMAND, asked twice at most.
x_query() {
  local seconds=$1 status
  shift
  timeout "$seconds" "$@"
  status=$?
  ((status == 124)) || return "$status"
  echo "${name:-x}: $1 did not answer in $seconds s; asked again" >&2
  timeout "$seconds" "$@"
}
xdotool() {
  case $1 in
    search | get*) x_query 15 xdotool "$@" ;;
    *) timeout 30 xdotool "$@" ;;
  esac
}
xprop() { x_query 15 xprop "$@"; }
xwininfo() { x_query 15 xwininfo "$@"; }
import() { x_query 60 import "$@"; }
