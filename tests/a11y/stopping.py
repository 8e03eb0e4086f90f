# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The end of a session with Orca: what it started goes with it, so the next
session on the machine starts from nothing."""

import os
import signal
import subprocess


def stop(process):
    """Asks a process to end, and ends it after 10 s if it has not."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def stop_speech():
    """The speech server that Orca started for this session."""
    pidfile = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid",
                           "speech-dispatcher.pid")
    try:
        os.kill(int(open(pidfile).read().strip()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
