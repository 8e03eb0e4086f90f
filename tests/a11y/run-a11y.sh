#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs screen_reader.py against the real program on its own Xvfb display and
# its own D-Bus session, whose AT-SPI bus (at-spi-bus-launcher and
# at-spi2-registryd) D-Bus starts on the first request.
set -uo pipefail
program=$1
name=a11y
source "$(dirname "$0")/../support/desktop.sh"

need Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher
# The system's Python, which has pyatspi, whatever python3 comes first in PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed ($need_hint)"

start_xvfb 1024x800
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ACCESSIBILITY
# A home and runtime folder of this run's own: the bus launcher and Qt write
# there, and nothing of the user's desktop takes part.
export HOME="$workdir/home" XDG_RUNTIME_DIR="$workdir/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- "$python" -B "$(dirname "$0")/screen_reader.py" "$program"
