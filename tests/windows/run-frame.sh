#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The window's frame as Windows has it, under Wine: a dialog frame that
# cannot be resized (no sizing border), with the close box alone (no
# minimise and no maximise box), its outer corner at (120, 10) of the
# primary monitor's work area. A probe of the test's own reads the style
# bits (GWL_STYLE, GWL_EXSTYLE) and the rectangles back from Windows. Then,
# under openbox, the window can be neither resized nor maximised.
#   usage: tests/windows/run-frame.sh <portable folder> <kramelit-window-style.exe> <shots>
set -uo pipefail
usage="usage: run-frame.sh <portable folder> <kramelit-window-style.exe> <folder for screenshots>"
folder=${1:?$usage}
probe=${2:?$usage}
shots=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
name=windows-frame
source "$here/wine.sh"
need Xvfb xdotool xprop import convert wine openbox wmctrl
mkdir -p "$shots"
rm -f "$shots"/*.png
start_wine_session
start_program "$folder/kramelit.exe"
# The client area keeps the layout's size inside the new frame.
check_window
cp "$workdir/start.png" "$workdir/window.png" "$shots/"
offers_close() { [[ $(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null) == *ACTION_CLOSE* ]]; }
# The probe needs no DLL of its own (it is linked statically).
wine "$probe" >"$workdir/style.txt" 2>"$workdir/probe.log" </dev/null ||
  fail "the probe found no window: $(cat "$workdir/probe.log")"
tr -d '\r' <"$workdir/style.txt" >"$workdir/style"
cat "$workdir/style"
bits=" $(sed -n 's/^bits //p' "$workdir/style") "
for want in WS_BORDER WS_DLGFRAME WS_SYSMENU WS_EX_DLGMODALFRAME; do
  [[ $bits == *" $want "* ]] || fail "the frame lacks $want:$bits"
done
for unwanted in WS_THICKFRAME WS_MINIMIZEBOX WS_MAXIMIZEBOX; do
  [[ $bits == *" $unwanted "* ]] && fail "the frame has $unwanted:$bits"
done
read -r _ wx wy _ _ < <(grep '^window ' "$workdir/style")
read -r _ ax ay _ _ < <(grep '^workarea ' "$workdir/style")
[[ -n $wx && -n $ax ]] || fail "the probe gave no rectangles"
((wx - ax == 120 && wy - ay == 10)) ||
  fail "the window's corner is at ($((wx - ax)), $((wy - ay))) of the work area, not (120, 10)"

# Under a window manager, which frames the window after what Wine makes of
# its style: openbox offers neither resizing nor maximising it, and a
# request to maximise (a double click on the title) leaves it as it is.
run_wm env HOME="$workdir" openbox --sm-disable
wait_until 20 offers_close || fail "openbox did not take the window: $(tail -n 5 "$workdir/wm.log")"
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
[[ $actions == *MAXIMIZE* || $actions == *RESIZE* ]] && fail "openbox offers to resize or maximise: $actions"
# A double click on the title asks openbox to maximise; asked directly, as
# a synthetic double click may come too fast or too slow for it.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
sleep 1
client_area "$window" || fail "no geometry for window $window"
[[ $client_w -eq 672 && $client_h -eq 739 ]] || fail "openbox maximised the client to ${client_w}x${client_h}"
shot openbox && cp "$workdir/openbox.png" "$shots/"
echo "$name: under openbox: ${actions#*= }; maximising changed nothing"
close_with_escape
echo "$name: PASS (a dialog frame, close box only, at (120, 10))"
