# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Real key presses on the session's X display, as a pupil's fingers make
them, for the sessions with Orca."""

import subprocess
import time


def key(name):
    """A key pressed and let go as a finger does: held for 80 ms."""
    subprocess.run(["xdotool", "keydown", name], check=True)
    time.sleep(0.08)
    subprocess.run(["xdotool", "keyup", name], check=True)
    time.sleep(0.05)


def shift_tab():
    subprocess.run(["xdotool", "keydown", "Shift_L"], check=True)
    key("Tab")
    subprocess.run(["xdotool", "keyup", "Shift_L"], check=True)


def typed(text):
    for c in text:
        key("comma" if c == "," else c)
