#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Started with no HOME, no session bus and no runtime dir, as from a bare
# terminal or a cron-like launcher: the program must not have D-Bus start a
# session bus of its own (which the accessibility bridge would wait seconds
# for). With a real session bus, it still joins it.
set -uo pipefail
program=$1
name=nobus
source "$(dirname "$0")/../support/desktop.sh"
need Xvfb xdotool xprop xwininfo dbus-run-session dbus-send

start_xvfb 1024x800

# A bus that D-Bus starts for a client without one announces itself on the
# X display: a window of dbus-launch's that carries the daemon's pid.
autolaunched_bus() {
  local child
  for child in $(xwininfo -root -children | awk '/^ +0x/{print $1}'); do
    xprop -id "$child" _DBUS_SESSION_BUS_PID 2>/dev/null | awk '/= /{print $3}'
  done
}

start=$(date +%s%N)
env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb "$program" >"$workdir/app.log" 2>&1 &
app=$!
track "$app"
window=$(find_window) || fail "no window appeared; log: $(cat "$workdir/app.log")"
shown=$(date +%s%N)
sleep 0.5
bus=$(autolaunched_bus)
if [[ -n $bus ]]; then
  track $bus
  fail "the program had D-Bus start a session bus (pid $bus)"
fi
ms=$(((shown - start) / 1000000))
# Generous: an autolaunch with the accessibility bus behind it took 3.5 s.
[[ $ms -lt 2000 ]] || fail "the window took $ms ms to show"
xdotool key --window "$window" Escape 2>/dev/null
wait_exit "$app" "$window" || fail "exit status $?"

# With a session bus, the program is on it (the accessibility bridge's
# connection), and it started no other.
cat >"$workdir/on-bus" <<'INNER'
#!/usr/bin/env bash
"$1" >"$2/app2.log" 2>&1 &
app=$!
deadline=$((SECONDS + 10))
until xdotool search --onlyvisible --name '^Крамелит$' >/dev/null 2>&1 || ((SECONDS >= deadline)); do
  sleep 0.1
done
sleep 0.5
on_bus=no
for peer in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
                org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
  pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
          org.freedesktop.DBus.GetConnectionUnixProcessID string:"$peer" 2>/dev/null |
        awk '/uint32/{print $2}')
  [[ $pid == "$app" ]] && on_bus=yes
done
kill "$app"
wait "$app" 2>/dev/null
echo "$on_bus"
INNER
chmod +x "$workdir/on-bus"
on_bus=$(env -u DBUS_SESSION_BUS_ADDRESS HOME="$workdir" QT_QPA_PLATFORM=xcb \
  dbus-run-session -- "$workdir/on-bus" "$program" "$workdir" 2>"$workdir/bus.log")
[[ $on_bus == yes ]] || fail "with a session bus the program did not join it ($on_bus; $(cat "$workdir/bus.log"))"
echo "nobus: passed (window shown after $ms ms with no bus, none started; on the bus when there is one)"
