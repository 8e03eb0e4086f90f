#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The window's names as the X server holds them, under a window manager,
# started in the C locale: the title "Крамелит" in UTF-8 in WM_NAME and
# _NET_WM_NAME, and in WM_ICON_NAME and _NET_WM_ICON_NAME, which task bars,
# pagers and the window list of a minimised window show.
#
#   run-icon-name PROGRAM openbox|icewm
set -uo pipefail
program=$1
wm=$2
name="icon name under $wm"
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb "$wm" xdotool xprop

start_xvfb 1024x800
case $wm in
  openbox) run_wm env HOME="$workdir" openbox --sm-disable ;;
  icewm) run_wm env HOME="$workdir" icewm ;;
  *) fail "no such window manager: $wm" ;;
esac

env LANG=C LC_ALL=C QT_QPA_PLATFORM=xcb "$program" >"$workdir/app.log" 2>&1 &
app=$!
track "$app"
window=$(find_window) || fail "no window titled Крамелит appeared; log: $(cat "$workdir/app.log")"

# names_right: each of the four properties holds the title in UTF-8. Qt
# writes them while it maps the window: they are read until they hold.
wrong=""
names_right() {
  local property value
  wrong=""
  for property in WM_NAME _NET_WM_NAME WM_ICON_NAME _NET_WM_ICON_NAME; do
    value=$(LANG=C.UTF-8 xprop -id "$window" "$property" 2>&1)
    [[ $value == "$property(UTF8_STRING) = \"Крамелит\"" ]] || wrong+="${wrong:+; }$value"
  done
  [[ -z $wrong ]]
}
wait_until 5 names_right || fail "$wrong"

esc_exit "$app" "$window"
status=$?
[[ $status -eq 0 ]] || fail "exit status $status; log: $(cat "$workdir/app.log")"
echo "$name: passed"
