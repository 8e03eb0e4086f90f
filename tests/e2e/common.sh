# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the desktop tests share: a private temp dir, an Xvfb on a display it
# picks itself, and a cleanup that ends every process the test started.
# Source it after setting `name` (the prefix of the messages).

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

# A test that keeps its screenshots in $workdir names in `failed_shots` the
# folder they are copied to when it fails, for whoever reads the failure.
failed_shots=
fail() {
  if [[ -n $failed_shots ]]; then
    mkdir -p "$failed_shots" && cp "$workdir"/*.png "$failed_shots"/ 2>/dev/null
    echo "$name: screenshots in $failed_shots" >&2
  fi
  echo "$name: FAIL: $*" >&2
  exit 1
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps --test)"
  done
}

workdir=$(mktemp -d)
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

# start_xvfb WIDTHxHEIGHT: exports DISPLAY once the server accepts clients.
# A server that shares its display with another one or never answers (on a
# machine shared with other servers) is left for a second and a third one;
# it runs on until the end, so that the next takes another number.
start_xvfb() {
  local try
  for try in 1 2 3; do
    fresh_xvfb "$workdir" "$1" && { pids+=("$xvfb_pid"); return 0; }
    pids+=("$xvfb_pid")
  done
  fail "$why"
}

# start_wm LOG COMMAND...: starts a window manager and waits until it
# manages the screen. A busy server may turn a client away right after it
# let in another; a manager that ends before it is ready is started again,
# twice at most. 1 when none became ready.
start_wm() {
  local log=$1 try _ wm
  shift
  for try in 1 2 3; do
    "$@" >"$log" 2>&1 &
    wm=$!
    pids+=("$wm")
    for _ in $(seq 150); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
  done
  return 1
}

# weston_takes_pointer WIDTH HEIGHT: once Weston's window (its output, of
# that size at the origin of its X display) shows, moves the pointer out of
# it and back in. Weston's X11 backend follows the pointer only from the
# moment it enters; a fresh Xvfb's pointer starts inside, where Weston
# takes every click for one at its output's corner, its panel's terminal
# launcher. 1 when the window did not show within ten seconds.
weston_takes_pointer() {
  local _
  for _ in $(seq 100); do
    xdotool search --onlyvisible --class '^Weston Compositor$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool search --onlyvisible --class '^Weston Compositor$' >/dev/null 2>&1 || return 1
  timeout 10 xdotool mousemove --sync $(($1 + 10)) $(($2 + 10)) mousemove --sync $(($1 / 2)) $(($2 / 2))
}

# start_kwin ARGUMENTS...: KWin with ARGUMENTS on a D-Bus session of its own,
# running a session program that writes down its DISPLAY and bus address;
# sets kwin_display and kwin_bus once it has. The installed binary carries a
# file capability, which a container without it may refuse to execute; a
# copy carries none and needs none. Ending dbus-run-session ends neither
# KWin, its XWayland nor the bus: the cleanup ends the session's program,
# with which KWin exits, then KWin, and the bus last.
start_kwin() {
  local session
  cp /usr/bin/kwin_wayland "$workdir/kwin_wayland"
  env KWIN_COMPOSE=Q dbus-run-session -- "$workdir/kwin_wayland" "$@" --exit-with-session \
    "sh -c 'echo \$\$ >$workdir/kwin.session; echo \$DISPLAY \$DBUS_SESSION_BUS_ADDRESS >$workdir/kwin.env; exec sleep 100000'" \
    >"$workdir/wm.log" 2>&1 &
  session=$!
  pids+=($session)
  # KWin with its XWayland takes seconds to start, and far longer on a
  # loaded machine: the wait is by the clock, and ends early if KWin ended.
  local deadline=$((SECONDS + 60))
  until [[ -s $workdir/kwin.env ]]; do
    kill -0 "$session" 2>/dev/null || fail "KWin ended before its session started: $(tail -5 "$workdir/wm.log")"
    ((SECONDS < deadline)) || fail "KWin did not start in 60 s: $(tail -5 "$workdir/wm.log")"
    sleep 0.1
  done
  read -r kwin_display kwin_bus <"$workdir/kwin.env"
  pids+=($(pgrep -f "^$workdir/kwin_wayland") $(cat "$workdir/kwin.session"))
  pids=($(pgrep -P "$session" -x dbus-daemon) "${pids[@]}")
}

# find_window: the X window titled Крамелит, waiting up to ten seconds.
find_window() {
  local _ w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name '^Крамелит$' 2>/dev/null | head -n 1)
    [[ -n "$w" ]] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# shot_until NAME TEST...: takes the script's screenshot NAME (its function
# `shot`) again until the command TEST succeeds, for up to ten seconds: on a
# loaded machine a repaint comes late. 1 when it never did.
shot_until() {
  local name=$1 deadline=$((SECONDS + 10))
  shift
  while :; do
    shot "$name"
    "$@" && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# stuck_report PID [WINDOW]: what a program that should have ended is doing,
# on stderr: its state, whether WINDOW is still mapped and has the focus,
# and, where gdb is installed, where each of its threads stands; so that a
# failed end shows whether the program never saw the key or hangs on its
# way out.
stuck_report() {
  local pid=$1 window=${2:-}
  echo "$name: pid $pid still runs ($(awk '/^State:/{print $2, $3}' "/proc/$pid/status" 2>/dev/null))" >&2
  if [[ -n $window ]]; then
    echo "$name: window $window: $(xwininfo -id "$window" 2>&1 | awk '/Map State:/{print $3}' | head -n 1)," \
      "focus: $(xdotool getwindowfocus 2>/dev/null)" >&2
  fi
  command -v gdb >/dev/null &&
    timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt 12' 2>/dev/null | grep -E '^(Thread|#)' >&2
}

# esc_until_exit PID [xdotool key options...]: presses Esc until PID ends
# (under load a press can come before the window has the focus) and
# returns its status; fails after ten seconds.
esc_until_exit() {
  local pid=$1 _ __
  shift
  for _ in $(seq 20); do
    xdotool key "$@" Escape 2>/dev/null
    for __ in $(seq 5); do
      kill -0 "$pid" 2>/dev/null || break 2
      sleep 0.1
    done
  done
  if kill -0 "$pid" 2>/dev/null; then
    stuck_report "$pid"
    fail "the program did not end on Esc"
  fi
  wait "$pid"
}

# wait_exit PID [WINDOW]: its exit status, or fails after five seconds. With
# WINDOW (the program was told to end by a key or a click on it), a program
# still running is then told once more with Esc, and the message says
# whether that ended it: the first was lost, or it hangs on its way out.
wait_exit() {
  local _
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then
    stuck_report "$1" "${2:-}"
    [[ -n ${2:-} ]] || fail "the program did not end"
    xdotool key --window "$2" Escape keyup Escape 2>/dev/null
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$1" 2>/dev/null && fail "the program did not end, nor on a second Esc"
    fail "the program did not end, but did on a second Esc (status $(wait "$1"; echo $?))"
  fi
  wait "$1"
}
