#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Debian's Orca, started as /usr/bin/orca starts it, but beside others.

Orca refuses to start while any other process of the same user is called
orca, anywhere on the machine (pgrep -u <uid> -x orca), although each one
reads only its own D-Bus session and display. Tests of several checkouts
and CI jobs share one machine and one user, each with its own session and
display, so that check alone is lifted; everything else is Orca's own.
"""

import runpy
import sys

launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
launcher["main"].__globals__["otherOrcas"] = lambda: []
sys.argv[0] = "orca"
sys.exit(launcher["main"]())
