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
source "$here/common.sh"
name=windows-frame
need Xvfb xdotool xprop import convert wine openbox wmctrl
mkdir -p "$shots"
rm -f "$shots"/*.png
start_wine_session
start_program "$folder/kramelit.exe"
# The client area keeps the layout's size inside the new frame.
check_window
# The probe needs no DLL of its own (it is linked statically).
wine "$probe" >"$work/style.txt" 2>"$work/probe.log" </dev/null ||
  fail "the probe found no window: $(cat "$work/probe.log")"
tr -d '\r' <"$work/style.txt" >"$work/style"
cat "$work/style"
bits=" $(sed -n 's/^bits //p' "$work/style") "
for want in WS_BORDER WS_DLGFRAME WS_SYSMENU WS_EX_DLGMODALFRAME; do
  [[ $bits == *" $want "* ]] || fail "the frame lacks $want:$bits"
done
for unwanted in WS_THICKFRAME WS_MINIMIZEBOX WS_MAXIMIZEBOX; do
  [[ $bits == *" $unwanted "* ]] && fail "the frame has $unwanted:$bits"
done
read -r _ wx wy _ _ < <(grep '^window ' "$work/style")
read -r _ ax ay _ _ < <(grep '^workarea ' "$work/style")
[[ -n $wx && -n $ax ]] || fail "the probe gave no rectangles"
((wx - ax == 120 && wy - ay == 10)) ||
  fail "the window's corner is at ($((wx - ax)), $((wy - ay))) of the work area, not (120, 10)"

# Under a window manager, which frames the window after what Wine makes of
# its style: openbox offers neither resizing nor maximising it, and a
# request to maximise (a double click on the title) leaves it as it is.
HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_until 20 '[[ $(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null) == *ACTION_CLOSE* ]]' ||
  fail "openbox did not take the window: $(tail -n 5 "$work/openbox.log")"
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
[[ $actions == *MAXIMIZE* || $actions == *RESIZE* ]] && fail "openbox offers to resize or maximise: $actions"
# A double click on the title asks openbox to maximise; asked directly, as
# a synthetic double click may come too fast or too slow for it.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH -eq 672 && $HEIGHT -eq 739 ]] || fail "openbox maximised the client to ${WIDTH}x${HEIGHT}"
import -window root "$shots/openbox.png"
echo "$name: under openbox: ${actions#*= }; maximising changed nothing"
close_with_escape
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null
echo "$name: PASS (a dialog frame, close box only, at (120, 10))"
