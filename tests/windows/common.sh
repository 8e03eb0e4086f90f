# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the Windows tests share: an Xvfb and a Wine prefix of their own, the
# program's window found and checked, pointer clicks on its keys (client
# coordinates, at the places the build lists from the window's tables),
# screenshots and crops of them compared. Source it, then set `name`.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/tests/support/xvfb.sh"

fail() { echo "$name: FAIL: $*" >&2; [[ -s ${work:-/nonexistent}/app.log ]] && tail -n 20 "$work/app.log" >&2; exit 1; }
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps --windows)"
  done
}

work=$(mktemp -d)
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n ${WINEPREFIX:-} && $WINEPREFIX == "$work"/* ]] && wineserver -k 2>/dev/null
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display and a fresh Wine prefix, both the test's own.
start_wine_session() {
  # On a machine where other servers come and go, a new server now and then
  # does not answer; a second and a third are tried.
  local attempt
  for attempt in 1 2 3; do
    fresh_xvfb "$work" && break
    echo "$name: attempt $attempt: $why" >&2
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    ((attempt < 3)) || fail "$why"
  done
  export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  "$root/packaging/windows/wine-prefix" "$WINEPREFIX" || fail "no Wine prefix"
  unset WINEPATH
}

# wine_reg KEY 'VALUE LINE'...: writes values into the prefix's registry.
wine_reg() {
  local key=$1 reg=$work/values.reg
  shift
  printf '%s\r\n' 'REGEDIT4' '' "[$key]" "$@" '' >"$reg"
  wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
  wine_settles 60 "writing the registry"
}

# wait_until SECONDS 'CONDITION': 0 as soon as it holds, 1 at the deadline.
wait_until() {
  local deadline=$((SECONDS + $1))
  while ((SECONDS < deadline)); do
    eval "$2" && return 0
    sleep 0.1
  done
  eval "$2"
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
start_program() {
  local exe=$1
  shift
  (cd "$(dirname "$exe")" && exec wine "$(basename "$exe")" "$@") >"$work/app.log" 2>&1 &
  app_pid=$!
  window=""
  wait_until 60 'window=$(xdotool search --onlyvisible --name "^Крамелит$" 2>/dev/null | head -n 1); [[ -n $window ]] || ! kill -0 $app_pid 2>/dev/null'
  [[ -n $window ]] || fail "no window titled Крамелит appeared"
}

shot() { import -window root "$work/$1.png" && cp "$work/$1.png" "$shots/$1.png"; }
# crop SHOT X Y W H: a digest of the pixels of a box of the client area.
crop() {
  convert "$work/$1.png" -crop "$4x$5+$((origin_x + $2))+$((origin_y + $3))" +repage rgb:- |
    sha1sum | cut -c1-40
}
crop_now() { import -window root "$work/now.png" && crop now "$@"; }
same() { [[ $1 == "$2" ]]; }

# The window: its client area at 672 x 739, its title, its icon.
check_window() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  origin_x=$X origin_y=$Y
  [[ $WIDTH -eq 672 && $HEIGHT -eq 739 ]] || fail "client size is ${WIDTH}x${HEIGHT}, not 672x739"
  local title
  title=$(xprop -id "$window" _NET_WM_NAME 2>/dev/null)
  [[ $title == *'"Крамелит"' ]] || fail "the window's title is $title"
  local icon
  icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | head -c 2000)
  [[ $icon == *"Icon (32 x 32)"* ]] || fail "the window carries no 32x32 icon: ${icon:0:80}"
  # The first paint comes after the window is mapped.
  wait_until 20 'import -window root "$work/start.png" && [[ $(convert "$work/start.png" -format "%[pixel:p{$((origin_x + 20)),$((origin_y + 20))}]" info:) == "srgb(167,241,158)" ]]' ||
    fail "the board's corner does not show the window's green"
  shot start
  convert "$work/start.png" -crop "672x739+$origin_x+$origin_y" +repage "$shots/window.png"
  echo "$name: window ${WIDTH}x${HEIGHT} at ($X,$Y), titled Крамелит, with its icon"
}

# The keys and buttons, at their middles: read_places FILE fills the table
# from the build's list (`name x y` a line), which comes from the window's
# own tables; a name missing there fails at its click ("no key").
declare -A keys=()
read_places() {
  [[ -s $1 ]] || fail "no list of the window's places in $1"
  local key x y
  while read -r key x y; do
    [[ $x =~ ^[0-9]+$ && $y =~ ^[0-9]+$ ]] || fail "$1: not a place: $key $x $y"
    keys[$key]="$x $y"
  done <"$1"
}
# What each key changes on the screen, so that a click is waited for.
declare -A watches=(
  [comma]="0 116 490 33" [delete]="0 116 490 33" [check]="310 166 120 36"
  [reset]="494 62 57 36" [addition]="34 50 418 35" [subtraction]="34 50 418 35"
)
# click_key NAME: a real pointer click, then waits until the screen shows it.
click_key() {
  local xy=${keys[$1]} box=${watches[$1]:-}
  [[ -n $xy ]] || fail "no key $1"
  [[ -z $box && $1 =~ ^[0-9]$ ]] && box="0 116 490 33"
  local before=""
  [[ -n $box ]] && before=$(crop_now $box)
  set -- $xy
  xdotool mousemove --sync $((origin_x + $1)) $((origin_y + $2)) click 1
  [[ -n $box ]] || return 0
  wait_until 10 "! same \"\$(crop_now $box)\" \"$before\"" || fail "a click on ${xy} changed nothing"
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
  python3 "$root/tests/windows/read_row.py" calibrate "$work/calibrate_12345.png" \
    "$work/calibrate_67890.png" "$work/calibrate_comma.png" "$origin_x" "$origin_y" \
    "$work/glyphs.json" || fail "calibration"
}

# answer_right SHOT addition|subtraction: reads the example in SHOT, types
# its result and checks it: "верно", and no error counted.
answer_right() {
  local numbers answer k errors
  numbers=$(python3 "$root/tests/windows/read_row.py" read "$work/$1.png" "$origin_x" "$origin_y" \
    "$work/glyphs.json") || fail "could not read the example"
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
  errors=$(crop_now 494 62 57 36)
  for ((k = 0; k < ${#answer}; k++)); do
    case ${answer:k:1} in
      ,) click_key comma ;;
      *) click_key "${answer:k:1}" ;;
    esac
  done
  click_key check
  shot "${1}_right"
  local verdict
  verdict=$(crop "${1}_right" 310 166 120 36)
  same "$verdict" "$wrong_verdict" && fail "the right answer $answer was called \"ошибка\""
  same "$(crop "${1}_right" 494 62 57 36)" "$errors" || fail "the right answer $answer counted an error"
}

close_with_escape() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key Escape
  xdotool keyup Escape
  wait_until 15 "! kill -0 $app_pid 2>/dev/null" || fail "Esc did not end the program"
  wait "$app_pid"
  local status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "the program ended with status $status"
}
