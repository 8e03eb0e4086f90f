# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the spoken-session scripts share: a check that fails the session
with one line, and the main that turns the session into an exit status."""

import sys


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def main(name, heard, session, *args):
    """Runs session(*args): prints "NAME: FAIL: why" on stderr and returns 1
    when a check failed, else prints "NAME: HEARD" and returns 0. Any other
    exception is the script's own fault and goes up with its traceback."""
    try:
        session(*args)
    except Failure as failure:
        print(f"{name}: FAIL: {failure}", file=sys.stderr)
        return 1
    print(f"{name}: {heard}")
    return 0
