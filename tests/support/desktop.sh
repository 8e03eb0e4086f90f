# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
#
# What the desktop tests share: an X display of their own, the window
# managers and compositors they run the program under, the program's
# window found, clicked, photographed and compared, and a cleanup that ends
# every process the test started. Source it after setting `name` (the
# prefix of every message):
#
#   name=e2e
#   source "$(dirname "$0")/../support/desktop.sh"
#
# Sourced, it makes the test's private folder $workdir and sets the cleanup
# on EXIT. Every wait here keeps a clock (wait_until), never a count of
# tries: on a loaded machine each try itself takes a while.
#
# What it holds, in order: the clock (now_ms, wait_until); the X server and
# its clients (fresh_xvfb, x_query, xdotool, xprop, xwininfo, import);
# failing and cleaning up (fail, need, track, on_exit, cleanup); servers and
# managers (start_xvfb, wm_ready, start_wm, run_wm, weston_takes_pointer,
# start_kwin, kwin_windows, kwin_script, kwin_query, kwin_surface); the window
# (find_window, window_titled, client_area, frame_box, at, box, click,
# load_places, click_place); screenshots (shot, shot_until, pixel, changed); the
# program's end (running, gone, stuck_report, esc_until_exit, esc_exit,
# wait_exit).
#
# With desktop_core_only=1 set before sourcing, only the first part comes:
# the X server and its clients (fresh_xvfb, the xdotool, xprop, xwininfo
# and import with deadlines, _wait_until), no folder, no trap, no fail.

# ---- The clock --------------------------------------------------------------

# now_ms: the wall clock in milliseconds.
now_ms() { echo $((${EPOCHREALTIME/[.,]/} / 1000)); }

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds
# (0) or SECONDS (a whole or a decimal number) have passed (1); COMMAND runs
# at least once, and once more at the deadline. (The functions here call it
# as _wait_until, which a script's own wait_until cannot replace.)
_wait_until() {
  local seconds=$1 whole frac
  shift
  whole=${seconds%.*} frac=0
  [[ $seconds == *.* ]] && frac=${seconds#*.}
  frac=${frac}000
  local end=$(($(now_ms) + 10#${whole:-0} * 1000 + 10#${frac:0:3}))
  while :; do
    "$@" && return 0
    (($(now_ms) < end)) || return 1
    sleep 0.1
  done
}

# ---- The X server and its clients ------------------------------------------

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

# fresh_xvfb WORKDIR [WIDTHxHEIGHT]: starts an Xvfb on a free display (the
# server picks it and writes its number to -displayfd once it listens),
# sets DISPLAY and xvfb_pid, and returns once the server accepts a client;
# 1, with the reason in `why`, when it does not start, shares its display
# with another server, or does not answer (the caller stops it: while it
# runs, the next server takes another number). Its log is
# WORKDIR/xvfb.log. The screen is 1024x800 unless given.
fresh_xvfb() {
  local work=$1 size=${2:-1024x800}
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  _wait_until 10 test -s "$work/display" ||
    { why="Xvfb did not start: $(cat "$work/xvfb.log")"; return 1; }
  export DISPLAY=":$(cat "$work/display")"
  xvfb_owns_display "$xvfb_pid" "${DISPLAY#:}" ||
    { why="display $DISPLAY is another server's as well"; return 1; }
  # The number comes when the server listens; on a loaded machine the first
  # connections may still be refused for a moment, so a refused client is
  # tried again for up to ten seconds. A client that is let in and never
  # answered is given up after five.
  _wait_until 10 timeout 5 xdpyinfo >/dev/null 2>&1 ||
    { why="Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"; return 1; }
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

[[ -n ${desktop_core_only:-} ]] && return 0

wait_until() { _wait_until "$@"; }

# ---- Failing, tools, cleanup ------------------------------------------------

workdir=$(mktemp -d)

# fail MESSAGE: says "NAME: FAIL: MESSAGE" on stderr and ends the test with
# status 1. Where `failed_shots` names a folder, the screenshots of $workdir
# are copied there first; where `fail_log` names a file, its last 20 lines
# follow the message.
failed_shots=
fail_log=
fail() {
  if [[ -n $failed_shots ]]; then
    mkdir -p "$failed_shots" && cp "$workdir"/*.png "$failed_shots"/ 2>/dev/null
    echo "$name: screenshots in $failed_shots" >&2
  fi
  echo "$name: FAIL: $*" >&2
  [[ -n $fail_log && -s $fail_log ]] && tail -n 20 "$fail_log" >&2
  exit 1
}

# need TOOL...: fails unless every TOOL is on the PATH; the message names
# `need_hint`, the command that installs them.
need_hint="scripts/install-deps --test"
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed ($need_hint)"
  done
}

# pids: the processes the cleanup ends, the last first; add to it (or call
# `track PID...`) for each one started. on_exit COMMAND...: a step the
# cleanup runs before it ends those processes, the last registered first.
pids=()
exit_steps=()
track() { pids+=("$@"); }
on_exit() { exit_steps+=("$(printf '%q ' "$@")"); }
# cleanup: the EXIT trap: the registered steps, then the processes, then the
# folder.
cleanup() {
  local i
  for ((i = ${#exit_steps[@]} - 1; i >= 0; i--)); do eval "${exit_steps[i]}"; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

# ---- Servers, window managers, compositors --------------------------------

# start_xvfb WIDTHxHEIGHT: exports DISPLAY once the server accepts clients.
# A server that shares its display with another one or never answers (on a
# machine shared with other servers) is left for a second and a third one;
# it runs on until the end, so that the next takes another number.
start_xvfb() {
  local try
  for try in 1 2 3; do
    fresh_xvfb "$workdir" "$1" && { pids+=("$xvfb_pid"); return 0; }
    pids+=("$xvfb_pid")
    echo "$name: Xvfb, try $try: $why" >&2
  done
  fail "$why"
}

# wm_ready: whether a window manager has said it manages the screen.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_wm LOG COMMAND...: starts a window manager and waits until it
# manages the screen. A busy server may turn a client away right after it
# let in another; a manager that ends before it is ready, or is not ready
# in 15 s, is started again, twice at most. 1 when none became ready.
start_wm() {
  local log=$1 try wm
  shift
  for try in 1 2 3; do
    "$@" >"$log" 2>&1 &
    wm=$!
    pids+=("$wm")
    _wait_until 15 _wm_ready_or_gone "$wm"
    wm_ready && return 0
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
  done
  return 1
}
_wm_ready_or_gone() { wm_ready || ! kill -0 "$1" 2>/dev/null; }
# run_wm COMMAND...: start_wm with the log $workdir/wm.log; fails, with the
# log's last lines, where the manager did not become ready.
run_wm() {
  start_wm "$workdir/wm.log" "$@" || fail "$* did not start: $(tail -5 "$workdir/wm.log")"
}

# weston_takes_pointer WIDTH HEIGHT: once Weston's window (its output, of
# that size at the origin of its X display) shows, moves the pointer out of
# it and back in. Weston's X11 backend follows the pointer only from the
# moment it enters; a fresh Xvfb's pointer starts inside, where Weston
# takes every click for one at its output's corner, its panel's terminal
# launcher. 1 when the window did not show within ten seconds.
weston_takes_pointer() {
  _wait_until 10 _weston_shows || return 1
  timeout 10 xdotool mousemove --sync $(($1 + 10)) $(($2 + 10)) mousemove --sync $(($1 / 2)) $(($2 / 2))
}
_weston_shows() { xdotool search --onlyvisible --class '^Weston Compositor$' >/dev/null 2>&1; }

# start_kwin ARGUMENTS...: KWin with ARGUMENTS on a D-Bus session of its own,
# running a session program that writes down its DISPLAY and bus address;
# sets kwin_display and kwin_bus once it has. The installed binary carries a
# file capability, which a container without it may refuse to execute; a
# copy carries none and needs none. Ending dbus-run-session ends neither
# KWin, its XWayland nor the bus: the cleanup ends the session's program,
# with which KWin exits, then KWin, and the bus last. KWin's log is
# $workdir/wm.log.
start_kwin() {
  local session
  _kwin_output_scale "$@"
  cp /usr/bin/kwin_wayland "$workdir/kwin_wayland"
  env KWIN_COMPOSE=Q dbus-run-session -- "$workdir/kwin_wayland" "$@" --exit-with-session \
    "sh -c 'echo \$\$ >$workdir/kwin.session; echo \$DISPLAY \$DBUS_SESSION_BUS_ADDRESS >$workdir/kwin.env; exec sleep 100000'" \
    >"$workdir/wm.log" 2>&1 &
  session=$!
  pids+=("$session")
  # KWin with its XWayland takes seconds to start, and far longer on a
  # loaded machine: the wait is by the clock, and ends early if KWin ended.
  _wait_until 60 _kwin_started_or_gone "$session"
  if [[ ! -s $workdir/kwin.env ]]; then
    kill -0 "$session" 2>/dev/null || fail "KWin ended before its session started: $(tail -5 "$workdir/wm.log")"
    fail "KWin did not start in 60 s: $(tail -5 "$workdir/wm.log")"
  fi
  read -r kwin_display kwin_bus <"$workdir/kwin.env"
  pids+=($(pgrep -f "^$workdir/kwin_wayland") $(cat "$workdir/kwin.session"))
  pids=($(pgrep -P "$session" -x dbus-daemon) "${pids[@]}")
}
# KWin 6 (Debian 13) takes an output's scale from its own saved output
# settings, and for an output it has not seen picks one by the output's
# size in millimetres, which a window of the X server has not: 1, whatever
# --scale said (--scale only makes the window that large). KWin 5 follows
# --scale and reads no such file. So where the arguments name a --scale, the
# settings KWin 6 would save for that output at that scale are written
# first, into the folder KWin reads them from. KWin 6 also lets X11
# programs scale themselves by default, drawing them at the output's pixels
# unscaled; KWin 5 stretched them to their logical size, as it is told to
# again here.
_kwin_output_scale() {
  local scale=1 width=1024 height=768 config=${XDG_CONFIG_HOME:-$HOME/.config}
  while (($#)); do
    case $1 in
      --scale) scale=$2; shift ;;
      --width) width=$2; shift ;;
      --height) height=$2; shift ;;
    esac
    shift
  done
  [[ $scale == 1 ]] && return 0
  mkdir -p "$config"
  python3 - "$scale" "$width" "$height" >"$config/kwinoutputconfig.json" <<'PY'
import json, sys
scale, width, height = float(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
output = {"connectorName": "X11-0", "scale": scale, "transform": "Normal",
          "mode": {"width": round(width * scale), "height": round(height * scale), "refreshRate": 60000}}
setup = {"lidClosed": False,
         "outputs": [{"enabled": True, "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}
json.dump([{"name": "outputs", "data": [output]}, {"name": "setups", "data": [setup]}], sys.stdout, indent=4)
PY
  printf '[KScreen]\nXwaylandClientsScale=false\n' >>"$config/kdeglobals"
}
_kwin_started_or_gone() { [[ -s $workdir/kwin.env ]] || ! kill -0 "$1" 2>/dev/null; }

# kwin_windows: the script expression for KWin's windows: KWin 6 (Debian
# 13) names the list workspace.windowList(), KWin 5 workspace.clientList().
kwin_windows='(workspace.windowList ? workspace.windowList() : workspace.clientList())'

# kwin_script NAME LINE...: loads the KWin script made of LINEs under NAME
# into the KWin on $DBUS_SESSION_BUS_ADDRESS and starts it; each call wants
# a NAME KWin has not loaded yet. Its print() lines go to $workdir/wm.log.
kwin_script() {
  local script=$1
  shift
  printf '%s\n' "$@" >"$workdir/$script.js"
  timeout 10 dbus-send --session --dest=org.kde.KWin --print-reply /Scripting \
    org.kde.kwin.Scripting.loadScript string:"$workdir/$script.js" string:"$script" >/dev/null &&
    timeout 10 dbus-send --session --dest=org.kde.KWin --print-reply /Scripting \
      org.kde.kwin.Scripting.start >/dev/null
}

# kwin_query CAPTION EXPRESSION: prints the value of the script expression
# EXPRESSION (of `c`, the window) for KWin's first window titled CAPTION, or
# nothing where KWin has no such window; 1 when KWin has not answered
# within 10 s. A loaded KWin runs a script late: its answer ends with a line
# of its own, so that a late answer is not taken for "no window".
kwin_query() {
  local tag="ask$BASHPID$RANDOM$RANDOM" line
  kwin_script "$tag" "for (const c of $kwin_windows) {" \
    "  if (c.caption == \"$1\") { print(\"$tag = \" + ($2)); break; }" '}' \
    "print(\"$tag end\");" 2>/dev/null || return 1
  _wait_until 10 grep -aq "$tag end" "$workdir/wm.log" || return 1
  line=$(grep -a -m 1 "$tag = " "$workdir/wm.log") && echo "${line#*"$tag = "}"
  return 0
}

# kwin_surface CAPTION: prints "X Y W H", where KWin shows the surface of
# its Wayland client titled CAPTION, in the output's logical pixels: the
# client area alone, inside any title bar and border KWin draws round it.
# Nothing where there is no such window; 1 when KWin did not answer. (For a
# window of its XWayland, KWin's buffer is the frame: ask that X server.)
kwin_surface() {
  kwin_query "$1" 'c.bufferGeometry.x + " " + c.bufferGeometry.y + " " + c.bufferGeometry.width + " " + c.bufferGeometry.height'
}

# ---- The program's window -------------------------------------------------

# find_window [SECONDS]: prints the X window titled Крамелит, waiting up to
# SECONDS (ten unless given); 1 when none showed.
find_window() {
  local w=""
  _wait_until "${1:-10}" window_titled w '^Крамелит$' && echo "$w"
}
# window_titled VAR PATTERN: the first visible window whose title matches
# PATTERN, into the variable VAR; 1 when there is none.
window_titled() {
  local -n into=$1
  into=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1)
  [[ -n $into ]]
}

# client_area WINDOW: sets origin_x, origin_y (the client area's upper left
# corner on the screen) and client_w, client_h (its size), from the X
# server, whatever frame a window manager put round it.
client_area() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")" || return 1
  origin_x=$X origin_y=$Y client_w=$WIDTH client_h=$HEIGHT
}

# Client coordinates: the layout's pixels (672 x 739) from the client
# area's corner (origin_x, origin_y), at `zoom` device pixels to a layout
# pixel: one unless set, a number or a fraction such as 630/672 (where the
# window is fitted to a small screen).
origin_x=0 origin_y=0 zoom=1
# at X Y: prints the screen point "SX SY" of client point X Y, rounded down.
at() {
  awk -v x="$1" -v y="$2" -v ox="$origin_x" -v oy="$origin_y" -v z="$zoom" \
    'BEGIN{n = split(z, q, "/"); f = n == 2 ? q[1] / q[2] : q[1];
      printf "%d %d\n", ox + x * f, oy + y * f}'
}
# box X Y W H: the ImageMagick geometry "WxH+SX+SY" of a client box.
box() {
  local x0 y0 x1 y1
  read -r x0 y0 <<<"$(at "$1" "$2")"
  read -r x1 y1 <<<"$(at $(($1 + $3)) $(($2 + $4)))"
  echo "$((x1 - x0))x$((y1 - y0))+$x0+$y0"
}

# click X Y: a real click of the first button at client point X Y, the
# pointer moved there first (with a deadline: --sync waits for ever for a
# pointer that cannot move). Fails when xdotool could not click.
click() {
  local sx sy
  read -r sx sy <<<"$(at "$1" "$2")"
  # Debian 12's xdotool waits 15 s in a synced move for a pointer that is
  # already there and so never moves: the second click on one key.
  if [[ $(xdotool getmouselocation 2>/dev/null) == "x:$sx y:$sy "* ]]; then
    timeout 10 xdotool click 1
  else
    timeout 10 xdotool mousemove --sync "$sx" "$sy" click 1
  fi || fail "xdotool could not click at $sx,$sy"
}

# load_places PLACES_TOOL: fills the associative array `places` from the
# build's kramelit-places (NAME -> "X Y", the middle of each key and button
# in client coordinates, from the window's own tables: the digits 0 to 9,
# comma, delete, check, stopwatch, web, reset, addition, subtraction, task,
# exit). Fails when the tool gives no list or a line that is no place.
declare -gA places=()
load_places() {
  local list=$workdir/places.txt key x y
  QT_QPA_PLATFORM=offscreen "$1" "$list" >/dev/null 2>"$workdir/places.log" && [[ -s $list ]] ||
    fail "$1 listed no places: $(cat "$workdir/places.log")"
  while read -r key x y; do
    [[ $x =~ ^[0-9]+$ && $y =~ ^[0-9]+$ ]] || fail "$1: not a place: $key $x $y"
    places[$key]="$x $y"
  done <"$list"
}
# click_place NAME: click at the place NAME of `places`; fails where there
# is none.
click_place() {
  [[ -n ${places[$1]:-} ]] || fail "no place named $1 (load_places first)"
  click ${places[$1]}
}

# frame_box WINDOW: where the window manager's frame around the X window
# WINDOW stands, "X Y W H" on the screen, then the client's "W H", from the
# client's place and size and _NET_FRAME_EXTENTS. 1 while either is unknown.
frame_box() {
  local info extents
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [[ -n $extents ]] || return 1
  awk -v e="$extents" '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2}
    END{split(e, m, " "); print x - m[1], y - m[3], w + m[1] + m[2], h + m[3] + m[4], w, h}' <<<"$info"
}

# ---- Screenshots -----------------------------------------------------------

# shot NAME [IMPORT OPTIONS...]: the root window of $DISPLAY into
# $workdir/NAME.png (the test's own until it ends: a second run beside it
# writes to the same shots folder). Options come before the file name, as
# in `shot start -crop 1100x900+0+0 +repage`; `shot_options` (an array)
# gives the ones every shot of the test takes.
shot_options=()
shot() {
  local picture=$1
  shift
  import -window root "${shot_options[@]}" "$@" "$workdir/$picture.png"
}

# shot_until NAME TEST...: takes the screenshot NAME again until the command
# TEST succeeds, for up to `shot_seconds` (ten unless set): on a loaded
# machine a repaint comes late. 1 when it never did.
shot_seconds=10
shot_until() { _wait_until "$shot_seconds" _shot_then "$@"; }
_shot_then() { shot "$1" && "${@:2}"; }

# pixel SHOT X Y: the colour at client point X Y of screenshot SHOT,
# "srgb(r,g,b)".
pixel() {
  local sx sy
  read -r sx sy <<<"$(at "$2" "$3")"
  convert "$workdir/$1.png" -format "%[pixel:p{$sx,$sy}]" info:
}

# changed A B [X Y W H]: prints how many pixels differ between screenshots
# A and B (by more than `changed_fuzz`, 5 % unless set), in the client box
# X Y W H or over the whole pictures. Prints nothing and returns 2, with
# ImageMagick's words on stderr, when they could not be compared.
changed_fuzz=5%
changed() {
  local a=$workdir/$1.png b=$workdir/$2.png count
  if (($# >= 6)); then
    local geometry
    geometry=$(box "$3" "$4" "$5" "$6")
    convert "$a" -crop "$geometry" +repage "$workdir/changed-a.png" &&
      convert "$b" -crop "$geometry" +repage "$workdir/changed-b.png" || return 2
    a=$workdir/changed-a.png b=$workdir/changed-b.png
  fi
  # compare prints the count on stderr and exits 1 when the images differ.
  count=$(compare -metric AE -fuzz "$changed_fuzz" "$a" "$b" null: 2>&1)
  [[ $count =~ ^[0-9]+$ ]] || { echo "$name: compare: $count" >&2; return 2; }
  echo "$count"
}

# ---- The end of the program -----------------------------------------------

# running PID: whether the process still runs.
running() { kill -0 "$1" 2>/dev/null; }
# gone PID: whether it has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }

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
# (under load a press can come before the window has the focus), half a
# second apart, and returns its status; fails after ten seconds.
esc_until_exit() {
  local pid=$1
  shift
  _wait_until 10 _esc_then_gone "$pid" "$@"
  if running "$pid"; then
    stuck_report "$pid"
    fail "the program did not end on Esc"
  fi
  wait "$pid"
}
_esc_then_gone() {
  local pid=$1
  shift
  xdotool key "$@" Escape 2>/dev/null
  _wait_until 0.5 gone "$pid"
}

# esc_exit PID WINDOW: presses Esc on WINDOW and returns the program's exit
# status as wait_exit does.
esc_exit() {
  xdotool key --window "$2" Escape 2>/dev/null
  xdotool keyup Escape 2>/dev/null
  wait_exit "$1" "$2"
}

# wait_exit PID [WINDOW]: its exit status, or fails after five seconds. With
# WINDOW (the program was told to end by a key or a click on it), a program
# still running is then told once more with Esc, and the message says
# whether that ended it: the first was lost, or it hangs on its way out.
wait_exit() {
  if ! _wait_until 5 gone "$1"; then
    stuck_report "$1" "${2:-}"
    [[ -n ${2:-} ]] || fail "the program did not end"
    xdotool key --window "$2" Escape keyup Escape 2>/dev/null
    _wait_until 5 gone "$1" || fail "the program did not end, nor on a second Esc"
    fail "the program did not end, but did on a second Esc (status $(wait "$1"; echo $?))"
  fi
  wait "$1"
}
