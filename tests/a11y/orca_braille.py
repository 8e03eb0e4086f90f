# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A keyboard session with Orca, asserted on what its braille display shows.

BRLTTY drives the display: its virtual driver ("vr") sends each change of
the display's cells, as dots, over a socket this script listens on, for a
display of 80 cells in one row; Orca writes to BRLTTY's BrlAPI server, on a
socket of this run's own, as it writes to any display. The cells are read
back as text through the Russian text table BRLTTY wrote them with
(brltty-trtxt gives the character of each of the 256 dot patterns), so the
check is on what a pupil's fingers find, not on what Orca meant to write.

The pupil finds the example on the display as it is said at the start, the
focus on the check key, the answer in digits after each typed character,
the verdict after the check and everything again with F1; then a
subtraction example with its minus, and its difference typed; the speech
stays in words.
Every wait is for a condition, with a deadline. Run by run-orca.sh --braille.
"""

import decimal
import os
import re
import socket
import subprocess
import sys
import threading
import time

import brlapi

import verdict
from keys import key, typed
from stopping import stop, stop_speech
from verdict import Failure, check

program, spoken_file, workdir = sys.argv[1:4]
TIMEOUT = 30.0
CELLS = 80
TABLE = "ru"
API_SOCKETS = "/var/lib/BrlAPI"

NUMBER = r"\d+(?:,\d+)?"
# The example as the window draws it, each number one word: "79,35 + 42,86 =".
EXAMPLE = rf"({NUMBER}) ([+_-]) ({NUMBER}) ="


def dot_patterns():
    """The character that BRLTTY's text table shows for each dot pattern,
    indexed by the pattern's bits (dot 1 the lowest, dot 8 the highest):
    the 256 Unicode braille patterns, which every table reads as their own
    dots, written out through the table."""
    patterns = "".join(chr(0x2800 + bits) for bits in range(256))
    out = subprocess.run(["brltty-trtxt", "-i", TABLE, "-o", TABLE], input=(patterns + "\n").encode(),
                         capture_output=True, check=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    text = out.stdout.decode("utf-8", errors="replace")
    check(len(text) == 257 and text.endswith("\n"),
          f"brltty-trtxt gave {len(text)} characters for 256 patterns: {out.stderr!r}")
    return text[:256]


class Display:
    """The far end of BRLTTY's virtual driver: a display of CELLS cells
    whose every new row of dots is kept as text, in order."""

    def __init__(self, path, characters):
        self.characters = characters
        self.rows = []
        self.lock = threading.Lock()
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(path)
        self.server.listen(1)
        self.connection = None

    def accept(self, timeout):
        self.server.settimeout(timeout)
        try:
            self.connection, _ = self.server.accept()
        except socket.timeout:
            raise Failure(f"BRLTTY's virtual driver did not connect in {timeout:.0f} s")
        self.connection.settimeout(None)
        self.connection.sendall(f"cells {CELLS}\n".encode())
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.connection.makefile("rb"):
            line = line.decode("utf-8", errors="replace").strip()
            if line.startswith("Braille "):
                shown = self.text(line[len("Braille "):].strip('"'))
                with self.lock:
                    self.rows.append(shown)

    def text(self, cells):
        """A row of dots as the driver writes it ("1|12| |2456"), as text."""
        shown = ""
        for cell in cells.split("|"):
            bits = 0
            for dot in cell.strip():
                bits |= 1 << (int(dot) - 1)
            shown += self.characters[bits]
        return shown.rstrip()

    def shown(self):
        with self.lock:
            return list(self.rows)


def wait_until(test, what, since, rows, timeout=TIMEOUT):
    """Waits for a row (of the display, or of speech) from `since` on that
    passes the test; returns the count up to it and the test's result."""
    deadline = time.monotonic() + timeout
    while True:
        seen = rows()
        for i in range(since, len(seen)):
            result = test(seen[i])
            if result:
                return i + 1, result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}; "
                          f"since then: {seen[since:]}")
        time.sleep(0.05)


def spoken():
    with open(spoken_file, encoding="utf-8", errors="replace") as f:
        return [line.strip() for line in f if line.strip()]


def full(pattern):
    return lambda row: re.fullmatch(pattern, row)


def api_socket():
    """A BrlAPI socket number nobody on the machine uses."""
    check(os.path.isdir(API_SOCKETS) and os.access(API_SOCKETS, os.W_OK | os.X_OK),
          f"{API_SOCKETS}, where BrlAPI servers make their sockets, is missing or not writable")
    first = 100 + os.getpid() % 800
    for number in range(first, first + 100):
        if not os.path.exists(os.path.join(API_SOCKETS, str(number))):
            return number
    raise Failure(f"no free BrlAPI socket in {API_SOCKETS}")


def start_brltty():
    """BRLTTY with the virtual display and its BrlAPI server, for Orca to
    find through BRLAPI_HOST."""
    number = api_socket()
    os.environ.update(BRLAPI_HOST=f":{number}", BRLAPI_AUTH="none")
    return subprocess.Popen(
        ["brltty", "--no-daemon", "--standard-error", "--stay-privileged",
         "--configuration-file=/dev/null", f"--preferences-file={workdir}/brltty.prefs",
         f"--writable-directory={workdir}", f"--updatable-directory={workdir}",
         f"--pid-file={workdir}/brltty.pid",
         "--braille-driver=vr", f"--braille-device=client:{workdir}/display.sock",
         "--screen-driver=no", "--speech-driver=no", f"--text-table={TABLE}",
         # Orca puts the cursor on the focus's first cell, which BRLTTY
         # draws as dots 7 and 8 over the letter: the letter alone is read
         # here (the Russian table's capitals have dot 7 of their own).
         "--override-preferences=show-screen-cursor=no",
         f"--api-parameters=host=:{number},auth=none"],
        stdout=open(os.path.join(workdir, "brltty.log"), "w"), stderr=subprocess.STDOUT)


def wait_for_brltty(brltty, display):
    try:
        display.accept(TIMEOUT)
    except Failure as failure:
        with open(os.path.join(workdir, "brltty.log"), encoding="utf-8", errors="replace") as log:
            said = log.read().splitlines()[-5:]
        raise Failure(f"{failure}; brltty said: {said}")
    # Orca looks for the server once, as it starts: the server answers first.
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            brlapi.Connection().closeConnection()
            return
        except (brlapi.ConnectionError, brlapi.OperationError) as error:
            check(brltty.poll() is None, f"brltty ended with {brltty.returncode}")
            if time.monotonic() > deadline:
                raise Failure(f"BrlAPI at {os.environ['BRLAPI_HOST']} did not answer: {error}")
            time.sleep(0.1)


def answer_of(first, sign, second):
    a = decimal.Decimal(first.replace(",", "."))
    b = decimal.Decimal(second.replace(",", "."))
    value = a + b if sign == "+" else a - b
    return format(value.normalize(), "f").replace(".", ",")


def run():
    transcript = []
    display = Display(os.path.join(workdir, "display.sock"), dot_patterns())
    here = os.path.dirname(os.path.abspath(__file__))
    brltty = orca = app = None
    try:
        brltty = start_brltty()
        wait_for_brltty(brltty, display)
        orca = subprocess.Popen([os.path.join(here, "orca-here.py")],
                                stdout=open(os.path.join(workdir, "orca.out"), "w"),
                                stderr=subprocess.STDOUT)
        at, _ = wait_until(lambda row: row.startswith("Чтение с экрана"), "Orca on the display",
                           0, display.shown, timeout=2 * TIMEOUT)
        app = subprocess.Popen([program], stdout=open(os.path.join(workdir, "program.out"), "w"),
                               stderr=subprocess.STDOUT)

        # At the start the topic and the example, in digits.
        at, example = wait_until(full(rf"Сложение дробей\. {EXAMPLE}"), "the example at start",
                                 at, display.shown, timeout=2 * TIMEOUT)
        first, sign, second = example.groups()
        shown_example = f"{first} {sign} {second} ="
        right = answer_of(first, sign, second)
        transcript.append(f"at start: {example.group(0)!r}")
        at, focus = wait_until(lambda row: row.startswith("проверить ") and row, "the check key",
                               at, display.shown)
        transcript.append(f"the focus: {focus!r}")

        # The answer as it stands after each key, digits and comma.
        for i, c in enumerate(right):
            typed(c)
            at, row = wait_until(lambda row: row == f"ответ {right[:i + 1]}" and row,
                                 f"'ответ {right[:i + 1]}' after typing {c!r}", at, display.shown)
            transcript.append(f"typed {c!r}: {row!r}")

        key("Return")
        at, row = wait_until(lambda row: row == "верно." and row, "'верно.' after Enter", at,
                             display.shown)
        transcript.append(f"Enter: {row!r}")
        key("F1")
        everything = (rf"Сложение дробей\. {re.escape(shown_example)}\. ответ {right}\. "
                      r"верно\. задания 1\. ошибки 0")
        at, row = wait_until(full(everything), "everything again after F1", at, display.shown)
        transcript.append(f"F1: {row.group(0)!r}")

        # Subtraction, five Tabs on from the check key: the new example with
        # its minus, the focus back on the check key, the difference typed.
        for _ in range(5):
            key("Tab")
        # Orca marks a radio button "& y" before its name, "&=y" once chosen.
        at, focus = wait_until(lambda row: " вычитание " in row and row, "вычитание",
                               at, display.shown)
        transcript.append(f"Tab x5: {focus!r}")
        key("space")
        at, example = wait_until(full(rf"Вычитание дробей\. {EXAMPLE}"),
                                 "the subtraction example", at, display.shown)
        check(example.group(2) == "-", f"the minus shows as {example.group(2)!r}")
        transcript.append(f"Space: {example.group(0)!r}")
        at, _ = wait_until(lambda row: row.startswith("проверить ") and row,
                           "the check key after вычитание", at, display.shown)
        difference = answer_of(*example.groups())
        typed(difference)
        at, row = wait_until(lambda row: row == f"ответ {difference}" and row,
                             f"'ответ {difference}' after typing it", at, display.shown)
        transcript.append(f"typed {difference!r}: {row!r}")

        # What is heard stays in words: the digits are for the fingers.
        said = spoken()
        answers = [line for line in said if line.startswith("ответ")]
        check(answers and not [line for line in answers if re.search(r"\d", line)],
              f"the answer heard in digits: {answers}")
        examples = [line for line in said if " плюс " in line or " минус " in line]
        check(examples and not [line for line in examples if re.search(r"\d", line)],
              f"the example heard in digits: {examples}")

        key("Escape")
        deadline = time.monotonic() + TIMEOUT
        while app.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        check(app.returncode == 0, f"the program ended with {app.poll()}")
        print("orca: what the braille display showed, one change a line:")
        for row in display.shown():
            print(f"  {row}")
        print("orca: the session:")
        for line in transcript:
            print(f"  {line}")
    except Exception:
        print("orca: the display showed:\n  " + "\n  ".join(display.shown()), file=sys.stderr)
        print("orca: heard:\n  " + "\n  ".join(spoken()), file=sys.stderr)
        raise
    finally:
        subprocess.run(["xdotool", "keyup", "Escape"], check=False)
        if app is not None and app.poll() is None:
            app.kill()
            app.wait()
        for server in (orca, brltty):
            stop(server)
        stop_speech()


if __name__ == "__main__":
    sys.exit(verdict.main("orca", "all shown", run))
