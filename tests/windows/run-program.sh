#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Windows program from its portable folder under Wine on a virtual X
# display (Wine's windows are X windows), driven like a pupil's mouse and
# read back from the screen: the window, its title and icon; an empty
# answer checked is "ошибка" and counts one error; the example read off the
# screen and answered right is "верно"; the same in subtraction; the reset;
# the stopwatch ticking; the web-page key handing its address to the shell's
# browser; Esc ending the program with status 0.
#   usage: tests/windows/run-program.sh <portable folder> <folder for screenshots> <places>
# <places> is the build's list of the keys' and buttons' middles
# (kramelit-places).
set -uo pipefail
usage="usage: run-program.sh <portable folder> <shots> <places>"
folder=${1:?$usage}
shots=${2:?$usage}
places_list=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
name=windows-program
source "$here/wine.sh"
need Xvfb xdpyinfo xdotool xprop import convert compare wine python3
read_places "$places_list"
mkdir -p "$shots"
rm -f "$shots"/*.png
# The run's screenshots go to $shots when it ends, passed or failed; the
# scratch ones of the waits and comparisons do not.
keep_shots() {
  cp "$workdir"/*.png "$shots"/ 2>/dev/null
  rm -f "$shots"/{now,before_click,changed-a,changed-b}.png
}
on_exit keep_shots
start_wine_session
# The browser that the shell's "open" reaches: Wine's winebrowser hands the
# address to the first program of this list, which here only notes it.
cat >"$workdir/browser" <<STUB
#!/bin/sh
printf '%s\n' "\$@" >>"$workdir/opened"
STUB
chmod +x "$workdir/browser"
wine_reg 'HKEY_CURRENT_USER\Software\Wine\WineBrowser' '"Browsers"="'"$workdir/browser"'"'

start_program "$folder/kramelit.exe"
check_window

# --- the session
calibrate
# An empty answer: "ошибка", one error.
click_key check
shot wrong
same_box wrong start 494 62 57 36 && fail "checking an empty answer did not count an error"
same_box wrong start 310 166 120 36 && fail "checking an empty answer wrote no verdict"
wrong_shot=wrong
answer_right wrong addition
# Subtraction: a new example with the other sign, answered right.
click_key subtraction
shot subtraction
same_box subtraction start 34 50 418 35 && fail "the topic did not change to subtraction"
answer_right subtraction subtraction
# The reset: both counters as at the start (one task, no errors).
click_key reset
shot reset
same_box reset start 494 62 57 36 || fail "the reset did not clear the error counter"
same_box reset start 494 20 57 36 || fail "the reset did not start the task counter again"
# The stopwatch: after two and a half seconds its seconds digit moved.
click_key stopwatch
shot stopwatch_started
wait_until 10 shows_change stopwatch_started 203 545 32 60 || fail "the stopwatch's seconds digit did not move"
# The web-page key: the shell opens the address with the browser.
click_key web
wait_until 20 test -s "$workdir/opened" || fail "the web-page key handed no address to the browser"
opened=$(cat "$workdir/opened")
[[ $opened == "https://example.org/" ]] || fail "the browser was given '$opened', not https://example.org/"
close_with_escape
echo "windows-program: PASS (example read and answered in both modes; shots in $shots)"
