#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What a screen reader on Windows hears from the program under Wine: the
# notifications raised through UI Automation, written down by a stand-in
# for UIAutomationCore.dll (uia_recorder.cpp) put in the prefix's system
# folder. A pupil's mouse session: the first example at the start; a key
# typed while no client listens says nothing; the answer read back after
# each key, as an echo that the next one supersedes; an empty answer
# checked is "ошибка" with the errors counted and a right one "верно", each
# said at once; a new example. Every notification is raised on the window
# titled Крамелит.
#   usage: tests/windows/run-announce.sh <portable folder> <recorder dll> <places>
set -uo pipefail
usage="usage: run-announce.sh <portable folder> <recorder dll> <places>"
folder=${1:?$usage}
recorder=${2:?$usage}
places_list=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
name=windows-announce
source "$here/wine.sh"
need Xvfb xdpyinfo xdotool xprop import convert compare wine python3
read_places "$places_list"
[[ -f $recorder ]] || fail "no recorder library at $recorder"
start_wine_session
# The program takes UIAutomationCore.dll from the system folder alone; the
# stand-in is put there, and Wine told to load it instead of its own.
cp "$recorder" "$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll" ||
  fail "could not put the recorder into the prefix"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n"
log=$workdir/uia.log
export UIA_RECORDER_LOG="Z:${log//\//\\}"

# heard: the number of notifications written down so far.
heard() { if [[ -f $log ]]; then wc -l <"$log"; else echo 0; fi; }
# hears_more N: whether more than N have been written down.
hears_more() { (($(heard) > $1)); }
# click_heard KEY: clicks the key and waits for its notification.
click_heard() {
  local before
  before=$(heard)
  click_key "$1"
  wait_until 10 hears_more "$before" || fail "a click on $1 raised no notification"
}

start_program "$folder/kramelit.exe"
check_window
wait_until 15 hears_more 0 || fail "the first example was not announced"

# While no client listens, a key says nothing; the one after it, heard
# again, is the only echo. The screen shows the key before its
# notification would be raised.
: >"$log.deaf"
before=$(heard)
click_key 1
sleep 1
rm -f "$log.deaf"
(($(heard) == before)) || fail "a notification was raised while no client listened"
click_heard delete

calibrate
click_heard check
wrong_shot=wrong
shot wrong
# Its line "…: the example reads A + B = ANSWER" names the answer typed.
answer_right wrong addition >"$workdir/right.txt"
cat "$workdir/right.txt"
answer=$(sed -n 's/.* = //p' "$workdir/right.txt")
[[ -n $answer ]] || fail "no answer was typed"
wait_until 10 grep -q 'верно$' "$log" || fail "the right answer's verdict was not announced"
click_heard task
close_with_escape

echo "$name: the notifications raised:"
cat "$log"
python3 "$here/announced.py" "$log" "$answer" || fail "the notifications are not the session's"
echo "$name: PASS"
