#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The fixed size against one window manager: its own keys for maximise,
# full screen and minimise, a resizing drag with Alt and the right button,
# and what programs may ask of any window manager (a resize through
# xdotool and wmctrl, maximise and full screen by _NET_WM_STATE, minimise).
# After each step the window must be back at 672 x 739 within a few
# seconds, with its size hints (least and largest size) still set, and on
# the screen; Esc ends it with status 0 at the end.
#
#   run-sizelock PROGRAM SHOTS fluxbox|openbox|icewm|i3|weston-xwayland|sway|kwin|
#                              sway-wayland|kwin-wayland
#
# sway and kwin run the program on their XWayland; sway-wayland and
# kwin-wayland as their own Wayland client (as it runs there at a fractional
# scale). A Wayland window is measured through the compositor (swaymsg's
# tree, a KWin script), and its size hints are the last xdg_toplevel
# set_min_size and set_max_size that the program sent (WAYLAND_DEBUG).
#
# Sway runs headless, without input devices: its keys are given as the
# commands they are bound to (Mod+f is "fullscreen toggle", the resize
# mode's arrows "resize grow"), sent through its IPC. It refuses to run as
# root, so under root it runs as nobody and lets root's clients in. KWin
# runs on its virtual backend, likewise without input: its window menu's
# full screen and a drag on a corner are given as the KWin scripts that do
# the same to the window, loaded through its D-Bus.
#
# Each step prints what it saw: the size a moment after the step, then the
# size it settled at.
set -uo pipefail
program=$1
shots=$2
desktop=$3
# The compositor, and whether the program is its Wayland client.
base=${desktop%-wayland}
native=0
[[ $base != "$desktop" ]] && native=1
mkdir -p "$shots"
name="size lock under $desktop"
source "$(dirname "$0")/../support/desktop.sh"
need xdotool xprop xwininfo wmctrl import

outer_display=""
if [[ $base != sway && $base != kwin ]]; then
  need Xvfb
  start_xvfb 1280x1024
  outer_display=$DISPLAY
fi
export HOME=$workdir
# The window manager's own keys; empty where it has none for the step.
key_max="" key_full="" key_min="" drag=0
case $base in
  fluxbox)
    need fluxbox
    run_wm fluxbox
    key_max=alt+F10 key_full=alt+F11 key_min=alt+F9 drag=1
    ;;
  openbox)
    need openbox
    run_wm openbox --sm-disable
    drag=1
    ;;
  icewm)
    need icewm
    run_wm icewm
    key_max=alt+F10 key_full=alt+F11 key_min=alt+F9 drag=1
    ;;
  i3)
    need i3
    # The keys of i3's own default configuration, without its first-run
    # wizard.
    printf '%s\n' 'floating_modifier Mod1' 'bindsym Mod1+f fullscreen toggle' \
      'bindsym Mod1+Shift+space floating toggle' >"$workdir/i3.config"
    run_wm i3 -c "$workdir/i3.config"
    key_full=alt+f drag=1
    ;;
  weston-xwayland)
    need weston Xwayland
    export XDG_RUNTIME_DIR=$workdir/run
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    weston --backend=x11-backend.so --use-pixman --width=1100 --height=900 \
      --socket="kramelit-$$" --xwayland --idle-time=0 --no-config >"$workdir/wm.log" 2>&1 &
    weston_pid=$!
    track "$weston_pid"
    # Weston takes a display number for its XWayland (which starts when the
    # first X client connects) and says which; other servers on this machine
    # come and go at the same time, so the number is read from its log, not
    # guessed from the sockets that appeared.
    xwayland_display=""
    listening_or_gone() {
      xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\)$/\1/p' "$workdir/wm.log")
      [[ -n $xwayland_display ]] || gone "$weston_pid"
    }
    wait_until 15 listening_or_gone
    [[ -n $xwayland_display ]] || fail "Weston's XWayland did not start: $(tail -5 "$workdir/wm.log")"
    weston_takes_pointer 1100 900 || fail "Weston's window did not show: $(tail -5 "$workdir/wm.log")"
    export DISPLAY=$xwayland_display
    # Weston's binding that maximises the focused window.
    key_max=super+shift+m
    ;;
  sway)
    need sway swaymsg xhost
    unset DISPLAY WAYLAND_DISPLAY
    home=$workdir/sway
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    as_user=()
    if [[ $(id -u) -eq 0 ]]; then
      need setpriv
      chmod 755 "$workdir"
      chown -R 65534:65534 "$home"
      as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    printf '%s\n' 'xwayland enable' 'output HEADLESS-1 resolution 1280x1024' \
      "exec sh -c 'xhost +si:localuser:$(id -un) >/dev/null; echo \$WAYLAND_DISPLAY >$home/wayland; echo \$DISPLAY >$home/display'" \
      >"$home/config"
    # The display file is written with an empty line when sway came up
    # without its XWayland (a display number another server took at the
    # same moment, on a machine shared with other servers): that sway is
    # ended and another one started, twice at most.
    display=""
    for try in 1 2 3; do
      rm -f "$home/display" "$home"/run/sway-ipc.*.sock
      env HOME="$home" XDG_RUNTIME_DIR="$home/run" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman "${as_user[@]}" sway -c "$home/config" >"$workdir/wm.log" 2>&1 &
      sway_pid=$!
      track "$sway_pid"
      wait_until 15 test -s "$home/display"
      [[ -s $home/display ]] || fail "sway did not start: $(tail -5 "$workdir/wm.log")"
      display=$(cat "$home/display")
      [[ -n $display ]] && break
      kill "$sway_pid" 2>/dev/null
      wait "$sway_pid" 2>/dev/null
    done
    [[ -n $display ]] || fail "sway started without XWayland: $(tail -5 "$workdir/wm.log")"
    export DISPLAY=$display XDG_RUNTIME_DIR=$home/run
    wayland=$(cat "$home/wayland")
    SWAYSOCK=$(ls "$home"/run/sway-ipc.*.sock 2>/dev/null | head -n 1)
    export SWAYSOCK
    ;;
  kwin)
    need kwin_wayland dbus-run-session dbus-send
    unset DISPLAY WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR=$workdir/run
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    start_kwin --virtual --xwayland --socket "kramelit-$$" --width 1280 --height 1024
    DISPLAY=$kwin_display DBUS_SESSION_BUS_ADDRESS=$kwin_bus
    export DISPLAY DBUS_SESSION_BUS_ADDRESS
    wayland=kramelit-$$
    ;;
  *) fail "no such desktop: $desktop" ;;
esac
[[ $desktop == weston-xwayland || $base == sway || $base == kwin ]] || wait_until 15 wm_ready || fail "$desktop did not start: $(tail -5 "$workdir/wm.log")"
wait_until 10 xdpyinfo >/dev/null 2>&1

scripts=0
kwin_do() {  # a KWin script's lines, run on the window
  # A name KWin has not loaded yet, also from a subshell's call.
  kwin_script "step$((++scripts))-$BASHPID-$RANDOM" "for (const c of $kwin_windows) {" \
    '  if (c.caption != "Крамелит") continue;' "$@" '}'
}

if ((native)); then
  # Under the sanitizers, whole allocation stacks: Qt's Wayland client keeps
  # its registry's objects to the end, and only a stack that reaches into Qt's
  # own library tells that apart from a leak of the program's.
  [[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
  env -u QT_SCALE_FACTOR -u DISPLAY WAYLAND_DISPLAY="$wayland" QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=client LANG=C.UTF-8 "$program" >"$workdir/app.log" 2>&1 &
else
  env -u QT_SCALE_FACTOR -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    "$program" >"$workdir/app.log" 2>&1 &
fi
app=$!
track "$app"

want=672x739
if ((native)); then
  # What the compositor has of the window: "WIDTHxHEIGHT VISIBLE", the size
  # its client area's (the program's own surface, inside any title bar and
  # border the compositor draws round it).
  if [[ $base == sway ]]; then
    seen() {
      swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(n):
    if n.get("name") == "Крамелит" and n.get("pid"):
        yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from walk(c)
for n in walk(json.load(sys.stdin)):
    print("%dx%d %s" % (n["window_rect"]["width"], n["window_rect"]["height"],
                        "yes" if n.get("visible") else "no"))
    break'
    }
  else
    seen() {
      local surface x y w h
      surface=$(kwin_surface Крамелит) && [[ -n $surface ]] || return 0
      read -r x y w h <<<"$surface"
      echo "${w}x$h $(kwin_query Крамелит 'c.minimized ? "no" : "yes"')"
    }
  fi
  size() { local s; s=$(seen); echo "${s%% *}"; }
  hints() {  # the last least and largest sizes the program asked for
    # WAYLAND_DEBUG names an object xdg_toplevel@25 up to libwayland 1.22
    # (Debian 12), xdg_toplevel#25 from 1.23 (Debian 13).
    awk '/xdg_toplevel[@#][0-9]+\.set_min_size\(/{gsub(/.*set_min_size\(|\).*/, ""); sub(/, /, "x"); min=$0}
      /xdg_toplevel[@#][0-9]+\.set_max_size\(/{gsub(/.*set_max_size\(|\).*/, ""); sub(/, /, "x"); max=$0}
      END{print min "-" max}' "$workdir/app.log"
  }
  viewable() { [[ $(seen) == *" yes" ]]; }
  has_seen() { [[ -n $(seen) ]]; }
  wait_until 10 has_seen || fail "$base shows no window titled Крамелит; log: $(grep -v '^\[' "$workdir/app.log" | tail -3)"
else
  window=$(find_window) || fail "no window titled Крамелит appeared; log: $(cat "$workdir/app.log")"
  size() { xwininfo -id "$window" 2>/dev/null | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
  hints() {  # "MINxMAX" from WM_NORMAL_HINTS, e.g. 672x739-672x739
    xprop -id "$window" WM_NORMAL_HINTS 2>/dev/null | awk '
      /minimum size:/{min=$(NF-2) "x" $NF} /maximum size:/{max=$(NF-2) "x" $NF}
      END{print min "-" max}'
  }
  viewable() { xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; }
fi
alive() { kill -0 "$app" 2>/dev/null || fail "$1 ended the program; log: $(tail -3 "$workdir/app.log")"; }
at_size() { [[ $(size) == "$want" && $(hints) == "$want-$want" ]] && viewable; }
# settled: the window at its size with its hints, viewable, within eight
# seconds, and still so a second later: the fit to the screen is made again
# once the window has kept still for a moment, and a fit made from a frame
# that was only passing would shrink it then.
holds_at_size() { at_size && { sleep 1; at_size; }; }
settled() { wait_until 8 holds_at_size; }
# has_focus: the window manager says the window has the focus (into
# `active`, the window it names).
has_focus() {
  if [[ $desktop == weston-xwayland ]]; then
    active=$(xdotool getwindowfocus 2>/dev/null)
  else
    active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p')
  fi
  ((active == window))
}
focus() {
  # A click in an empty part of the window gives it the focus under every
  # window manager here; it lands on no control.
  # The point moves by a pixel from one step to the next: xdotool's --sync
  # would wait for ever for a pointer already there.
  if [[ $base == sway ]]; then
    swaymsg "[title=\"^Крамелит\$\"] focus" >/dev/null 2>&1
    return 0
  fi
  [[ $base == kwin ]] && return 0
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # Weston takes its pointer from the outer display, where its output lies
  # at the origin, one to one.
  local pointer=$DISPLAY
  [[ $desktop == weston-xwayland ]] && pointer=$outer_display
  DISPLAY=$pointer timeout 10 xdotool mousemove --sync $((X + 600 + steps % 2)) $((Y + 380)) \
    click 1 2>/dev/null
  # The keys go to the focused window: wait until the window manager says it
  # is this one (Weston sets no _NET_ACTIVE_WINDOW, only the input focus).
  local active=""
  wait_until 3 has_focus && return 0
  echo "$desktop: the window did not take the focus (active: $active)" >&2
}
outer_key() {  # a key for the compositor itself, which reads the outer display
  DISPLAY=$outer_display timeout 10 xdotool key "$1"
}
# An X11 window's hints are watched all through a step (xprop -spy writes
# them down each time they change), for a window manager may act on a
# moment without them: every value they took must be the fixed size, not
# only the one they settle at.
spy_start() {
  ((native)) && return 0
  command xprop -spy -id "$window" WM_NORMAL_HINTS >"$workdir/hints.spy" 2>/dev/null &
  spy=$!
  track "$spy"
  wait_until 5 test -s "$workdir/hints.spy"
}
# spy_stop: ends the watch; prints the first value of the hints that was not
# the fixed size, as hints() prints them, and returns 1, or returns 0.
spy_stop() {
  ((native)) && return 0
  kill "$spy" 2>/dev/null
  wait "$spy" 2>/dev/null
  awk -v want="$want-$want" '
    function judge() { if (seen && min "-" max != want) { print min "-" max; bad = 1; exit } }
    /^WM_NORMAL_HINTS/ { judge(); seen = 1; min = "none"; max = "none" }
    /minimum size:/ { min = $(NF-2) "x" $NF }
    /maximum size:/ { max = $(NF-2) "x" $NF }
    END { if (!bad) judge(); exit bad }' "$workdir/hints.spy"
}
steps=0
step() {  # step NAME COMMAND...
  local what=$1 first first_hints passing
  shift
  focus
  spy_start
  # A helper of this script runs here (its xdotool calls carry their own
  # deadline); a program gets one.
  if declare -F "$1" >/dev/null; then "$@" >/dev/null 2>&1; else timeout 20 "$@" >/dev/null 2>&1; fi
  sleep 0.3
  first=$(size)
  first_hints=$(hints)
  alive "$what"
  settled || fail "after $what the window is $(size) with hints $(hints) (viewable: $(viewable && echo yes || echo no))"
  passing=$(spy_stop) || fail "during $what the hints were $passing for a while (a moment after: $first_hints, then $(hints))"
  echo "$desktop: $what: $first with hints $first_hints, then $(size), hints $(hints)"
  steps=$((steps + 1))
}
drag() {  # Alt and the right button on the window, dragged 150 px down and right
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window")"
  timeout 20 xdotool mousemove --sync $((X + WIDTH - 20)) $((Y + HEIGHT - 20)) keydown alt mousedown 3 \
    mousemove_relative --sync 75 75 mousemove_relative --sync 75 75 mouseup 3 keyup alt
}

settled || fail "at the start the window is $(size) with hints $(hints)"
if [[ $base != sway && $base != kwin ]] && import -window root "$workdir/start.png" 2>/dev/null; then
  cp "$workdir/start.png" "$shots/sizelock-$desktop.png"
fi

sway_do() { swaymsg "[title=\"^Крамелит\$\"] $1"; }
if [[ $desktop == weston-xwayland ]]; then
  [[ -n $key_max ]] && step "$key_max" outer_key "$key_max"
elif [[ $base == kwin ]]; then
  step "script: full screen (the window menu's)" kwin_do '  c.fullScreen = true;'
  step "script: full screen, then a corner dragged to 772x826" kwin_do '  c.fullScreen = true;' \
    '  c.fullScreen = false;' \
    '  c.frameGeometry = {x: c.x, y: c.y, width: 772, height: 826};'
  step "script: frame 800x850" kwin_do '  c.frameGeometry = {x: 100, y: 50, width: 800, height: 850};'
  step "script: maximise" kwin_do '  c.setMaximize(true, true);'
  step "script: minimise" kwin_do '  c.minimized = true;'
elif [[ $base == sway ]]; then
  # Sway 1.7 resizes a floating Wayland window to whatever the resize asks,
  # and a client's answer at its own size (Qt keeps it within the hints)
  # does not bring the frame back; not held there (yet).
  if ((!native)); then
    step "resize grow width 100px (the resize mode's key)" sway_do "resize grow width 100px"
    step "resize set 800 850" sway_do "resize set 800 850"
  fi
  step "fullscreen toggle (Mod+f)" sway_do "fullscreen toggle"
  ((native)) || step "resize grow, then fullscreen toggle twice" sway_do \
    "resize grow width 100px; fullscreen toggle; fullscreen toggle"
  ((native)) && step "fullscreen toggle twice" sway_do "fullscreen toggle; fullscreen toggle"
else
  [[ -n $key_max ]] && step "$key_max" xdotool key "$key_max"
  [[ -n $key_full ]] && step "$key_full" xdotool key "$key_full"
  [[ -n $key_full ]] && step "$key_full twice" xdotool key "$key_full" sleep 0.5 key "$key_full"
  [[ -n $key_min ]] && step "$key_min" xdotool key "$key_min"
fi
if ((native)); then
  # A Wayland client is closed by its compositor; Esc would need a keyboard.
  if [[ $base == sway ]]; then
    sway_do kill >/dev/null 2>&1
  else
    kwin_do '  c.closeWindow();' >/dev/null 2>&1
  fi
  wait_exit "$app"
  status=$?
  [[ $status -eq 0 ]] || fail "closed by $base: exit status $status; log: $(grep -v '^\[' "$workdir/app.log" | tail -3)"
  echo "$name: passed ($steps steps)"
  exit 0
fi
((drag)) && step "Alt+right-drag" drag
step "xdotool windowsize 900 900" xdotool windowsize "$window" 900 900
step "wmctrl -e 800x850" wmctrl -i -r "$window" -e 0,-1,-1,800,850
step "_NET_WM_STATE maximised" wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
step "_NET_WM_STATE full screen" wmctrl -i -r "$window" -b add,fullscreen
# Weston's XWayland puts the window back at its size a moment before its
# frame: a fit made in between took a scale just under one (668 x 735).
if [[ $desktop == weston-xwayland ]]; then
  step "_NET_WM_STATE full screen, again" wmctrl -i -r "$window" -b add,fullscreen
  step "_NET_WM_STATE full screen, a third time" wmctrl -i -r "$window" -b add,fullscreen
fi
step "minimise" xdotool windowminimize "$window"

focus
esc_exit "$app" "$window"
status=$?
[[ $status -eq 0 ]] || fail "Esc: exit status $status; log: $(cat "$workdir/app.log")"
echo "$name: passed ($steps steps)"
