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
need kwin_wayland dbus-run-session Xvfb import convert compare xdotool

# Below this the window is as sharp as the offscreen paint; the X11 window
# stretched by KWin measures about twice it.
limit=0.0115

start_xvfb 1800x1400
outer=$DISPLAY
# The pointer off KWin's output, so that no key is hovered.
xdotool mousemove 1790 1390 2>/dev/null
export XDG_RUNTIME_DIR=$workdir/run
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

# lit SHOT: the lit box of a screenshot of the outer display, "W H X Y".
lit() {
  DISPLAY=$outer import -window root "$1" 2>/dev/null &&
    convert "$1" -format '%w %h %X %Y' -trim info: 2>/dev/null | tr -d +
}
# shown_alone: the lit box is 1008 x 1109, as it was half a second before.
box="" before=""
shown_alone() {
  local was=$before w h x y
  sleep 0.4
  box=$(lit "$workdir/shot.png")
  before=$box
  read -r w h x y <<<"$box"
  [[ $w == 1008 && $h == 1109 && $box == "$was" ]]
}

# measure LABEL ENV...: starts the program with ENV, waits for its window on
# KWin's output (the screenshot's only lit area, 1008 x 1109), prints the
# MAE of its keypad and leaves the screenshot in SHOTS.
measure() {
  local label=$1 app w h x y shot=$shots/sharp-kwin-1.5-$1.png
  shift
  env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR DISPLAY="$xwayland" WAYLAND_DISPLAY="$socket" \
    LANG=C.UTF-8 "$@" "$program" >"$workdir/app-$label.log" 2>&1 &
  app=$!
  track "$app"
  # The window alone, and the same half a second later: the last window
  # has faded out, and this one's first frame is in.
  before=""
  wait_until 50 shown_alone
  read -r w h x y <<<"$box"
  [[ $w == 1008 && $h == 1109 ]] || {
    kill "$app" 2>/dev/null
    fail "$label: no 1008 x 1109 window on KWin's output (lit: ${box:-nothing}); log: $(tail -3 "$workdir/app-$label.log")"
  }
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
