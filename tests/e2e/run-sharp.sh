#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sharp at a fractional Wayland scale: KWin at 1.5, nested in an Xvfb so
# that the outer server's screenshot is exactly what KWin shows. The program
# starts as from a Wayland session's menu (DISPLAY and WAYLAND_DISPLAY both
# set, no QT_QPA_PLATFORM). Its keypad, found on the screenshot, is compared
# with the same keypad painted offscreen at 1.5 (kramelit-render-states):
# the mean absolute difference of the pixels (ImageMagick's normalised MAE)
# at the best alignment within a few pixels. A window drawn at its logical
# size and stretched by 1.5 (an X11 window) differs along every glyph's and
# ring's edge; one drawn at the output's pixels hardly anywhere. The X11
# window is measured too, to show that the measure tells the two apart.
#
#   run-sharp PROGRAM RENDER_STATES SHOTS
set -uo pipefail
program=$1
render_states=$2
shots=$3
mkdir -p "$shots"
name="sharp at 1.5 under kwin"
source "$(dirname "$0")/../support/desktop.sh"
need kwin_wayland dbus-run-session dbus-send Xvfb import convert compare xdotool

# Below this the window is as sharp as the offscreen paint; the X11 window
# stretched by KWin measures about twice it.
limit=0.0115

start_xvfb 1800x1400
outer=$DISPLAY
# The pointer off KWin's output, so that no key is hovered.
xdotool mousemove 1790 1390 2>/dev/null
export HOME=$workdir XDG_RUNTIME_DIR=$workdir/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket="kramelit-sharp-$$"
start_kwin --x11-display "$outer" --xwayland --scale 1.5 --width 1200 --height 900 --socket "$socket"
xwayland=$kwin_display

"$render_states" --out "$workdir/ref" >/dev/null 2>&1 || fail "$render_states did not paint"
reference=$workdir/ref/01-start.render@1.5.png
[[ -s $reference ]] || fail "no offscreen paint at 1.5"
# The keypad in the layout's pixels (the ten digits, the comma, the two
# wide keys), and in the reference's.
read -r kx ky kw kh <<<"75 290 345 210"
bx=$((kx * 3 / 2)) by=$((ky * 3 / 2)) bw=$((kw * 3 / 2)) bh=$((kh * 3 / 2))
convert "$reference" -crop "${bw}x${bh}+$bx+$by" +repage "$workdir/ref-keypad.png"

# client_area_logical: where KWin shows the window's client area (inside
# any title bar and border it draws round it), "X Y W H" in the output's
# logical pixels: from XWayland for an X11 window, from KWin for its Wayland
# client. 1 when there is no such window.
client_area_logical() {
  local g window
  if window=$(DISPLAY=$xwayland find_window 0) && DISPLAY=$xwayland client_area "$window"; then
    echo "$origin_x $origin_y $client_w $client_h"
  else
    g=$(DBUS_SESSION_BUS_ADDRESS=$kwin_bus kwin_surface Крамелит) && [[ -n $g ]] && echo "$g"
  fi
}
# client_box: the same on the outer display, "W H X Y" in its pixels, the
# output lying at its origin.
client_box() {
  local g
  g=$(client_area_logical) || return 1
  awk '{printf "%d %d %d %d\n", $3 * 1.5 + 0.5, $4 * 1.5 + 0.5, $1 * 1.5, $2 * 1.5}' <<<"$g"
}
# align: a client area that KWin places at half a pixel of the output (its
# frame at a whole logical pixel, under a title bar of an odd height) is
# drawn resampled, however the program paints it: the frame is moved by a
# logical pixel, so that the client area starts at a whole output pixel, as
# it does with no title bar. 1 when it was not there, 0 otherwise.
align() {
  local x y w h dx=0 dy=0
  read -r x y w h <<<"$(client_area_logical)" && [[ -n $h ]] || return 1
  awk -v v="$x" 'BEGIN{exit (v * 1.5 == int(v * 1.5))}' && dx=1
  awk -v v="$y" 'BEGIN{exit (v * 1.5 == int(v * 1.5))}' && dy=1
  ((dx || dy)) || return 0
  DBUS_SESSION_BUS_ADDRESS=$kwin_bus kwin_query Крамелит \
    "(c.frameGeometry = {x: c.x + $dx, y: c.y + $dy, width: c.width, height: c.height}) && 'moved'" >/dev/null
  echo "$name: client area at $x,$y (logical) lies at half an output pixel; its frame moved by $dx,$dy" >&2
}
# lit SHOT: the lit box of a screenshot of the outer display, "W H X Y":
# the window with its frame, on KWin's black.
lit() {
  DISPLAY=$outer import -window root "$1" 2>/dev/null &&
    convert "$1" -format '%w %h %X %Y' -trim info: 2>/dev/null | tr -d +
}
# shown_alone: the client area is 1008 x 1109 (672 x 739 at 1.5), lies in
# the lit box, shows the window's green at its board's corner, and client
# and lit box are what they were half a second before: the last window has
# faded out, and this one's first frame is in.
box="" lit_box="" before=""
shown_alone() {
  local lw lh lx ly w h x y
  sleep 0.4
  box=$(client_box) || return 1
  lit_box=$(lit "$workdir/shot.png") || return 1
  local now="$box / $lit_box" was=$before
  before=$now
  read -r w h x y <<<"$box"
  read -r lw lh lx ly <<<"$lit_box"
  [[ $w == 1008 && $h == 1109 && $now == "$was" ]] &&
    ((x >= lx && y >= ly && x + w <= lx + lw && y + h <= ly + lh)) &&
    [[ $(convert "$workdir/shot.png" -format "%[pixel:p{$((x + 30)),$((y + 30))}]" info:) == "srgb(167,241,158)" ]]
}

# measure LABEL ENV...: starts the program with ENV, waits for its window on
# KWin's output, prints the MAE of its keypad and leaves the screenshot in
# SHOTS.
measure() {
  local label=$1 app w h x y shot=$shots/sharp-kwin-1.5-$1.png
  shift
  env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR DISPLAY="$xwayland" WAYLAND_DISPLAY="$socket" \
    LANG=C.UTF-8 "$@" "$program" >"$workdir/app-$label.log" 2>&1 &
  app=$!
  track "$app"
  before=""
  wait_until 50 shown_alone && align && before="" && wait_until 20 shown_alone || {
    kill "$app" 2>/dev/null
    fail "$label: no 1008 x 1109 client area on KWin's output (client: ${box:-none}; lit: ${lit_box:-nothing}); log: $(tail -3 "$workdir/app-$label.log")"
  }
  read -r w h x y <<<"$box"
  cp "$workdir/shot.png" "$shot"
  local m=4
  convert "$workdir/shot.png" -crop "$((bw + 2 * m))x$((bh + 2 * m))+$((x + bx - m))+$((y + by - m))" \
    +repage "$workdir/keypad-$label.png"
  compare -metric MAE -subimage-search "$workdir/keypad-$label.png" "$workdir/ref-keypad.png" \
    null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' | head -n 1
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
}

chosen=$(measure default)
[[ -n $chosen ]] || fail "no measure for the default platform"
stretched=$(measure x11 QT_QPA_PLATFORM=xcb)
[[ -n $stretched ]] || fail "no measure for the X11 window"
echo "keypad vs offscreen at 1.5, mean absolute difference: default $chosen, X11 $stretched (limit $limit)"
awk -v s="$stretched" -v l="$limit" 'BEGIN{exit !(s > l)}' ||
  fail "the measure does not tell the stretched X11 window ($stretched) from a sharp one (limit $limit)"
awk -v c="$chosen" -v l="$limit" 'BEGIN{exit !(c <= l)}' ||
  fail "the window is not sharp at 1.5: its keypad differs from the offscreen paint by $chosen (limit $limit; the X11 window: $stretched)"
echo "$name: passed"
