#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Starts kramelit on its own Xvfb display, clicks the check key and the
# stopwatch key, reads the screen, presses Esc and expects a clean exit.
set -uo pipefail
program=$1
shots=$2
desktop_file=$3
places_tool=$4
mkdir -p "$shots"
name=e2e
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb xdotool xprop import compare
load_places "$places_tool"

start_xvfb 1024x800
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

# An empty PATH: no xdg-open and no browser, as on many school machines,
# so the internet key meets a desktop that cannot open the page.
env PATH=/var/empty "$program" >"$workdir/app.log" 2>&1 &
app_pid=$!
track "$app_pid"

window=$(find_window) || fail "no window titled Крамелит appeared; log: $(cat "$workdir/app.log")"

# The client area's origin on the screen (no window manager: no frame).
client_area "$window"
[[ $client_w -eq 672 && $client_h -eq 739 ]] || fail "client size is ${client_w}x${client_h}, not 672x739"
[[ $origin_x -eq 120 && $origin_y -eq 10 ]] || fail "window at ($origin_x,$origin_y), not (120,10)"

# The screenshots are the run's own until it ends: a second run of this test
# at the same time (two checkouts' suites, a loop beside a suite) writes to
# the same shots folder, and its pictures must not stand in for these.
failed_shots=$shots/e2e-failed

# A desktop ties the window to its launcher by WM_CLASS: its class (the
# second word) is what the desktop file's StartupWMClass names.
wm_class=$(xprop -id "$window" WM_CLASS 2>/dev/null)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[[ -n $startup_class ]] || fail "$desktop_file has no StartupWMClass"
[[ $wm_class =~ ^WM_CLASS\(STRING\)\ =\ \"[^\"]*\",\ \"([^\"]*)\"$ ]] ||
  fail "the window's WM_CLASS reads: $wm_class"
[[ ${BASH_REMATCH[1]} == "$startup_class" ]] ||
  fail "the window's WM_CLASS class is ${BASH_REMATCH[1]}, the desktop file's StartupWMClass $startup_class"

# The icon the window hands the desktop: the theme's drawing at each size a
# title bar, a task bar or a window switcher asks for.
"$(dirname "$0")/check-icon.py" "$window" "$(dirname "$0")/../../assets" 16 32 48 64 128 ||
  fail "the window's icon, read back from the X server, is not the program's"

# The first frame is on the screen once the stopwatch's green face is.
painted() { [[ $(pixel start 350 572) == "srgb(0,128,0)" ]]; }
shot_until start painted || fail "the window was not painted: $(pixel start 350 572) where the stopwatch's face is"
# The window alone, as the README shows it.
convert "$workdir/start.png" -crop "672x739+$origin_x+$origin_y" +repage "$shots/window.png"
# The board's outer corner shows the window's light green.
corner=$(pixel start 20 20)
[[ "$corner" == "srgb(167,241,158)" ]] || fail "board corner is $corner, not the window's green"

# Checking an empty answer writes "ошибка" right of the frame's lower edge.
click_place check
verdict=0 errors=0
checked() {
  verdict=$(changed start checked 310 166 120 36)
  errors=$(changed start checked 494 62 57 36)
  ((verdict > 300 && errors > 100))
}
shot_until checked checked
[[ $verdict -gt 300 ]] || fail "the check key changed $verdict pixels of the verdict, expected the word"
[[ $errors -gt 100 ]] || fail "the error counter did not change ($errors pixels)"

# The stopwatch runs: its seconds digit moves.
click_place stopwatch
seconds=0
ticked() {
  seconds=$(changed checked stopwatch 203 545 32 60)
  ((seconds > 20))
}
shot_until stopwatch ticked || fail "the stopwatch's seconds digit did not change ($seconds pixels)"

# With no browser, the internet key leaves everything as it was: no
# message, no second window, the program still running.
windows_before=$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)
shot before_internet
click_place web
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the internet key ended the program"
windows_after=$(xdotool search --onlyvisible --name '.' 2>/dev/null | wc -l)
[[ $windows_after -eq $windows_before ]] || fail "the internet key opened a window"
shot after_internet
board=$(changed before_internet after_internet 20 20 445 500)
[[ $board == 0 ]] || fail "the internet key changed $board pixels of the board"
# Nor does the toolkit tell the terminal that it found no browser.
if grep -i 'browser' "$workdir/app.log" >&2; then fail "a missing browser was reported on the terminal"; fi

# Esc ends the program with status 0, also while the stopwatch runs.
xdotool windowfocus --sync "$window"; xdotool key Escape
if ! wait_until 5 gone "$app_pid"; then stuck_report "$app_pid" "$window"; fail "Esc did not close the window"; fi
wait "$app_pid"
status=$?
[[ $status -eq 0 ]] || fail "exit status $status; log: $(cat "$workdir/app.log")"
for picture in start checked stopwatch before_internet after_internet; do cp "$workdir/$picture.png" "$shots/"; done
echo "e2e: passed (verdict $verdict px, errors $errors px, seconds $seconds px; shots in $shots)"
