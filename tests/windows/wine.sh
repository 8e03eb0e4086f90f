# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
#
# What the Windows tests add to desktop.sh: a Wine prefix of their own on
# their own Xvfb, Wine's processes waited for and ended, the program's
# window found and checked, its keys clicked at the places the build lists
# from the window's tables and waited for on the screen, and the example
# read off the screen and answered. Set `name`, then source it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/tests/support/desktop.sh"
need_hint="scripts/install-deps --windows"
# A failure shows the end of the program's output under Wine.
fail_log=$workdir/app.log
# Wine draws the same pixels every time: boxes are compared exactly.
changed_fuzz=0%

# The session's Wine server ends with the test (before its Xvfb does); a
# prefix that is not the test's own is left alone.
end_wine() { [[ -n ${WINEPREFIX:-} && $WINEPREFIX == "$workdir"/* ]] && wineserver -k 2>/dev/null; }
on_exit end_wine

# A display and a fresh Wine prefix, both the test's own.
start_wine_session() {
  start_xvfb 1024x800
  export WINEPREFIX=$workdir/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  "$root/packaging/windows/wine-prefix" "$WINEPREFIX" || fail "no Wine prefix"
  unset WINEPATH
}

# wine_reg KEY 'VALUE LINE'...: writes values into the prefix's registry.
wine_reg() {
  local key=$1 reg=$workdir/values.reg
  shift
  printf '%s\r\n' 'REGEDIT4' '' "[$key]" "$@" '' >"$reg"
  wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
  wine_settles 60 "writing the registry"
}

# wine_settles SECONDS WHAT: waits until every process of the session's Wine
# has ended. A wait with no deadline hung a loaded run for minutes with no
# word of what was left; this one names what is left after SECONDS. Wine's
# own helpers (its desktop, its services) end a few seconds after the last
# program, but now and then one of them (a winedevice.exe reading a pipe)
# never does: once only helpers have been left for 20 s, they are ended,
# since nothing of the program's is left to wait for.
wine_settles() {
  local seconds=$1 what=$2 deadline=$((SECONDS + $1)) alone_since="" left
  until timeout 2 wineserver -w; do
    left=$(wine_left)
    if [[ -n $left ]]; then
      alone_since=""
      ((SECONDS < deadline)) || fail "$what: still running after $seconds s: $left"
    elif [[ -z $alone_since ]]; then
      alone_since=$SECONDS
    elif ((SECONDS - alone_since >= 20)); then
      echo "$name: $what: only Wine's own helpers were left, for 20 s; ended" >&2
      wineserver -k
      timeout 10 wineserver -w || fail "$what: Wine did not end"
      return 0
    fi
  done
}

# wine_left: the command lines of the session's Wine processes that are not
# Wine's own helpers, one a line.
wine_left() {
  local pid wine_pids
  # Listed before the filter starts: a filter running beside the listing
  # names .exe on its own command line and would list itself.
  wine_pids=$(pgrep -u "$(id -u)" -f '\.exe')
  for pid in $wine_pids; do
    grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null &&
      tr '\0' ' ' <"/proc/$pid/cmdline" && echo
  done | grep -v -i -E '\\(explorer|services|winedevice|plugplay|svchost|rpcss|conhost)\.exe' || true
}

# start_program EXE [ARGS]: starts it from its own folder and waits for the
# window titled Крамелит.
app_pid=""
start_program() {
  local exe=$1
  shift
  (cd "$(dirname "$exe")" && exec wine "$(basename "$exe")" "$@") >"$workdir/app.log" 2>&1 &
  app_pid=$!
  track "$app_pid"
  window=""
  wait_until 60 window_or_gone "$app_pid"
  [[ -n $window ]] || fail "no window titled Крамелит appeared"
}
# window_or_gone PID: the window titled Крамелит into `window`, or PID has
# ended.
window_or_gone() { window_titled window '^Крамелит$' || gone "$1"; }

# same_box A B X Y W H: whether screenshots A and B are alike in the box.
same_box() {
  local count
  count=$(changed "$@") || fail "screenshots $1 and $2 could not be compared"
  ((count == 0))
}
# shows_change SHOT X Y W H: whether the screen now differs from SHOT in
# the box.
shows_change() {
  shot now || return 1
  ! same_box "$1" now "${@:2}"
}

# The window: its client area at 672 x 739, its title, its icon; a copy of
# it as first drawn in $workdir/window.png.
check_window() {
  client_area "$window" || fail "no geometry for window $window"
  [[ $client_w -eq 672 && $client_h -eq 739 ]] || fail "client size is ${client_w}x${client_h}, not 672x739"
  local title
  title=$(xprop -id "$window" _NET_WM_NAME 2>/dev/null)
  [[ $title == *'"Крамелит"' ]] || fail "the window's title is $title"
  local icon
  icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | head -c 2000)
  [[ $icon == *"Icon (32 x 32)"* ]] || fail "the window carries no 32x32 icon: ${icon:0:80}"
  # The first paint comes after the window is mapped.
  shot_seconds=20
  shot_until start corner_green || fail "the board's corner does not show the window's green"
  shot start
  convert "$workdir/start.png" -crop "$(box 0 0 672 739)" +repage "$workdir/window.png"
  echo "$name: window ${client_w}x${client_h} at ($origin_x,$origin_y), titled Крамелит, with its icon"
}
corner_green() { [[ $(pixel start 20 20) == "srgb(167,241,158)" ]]; }

# The keys and buttons, at their middles: read_places FILE fills desktop.sh's
# `places` from the build's list, which the Windows build writes at build
# time by running kramelit-places under Wine.
read_places() {
  local file=$1
  _listed_places() { cp "$file" "$1"; }
  load_places _listed_places
}
# click X Y: desktop.sh's click, but a pointer that is there already is not
# moved. Debian 12's xdotool (3.20160805), told to move with --sync to
# where the pointer is, waits 15 s for a move that never comes, longer than
# desktop.sh's click allows: the second of two clicks on one key failed.
click() {
  local sx sy
  read -r sx sy <<<"$(at "$1" "$2")"
  if [[ $(xdotool getmouselocation 2>/dev/null) == "x:$sx y:$sy "* ]]; then
    timeout 10 xdotool click 1
  else
    timeout 10 xdotool mousemove --sync "$sx" "$sy" click 1
  fi || fail "xdotool could not click at $sx,$sy"
}
# What each key changes on the screen, so that a click is waited for.
declare -A watches=(
  [comma]="0 116 490 33" [delete]="0 116 490 33" [check]="310 166 120 36"
  [reset]="494 62 57 36" [addition]="34 50 418 35" [subtraction]="34 50 418 35"
)
# click_key NAME: a real pointer click, then waits until the screen shows it.
click_key() {
  local box=${watches[$1]:-}
  [[ -n ${places[$1]:-} ]] || fail "no key $1"
  [[ -z $box && $1 =~ ^[0-9]$ ]] && box="0 116 490 33"
  [[ -n $box ]] && { shot before_click || fail "no screenshot before the click on $1"; }
  click_place "$1"
  [[ -n $box ]] || return 0
  wait_until 10 shows_change before_click $box || fail "a click on $1 (${places[$1]}) changed nothing"
}

# The digits and the comma as the program draws them in the answer field.
# Typed in short pieces, so that they stay inside the example's frame.
calibrate() {
  local k
  for k in 1 2 3 4 5; do click_key "$k"; done
  shot calibrate_12345
  for k in 1 2 3 4 5; do click_key delete; done
  for k in 6 7 8 9 0; do click_key "$k"; done
  shot calibrate_67890
  for k in 1 2 3 4; do click_key delete; done
  click_key comma
  shot calibrate_comma
  click_key delete
  click_key delete
  python3 "$root/tests/windows/read_row.py" calibrate "$workdir/calibrate_12345.png" \
    "$workdir/calibrate_67890.png" "$workdir/calibrate_comma.png" "$origin_x" "$origin_y" \
    "$workdir/glyphs.json" || fail "calibration"
}

# answer_right SHOT addition|subtraction: reads the example in SHOT, types
# its result and checks it: not the verdict of screenshot `wrong_shot`
# ("ошибка"), and no error counted.
answer_right() {
  local numbers answer k
  numbers=$(python3 "$root/tests/windows/read_row.py" read "$workdir/$1.png" "$origin_x" "$origin_y" \
    "$workdir/glyphs.json") || fail "could not read the example"
  answer=$(python3 - "$2" $numbers <<'PY'
import sys
from decimal import Decimal
mode, a, b = sys.argv[1], Decimal(sys.argv[2].replace(",", ".")), Decimal(sys.argv[3].replace(",", "."))
r = a + b if mode == "addition" else a - b
text = format(r.normalize(), "f") if r != r.to_integral() else str(int(r))
print(text.replace(".", ","))
PY
)
  echo "$name: $1: the example reads ${numbers/ / $([[ $2 == addition ]] && echo + || echo -) } = $answer"
  shot "${1}_typing"
  for ((k = 0; k < ${#answer}; k++)); do
    case ${answer:k:1} in
      ,) click_key comma ;;
      *) click_key "${answer:k:1}" ;;
    esac
  done
  click_key check
  shot "${1}_right"
  same_box "${1}_right" "$wrong_shot" 310 166 120 36 && fail "the right answer $answer was called \"ошибка\""
  same_box "${1}_right" "${1}_typing" 494 62 57 36 || fail "the right answer $answer counted an error"
}

close_with_escape() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key Escape
  xdotool keyup Escape
  wait_until 15 gone "$app_pid" || fail "Esc did not end the program"
  wait "$app_pid"
  local status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "the program ended with status $status"
}
