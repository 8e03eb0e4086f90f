#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The title bar on GNOME's Wayland: mutter, headless, on one monitor at a
# fractional scale (its fractional scaling, an experimental feature,
# switched on as GNOME's settings do), draws no frame round a Wayland window, so the
# window's title bar is the client's own. The program starts as from a
# GNOME session's menu (DISPLAY for XWayland and WAYLAND_DISPLAY set, no
# QT_QPA_PLATFORM) and takes Wayland by itself at that scale. On mutter's
# own picture of the monitor (its ScreenCast, taken by mutter-cast.py) the
# bar shows the title and the close box and nothing where Qt's own bar
# draws minimise and maximise; dragged by its title the window moves; the
# close box ends the program with status 0. Then, with Qt's own bar asked
# for by name (QT_WAYLAND_DECORATION=bradient, which the program leaves
# alone), the same look finds the two boxes: the check tells the bars apart.
#
#   run-mutter PROGRAM SHOTS SCALE MONITOR
# MONITOR: the monitor's size in pixels, WIDTHxHEIGHT, whose logical size
# at SCALE is whole (mutter offers no other scale) and holds the window.
if [[ -z ${KRAMELIT_MUTTER_BUS:-} ]]; then
  # mutter, PipeWire and the cast talk on a session bus of the test's own.
  KRAMELIT_MUTTER_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
set -uo pipefail
program=$1
shots=$2
scale=$3
monitor=$4
mkdir -p "$shots"
name="title bar under mutter at $scale"
source "$(dirname "$0")/../support/desktop.sh"
need mutter pipewire wireplumber gst-launch-1.0 gdbus convert
python=/usr/bin/python3
"$python" -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null ||
  fail "python3-gi is not installed ($need_hint)"
cast() { "$python" "$(dirname "$0")/mutter-cast.py" "$@"; }

export HOME=$workdir XDG_RUNTIME_DIR=$workdir/run XDG_CONFIG_HOME=$workdir/config
export GSETTINGS_BACKEND=keyfile
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
printf '%s\n' '[org/gnome/mutter]' "experimental-features=['scale-monitor-framebuffer']" \
  >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
# The monitor mutter makes (--virtual-monitor), at the scale.
cat >"$XDG_CONFIG_HOME/monitors.xml" <<XML
<monitors version="2">
  <configuration>
    <logicalmonitor>
      <x>0</x><y>0</y><scale>$scale</scale><primary>yes</primary>
      <monitor>
        <monitorspec><connector>Meta-0</connector><vendor>MetaVendor</vendor><product>MetaVirtualMonitor</product><serial>0x00</serial></monitorspec>
        <mode><width>${monitor%x*}</width><height>${monitor#*x}</height><rate>60.000</rate></mode>
      </monitor>
    </logicalmonitor>
  </configuration>
</monitors>
XML

# mutter hands its displays to the command it starts; the command writes
# them down and waits.
socket="kramelit-mutter-$$"
mutter --headless --wayland --wayland-display="$socket" --virtual-monitor "$monitor" -- \
  sh -c 'printf "%s\n" "$DISPLAY" "$XAUTHORITY" >"$HOME/displays"; exec sleep 3600' \
  >"$workdir/mutter.log" 2>&1 &
track $!
fail_log=$workdir/mutter.log
wait_until 30 test -s "$workdir/displays" || fail "mutter did not start"
{ read -r x_display && read -r x_authority; } <"$workdir/displays"
state=$(gdbus call --session -d org.gnome.Mutter.DisplayConfig -o /org/gnome/Mutter/DisplayConfig \
  -m org.gnome.Mutter.DisplayConfig.GetCurrentState 2>&1)
[[ $state == *"[(0, 0, $scale,"* ]] || fail "mutter's monitor is not at $scale: $state"

pipewire >"$workdir/pipewire.log" 2>&1 &
track $!
wait_until 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "pipewire did not start"
wireplumber >"$workdir/wireplumber.log" 2>&1 &
track $!
fail_log=

# Under the sanitizers: Qt's Wayland plugins keep allocations to the end and
# are unloaded before the leak report, so no suppression can name them (as
# in run-weston.sh); the X11 runs and the leak check look for the program's.
app=""
start_program() {
  env -u QT_QPA_PLATFORM DISPLAY="$x_display" XAUTHORITY="$x_authority" WAYLAND_DISPLAY="$socket" \
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" "$program" >"$workdir/app.log" 2>&1 &
  app=$!
  track "$app"
}

# The client area on the cast: the box of the window's own green, which
# it shows along all four edges, 672 x 739 at the scale.
client_w=$(awk -v s=$scale 'BEGIN { printf "%d", 672 * s + 0.5 }')
client_h=$(awk -v s=$scale 'BEGIN { printf "%d", 739 * s + 0.5 }')
client=""
shows() {  # shot -> sets client "X Y"
  local box
  cast shot "$workdir/$1.png" 2>>"$workdir/cast.log" || return 1
  box=$(convert "$workdir/$1.png" -fill black +opaque "srgb(167,241,158)" -format "%@" info: 2>/dev/null)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  ((${BASH_REMATCH[1]} - client_w <= 1 && client_w - ${BASH_REMATCH[1]} <= 1)) || return 1
  ((${BASH_REMATCH[2]} - client_h <= 1 && client_h - ${BASH_REMATCH[2]} <= 1)) || return 1
  client="${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}
# Points of the surface (client area and title bar, in the window's
# logical pixels from the bar's upper left corner: the client area starts
# at 3, 30) on the cast, rounded.
surface_x() { awk -v o="$cx" -v s=$scale -v x="$1" 'BEGIN { printf "%d", o + (x - 3) * s + 0.5 }'; }
surface_y() { awk -v o="$cy" -v s=$scale -v y="$1" 'BEGIN { printf "%d", o + (y - 30) * s + 0.5 }'; }
# ink SHOT X1 Y1 X2 Y2: how many pixels of the surface's rectangle differ
# from the bar's own colour (taken left of the title, where nothing is
# drawn): glyphs, the boxes' strokes.
ink() {
  local x1 y1 x2 y2 bg
  x1=$(surface_x "$2") y1=$(surface_y "$3") x2=$(surface_x "$4") y2=$(surface_y "$5")
  bg=$(convert "$workdir/$1.png" -format "%[pixel:p{$(surface_x 150),$(surface_y 15)}]" info:)
  convert "$workdir/$1.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage -fuzz 12% \
    -fill white -opaque "$bg" -fill black +opaque white -colorspace gray \
    -format "%[fx:round(w * h * (1 - mean))]" info:
}
# The bar's parts, in the surface's pixels: the close box 18 square, 8 from
# the right edge of the 678-pixel surface, 6 from the top; where Qt's own
# bar puts maximise and minimise, 5 apart leftwards of it; the title,
# centred on the bar.
read -r close_x1 close_x2 boxes_x1 boxes_x2 <<<"652 670 600 648"
bar() {  # SHOT -> "title close boxes": the ink of each
  echo "$(ink "$1" 250 4 430 26) $(ink "$1" $close_x1 4 $close_x2 26) $(ink "$1" $boxes_x1 4 $boxes_x2 26)"
}
crop_bar() {  # SHOT OUT: the bar and the top of the window, for the eye
  local x1 y1
  x1=$(surface_x -6) y1=$(surface_y -6)
  convert "$workdir/$1.png" -crop "$(($(surface_x 684) - x1))x$(($(surface_y 60) - y1))+$x1+$y1" \
    +repage "$2"
}

# ---- the program's own choice ----
start_program
shot_seconds=20 wait_until 20 shows start || fail "no ${client_w}x$client_h window showed; log: $(tail -5 "$workdir/app.log")"
read -r cx cy <<<"$client"
DISPLAY=$x_display XAUTHORITY=$x_authority xdotool search --name '^Крамелит$' >/dev/null 2>&1 &&
  fail "the window is XWayland's, not a Wayland client's, at $scale"
cp "$workdir/start.png" "$shots/mutter-$scale.png"
crop_bar start "$shots/mutter-$scale-title-bar.png"
read -r title close boxes <<<"$(bar start)"
echo "$name: ink of the title $title, of the close box $close, where maximise and minimise would be $boxes"
((title > 40)) || fail "no title drawn on the bar ($title pixels)"
((close > 20)) || fail "no close box drawn on the bar ($close pixels)"
((boxes == 0)) || fail "something is drawn where maximise and minimise would be ($boxes pixels)"

# Dragged by its title, the window moves with the pointer (a little down:
# mutter keeps a window that fits inside the screen).
cast drag "$(surface_x 200)" "$(surface_y 15)" "$(($(surface_x 200) + 150))" "$(($(surface_y 15) + 20))" ||
  fail "the pointer could not be moved on mutter"
moved() { shows moved && [[ $client == "$((cx + 150)) $((cy + 20))" ]]; }
wait_until 10 moved || fail "dragged by the title from ($cx, $cy) by (150, 20), the window is at ($client)"
read -r cx cy <<<"$client"

# The close box ends the program as its own exit does.
cast click "$(surface_x 661)" "$(surface_y 15)" || fail "the pointer could not be moved on mutter"
wait_until 10 gone "$app" || fail "the close box did not close the window"
wait "$app"
status=$?
((status == 0)) || fail "closed by the close box, the program ended with status $status"

# ---- Qt's own title bar, asked for by name ----
start_program QT_WAYLAND_DECORATION=bradient
wait_until 20 shows qt || fail "with Qt's title bar no ${client_w}x$client_h window showed"
read -r cx cy <<<"$client"
crop_bar qt "$shots/mutter-$scale-qt-title-bar.png"
read -r qt_title qt_close qt_boxes <<<"$(bar qt)"
echo "$name: with Qt's bar: the title $qt_title, the close box $qt_close, maximise and minimise $qt_boxes"
((qt_boxes > 20)) || fail "the check finds no maximise or minimise on Qt's own bar ($qt_boxes pixels)"
echo "$name: passed (shots in $shots/mutter-$scale-title-bar.png, $shots/mutter-$scale-qt-title-bar.png)"
