# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A keyboard session with Orca on the page in Debian's Chromium, asserted
on what Orca said.

Starts Orca, serves the built page on a loopback port and opens it in
Chromium with its accessibility on; presses real keys with xdotool into
Chromium's window and reads each utterance from the file the speech module
writes, as the desktop's session does (orca_session.py, whose reader of
Russian numbers and whose waits this one shares). At load the example is
heard once and nothing is read out by itself past it; then the example is
solved from the keyboard and checked, refused keys and Backspace on an
empty answer say the answer again, a wrong answer, the stopwatch key tells
its time on the focus and the digits still type there, F1, and the task key
with the focus back on the check key. In a Russian session, nothing heard in
English and no heading key taken by Orca. Run by run-orca.sh --page.
"""

import os
import re
import subprocess
import sys
import time

import verdict
from verdict import Failure, check
from stopping import stop, stop_speech

# The desktop's session reads the same three arguments: the program (here
# the page's folder), the speech file and the run's folder.
import orca_session as spoken
from orca_session import TIMEOUT, contains, example_in, answer_is, key, shift_tab, typed, wait_in_order, \
    wait_said

webdir, spoken_file, workdir = sys.argv[1:4]
here = os.path.dirname(os.path.abspath(__file__))
source = os.path.dirname(os.path.dirname(here))
lines = spoken.lines


def serve():
    """The page's folder on 127.0.0.1 at a port the system picks."""
    server = subprocess.Popen(["node", os.path.join(source, "web", "serve.js"), webdir, "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        line = server.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:\d+/", line)
        if match:
            return server, match.group(0)
        if not line and server.poll() is not None:
            break
    server.kill()
    raise Failure("web/serve.js did not say where it listens")


def chromium(url):
    """Debian's Chromium as a pupil starts it, with a profile of this run's
    own; root (as in CI) needs it without its sandbox."""
    args = ["chromium", "--force-renderer-accessibility", "--no-first-run",
            "--no-default-browser-check", "--password-store=basic", "--disable-sync",
            "--disable-background-networking", "--disable-component-update",
            "--disable-features=Translate", "--lang=ru", "--disable-gpu",
            f"--user-data-dir={os.path.join(workdir, 'chromium')}",
            "--window-position=0,0", "--window-size=1000,790"]
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    return subprocess.Popen(args + [url], stdout=open(os.path.join(workdir, "chromium.out"), "w"),
                            stderr=subprocess.STDOUT)


def quiet(since, seconds, timeout=2 * TIMEOUT):
    """Waits until nothing more has been said for SECONDS; the count of
    lines then."""
    deadline = time.monotonic() + timeout
    count, still = len(lines()), time.monotonic()
    while time.monotonic() - still < seconds:
        if time.monotonic() > deadline:
            raise Failure(f"Orca did not stop speaking in {timeout:.0f} s: {lines()[since:]}")
        time.sleep(0.1)
        now = len(lines())
        if now != count:
            count, still = now, time.monotonic()
    return count


def said_again(words, what, at):
    """Waits for WORDS said as the whole of one utterance."""
    return wait_said(lambda line: line.rstrip(".") == words and line, what, at)[0]


def solve(at, example, transcript):
    a, sign, b, right = example
    typed(right)
    at, _ = wait_said(answer_is(right), f"the answer {right} after typing it", at)
    key("Return")
    at, line = wait_said(contains("верно"), f"'верно' for {a} {sign} {b} = {right}", at)
    transcript.append(f"{a} {sign} {b}: typed {right}, Enter: heard {line!r}")
    return at


def run():
    transcript = []
    orca = subprocess.Popen([os.path.join(here, "orca-here.py")],
                            stdout=open(os.path.join(workdir, "orca.out"), "w"), stderr=subprocess.STDOUT)
    server = browser = None
    try:
        at, first = wait_said(lambda line: line, "Orca start speaking", 0, timeout=2 * TIMEOUT)
        transcript.append(f"Orca started: {first!r}")
        server, url = serve()
        page_from = len(lines())
        browser = chromium(url)

        # At load: the topic and the example, once, and no more read out by
        # itself (no reading of the whole page down to its last button).
        topic, _ = wait_said(contains("Сложение дробей"), "the topic at load", page_from,
                             timeout=3 * TIMEOUT)
        at, example = wait_said(example_in, "the example at load", topic)
        loaded = quiet(page_from, 3.0)
        at_load = lines()[page_from:loaded]
        transcript.append(f"at load: {' | '.join(at_load)!r}")
        examples = [line for line in at_load if example_in(line)]
        check(len(examples) == 1, f"the example was heard {len(examples)} times at load: {at_load}")
        read_on = [line for line in at_load if re.search(r"\b(интернет|сброс|задание|выход)\b", line)]
        check(not read_on, f"the page was read out past the example at load: {read_on}")
        at = solve(loaded, example, transcript)

        # What the drill refuses says the answer again: Backspace on an
        # empty answer, a digit after a lone 0.
        for _ in example[3]:
            key("BackSpace")
        at = said_again("ответ пуст", "'ответ пуст' after deleting the answer", at)
        key("BackSpace")
        at = said_again("ответ пуст", "'ответ пуст' again after Backspace on an empty answer", at)
        transcript.append("Backspace on an empty answer: heard 'ответ пуст' again")
        key("0")
        at = said_again("ответ ноль", "'ответ ноль'", at)
        key("0")
        at = said_again("ответ ноль", "'ответ ноль' again after a refused 0", at)
        transcript.append("0, then a refused 0: heard 'ответ ноль' twice")

        # A wrong answer: the lone 0 checked.
        check(example[3] != "0", f"the first example {example} is answered with 0")
        key("Return")
        at, line = wait_said(contains("ошибка"), "'ошибка'", at)
        at, count = wait_said(contains("ошибки 1"), "the error counter at 1", at - 1)
        transcript.append(f"Enter: heard {line!r} {count!r}")

        # The stopwatch key tells its time as the focus reaches it, and the
        # digits type from there too (the focus mode stays in the device).
        key("Tab")
        at, line = wait_said(contains("секундомер"), "the focus on the stopwatch key", at)
        at, time_said = wait_said(lambda line: spoken.TIME.fullmatch(line) and line, "its time", at - 1)
        check(time_said == "ноль минут ноль секунд.", f"the stopwatch's time is {time_said!r}")
        transcript.append(f"Tab: heard {line!r} {time_said!r}")
        key("BackSpace")
        at = said_again("ответ пуст", "'ответ пуст' from the stopwatch key", at)
        key("2")
        at, _ = wait_said(answer_is("2"), "'ответ два' typed on the stopwatch key", at)
        transcript.append("Backspace, 2 on the stopwatch key: heard 'ответ пуст', 'ответ два'")
        key("space")
        at, line = wait_said(contains("секундомер запущен"), "'секундомер запущен'", at)
        time.sleep(2.5)
        key("Tab")
        at, _ = wait_said(contains("интернет"), "the focus on интернет", at)
        shift_tab()
        at, line = wait_said(contains("секундомер"), "the focus back on the stopwatch key", at)
        at, time_said = wait_said(lambda line: spoken.TIME.fullmatch(line) and line, "its time", at - 1)
        check(time_said != "ноль минут ноль секунд.", "the stopwatch's time stood still")
        transcript.append(f"Space, 2.5 s, Tab, Shift+Tab: heard {line!r} {time_said!r}")
        focused = at
        key("space")
        at, line = wait_said(contains("секундомер остановлен"), "'секундомер остановлен'", at)
        # The time once, as the focus came: the running clock on the
        # focused key sent nothing more.
        times = [line for line in lines()[focused - 1:at] if spoken.TIME.fullmatch(line)]
        check(len(times) == 1, f"the focused stopwatch key told its time {len(times)} times: {times}")

        # F1 says it all again.
        key("F1")
        at, heard = wait_in_order(["Сложение дробей.", "равно", "ответ два", "задания 1.", "ошибки 1"], "everything again after F1", at)
        transcript.append(f"F1: heard {' | '.join(heard)!r}")

        # The task key: from the stopwatch key past интернет, сброс and the
        # two modes; the new example, then the focus on the check key, where
        # the answer is typed and Enter checks it.
        for _ in range(5):
            key("Tab")
        at, line = wait_said(lambda line: (line.startswith("задание ") or line == "задание.") and line,
                             "the focus on задание", at)
        # Orca says the focus as it moves, then the news of the live region.
        key("space")
        pressed = at
        first, _ = wait_said(contains("задание 2."), "'задание 2.' after задание", pressed)
        heard, example = wait_said(example_in, "the example after задание", first - 1)
        moved, _ = wait_said(contains("проверить"), "the focus back on проверить", pressed)
        at = max(heard, moved)
        transcript.append(f"Tab x5, Space: heard {' | '.join(lines()[pressed:at])!r}")
        at = solve(at, example, transcript)

        # A Russian session throughout, from the page's first word: no
        # English word, no punctuation read out as a word, and no key taken
        # by Orca's browse mode ("Нет больше заголовков уровня 2.").
        since_load = lines()[page_from:]
        # Orca's own echo of a key names some keys in English ("return",
        # "backspace"), and its Russian name of the radio button's role is
        # hyphenated ("радио-кнопка"): Orca's words, not the page's. The
        # window's title names the browser, with a dash.
        echo = re.compile(r"((левый|правый) )?(return|backspace|escape|shift|f1)", re.I)
        own = [line for line in since_load if "Chromium" not in line and not echo.fullmatch(line)]
        english = [line for line in own if re.search(r"[A-Za-z]{2,}", line)]
        check(not english, f"English heard in a Russian session: {english}")
        symbols = [line for line in own if re.search(r"(?<!радио )\b(дефис|двоеточие|тире|ка)\b", line)]
        check(not symbols, f"punctuation read out as words: {symbols}")
        browse = [line for line in since_load if "заголов" in line]
        check(not browse, f"a key went to Orca's browse mode: {browse}")
        print("orca: what Orca said, one utterance a line:")
        for line in lines():
            print(f"  {line}")
        print("orca: the session:")
        for line in transcript:
            print(f"  {line}")
    except Exception:
        print("orca: heard:\n  " + "\n  ".join(lines()), file=sys.stderr)
        raise
    finally:
        for process in (browser, server, orca):
            stop(process)
        stop_speech()


if __name__ == "__main__":
    sys.exit(verdict.main("orca", "all heard on the page", run))
