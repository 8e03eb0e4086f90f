# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A keyboard session with Orca, asserted on what Orca said.

Starts Orca, then the program; presses real keys with xdotool, each held
for a moment as a finger holds it; reads each utterance from the file the
speech module writes. The example is understood from its spoken words (the
numbers read back from Russian by this test's own small reader), solved,
typed, checked; then a wrong answer, F1, a new task, subtraction and the
reset, each answered with no Tab back to the check key, the stopwatch, the
internet key, and Esc; in a Russian session, nothing heard in English.
Every wait is for a condition, with a deadline. Run by run-orca.sh.
"""

import decimal
import os
import re
import subprocess
import sys
import time

import verdict
from keys import key, shift_tab, typed
from stopping import stop, stop_speech
from verdict import Failure, check

program, spoken_file, workdir = sys.argv[1:4]
TIMEOUT = 30.0

UNITS = {"ноль": 0, "один": 1, "одна": 1, "два": 2, "две": 2, "три": 3, "четыре": 4,
         "пять": 5, "шесть": 6, "семь": 7, "восемь": 8, "девять": 9, "десять": 10,
         "одиннадцать": 11, "двенадцать": 12, "тринадцать": 13, "четырнадцать": 14,
         "пятнадцать": 15, "шестнадцать": 16, "семнадцать": 17, "восемнадцать": 18,
         "девятнадцать": 19, "двадцать": 20, "тридцать": 30, "сорок": 40, "пятьдесят": 50,
         "шестьдесят": 60, "семьдесят": 70, "восемьдесят": 80, "девяносто": 90, "сто": 100,
         "двести": 200, "триста": 300, "четыреста": 400, "пятьсот": 500, "шестьсот": 600,
         "семьсот": 700, "восемьсот": 800, "девятьсот": 900}
PLACES = {"десят": 1, "сот": 2, "тысячн": 3}


def number(words):
    """The decimal that Russian words name, as the drill writes it."""
    whole, digits, places, fraction = 0, 0, 0, False
    for word in words:
        if word in ("целая", "целых"):
            fraction = True
        elif word in UNITS:
            if fraction:
                digits += UNITS[word]
            else:
                whole += UNITS[word]
        else:
            stem = re.sub(r"(ая|ых)$", "", word)
            check(stem in PLACES, f"{word!r} is no number word")
            places = PLACES[stem]
    if not fraction:
        return str(whole)
    return f"{whole},{digits:0{places}d}"


def value(text):
    return decimal.Decimal(text.replace(",", "."))


def drill_text(d):
    return format(d.normalize(), "f").replace(".", ",")


def lines():
    with open(spoken_file, encoding="utf-8", errors="replace") as f:
        return [line.strip() for line in f if line.strip()]


def wait_said(test, what, since, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        said = lines()
        for i in range(since, len(said)):
            match = test(said[i])
            if match:
                return i + 1, match
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting to hear {what}; "
                          f"heard since: {said[since:]}")
        time.sleep(0.05)


def wait_in_order(parts, what, since, timeout=TIMEOUT):
    """Waits for the parts to be heard one after the other, in one
    utterance or over several (Orca says each sentence apart); returns the
    count of lines up to the one with the last part, and those lines."""
    deadline = time.monotonic() + timeout
    while True:
        said = lines()
        i, found = since, 0
        first = None
        while i < len(said) and found < len(parts):
            at = 0
            while found < len(parts) and parts[found] in said[i][at:]:
                at = said[i].index(parts[found], at) + len(parts[found])
                first = i if first is None else first
                found += 1
            if found < len(parts):
                i += 1
        if found == len(parts):
            return i + 1, said[first:i + 1]
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting to hear {what}; "
                          f"heard since: {said[since:]}")
        time.sleep(0.05)


def contains(*parts):
    return lambda line: all(p in line for p in parts) and line


EXAMPLE = re.compile(r"((?:[а-яё]+ )+?)(плюс|минус) ((?:[а-яё]+ )+?)равно")
TIME = re.compile(r"(?:[а-я]+ )+минут[аы]? (?:[а-я]+ )+секунд[аы]?\.?")
ANSWER = re.compile(r"ответ ((?:[а-яё]+ ?)+)")


def example_in(line):
    match = EXAMPLE.search(line)
    if not match:
        return None
    first, sign, second = match.groups()
    a, b = number(first.split()), number(second.split())
    right = value(a) + value(b) if sign == "плюс" else value(a) - value(b)
    return a, sign, b, drill_text(right)


def answer_is(expected):
    def test(line):
        match = ANSWER.search(line)
        try:
            return match and number(match.group(1).split()) == expected
        except Failure:  # a comma just typed: "ответ двенадцать запятая"
            return False
    return test


def solve(at, example, transcript):
    a, sign, b, right = example
    typed(right)
    at, _ = wait_said(answer_is(right), f"the answer {right} after typing it", at)
    key("Return")  # the focus is on the check key
    at, line = wait_said(contains("верно"), f"'верно' for {a} {sign} {b} = {right}", at)
    transcript.append(f"{a} {sign} {b}: typed {right}, Enter: heard {line!r}")
    return at


def run():
    transcript = []
    here = os.path.dirname(os.path.abspath(__file__))
    orca = subprocess.Popen([os.path.join(here, "orca-here.py")], stdout=open(os.path.join(workdir, "orca.out"), "w"),
                            stderr=subprocess.STDOUT)
    app = None
    try:
        at, first = wait_said(lambda line: line, "Orca start speaking", 0, timeout=2 * TIMEOUT)
        transcript.append(f"Orca started: {first!r}")
        log = open(os.path.join(workdir, "program.out"), "w")
        program_from = len(lines())
        app = subprocess.Popen([program], stdout=log, stderr=subprocess.STDOUT)

        # Orca speaks the topic and the example as two sentences.
        topic, _ = wait_said(contains("Сложение дробей"), "the topic at start", at,
                             timeout=2 * TIMEOUT)
        at, example = wait_said(example_in, "the example at start", topic)
        transcript.append(f"at start: {lines()[topic - 1]!r} {lines()[at - 1]!r}")
        at = solve(at, example, transcript)

        # A wrong answer: the last character deleted, checked.
        right = example[3]
        key("BackSpace")
        shorter = right[:-1].rstrip(",") if len(right) > 1 else ""
        if shorter:
            at, _ = wait_said(answer_is(right[:-1]) if not right[:-1].endswith(",")
                              else contains("ответ", "запятая"), "the answer after Backspace", at)
        else:
            at, _ = wait_said(contains("ответ пуст"), "'ответ пуст'", at)
        key("Return")
        at, line = wait_said(contains("ошибка"), "'ошибка'", at)
        at, count = wait_said(contains("ошибки 1"), "the error counter at 1", at)
        transcript.append(f"Backspace, Enter: heard {line!r} {count!r}")

        # F1 says it all again, and costs no error.
        key("F1")
        at, heard = wait_in_order(["Сложение дробей.", "равно", "ответ", "ошибка.", "задания 1.",
                                   "ошибки 1"], "everything again after F1", at)
        transcript.append(f"F1: heard {' | '.join(heard)!r}")

        # Each new example leaves the focus on the check key: the answer is
        # typed and Enter checks it, with no Tab back. From the check key:
        # six Tabs to "задание", five to "вычитание", three to "сброс".
        for tabs, button, said in ((6, "задание", ["задание 2."]),
                                   (5, "вычитание", ["Вычитание дробей."]),
                                   (3, "сброс", ["задания 1.", "ошибки 0."])):
            for _ in range(tabs):
                key("Tab")
            at, line = wait_said(lambda line: (line.startswith(button + " ") or line == button + ".")
                                 and line, f"the focus on {button}", at)
            transcript.append(f"Tab x{tabs}: heard {line!r}")
            pressed = at
            key("space")
            first, _ = wait_in_order(said, f"{said!r} after {button}", pressed)
            at, example = wait_said(example_in, f"the example after {button}", first - 1)
            heard = lines()[first - len(said):at]
            # Debian 12's Orca says the focus's move back after the new
            # example; Debian 13's says it first, before the announcement.
            moved, focus = wait_said(contains("проверить"), f"the focus back on проверить after {button}",
                                     pressed)
            at = max(at, moved)
            check(example[1] == ("минус" if button != "задание" else "плюс"), f"the sign of {example}")
            transcript.append(f"Space: heard {' | '.join(heard)!r}, then {focus!r}")
            at = solve(at, example, transcript)

        # The stopwatch: its time on reaching it, started, quiet, stopped.
        key("Tab")
        at, line = wait_said(contains("секундомер"), "the focus on the stopwatch key", at)
        at, time_said = wait_said(lambda line: TIME.fullmatch(line) and line, "its time", at)
        check(time_said == "ноль минут ноль секунд.", f"the stopwatch's time is {time_said!r}")
        transcript.append(f"Tab: heard {line!r} {time_said!r}")
        key("space")
        at, line = wait_said(contains("секундомер запущен"), "'секундомер запущен'", at)
        transcript.append(f"Space: heard {line!r}")
        quiet_from = len(lines())
        started = time.monotonic()
        while time.monotonic() - started < 3.5:
            time.sleep(0.1)
        ticks_heard = lines()[quiet_from:]
        check(not ticks_heard, f"the running stopwatch was heard by itself: {ticks_heard}")
        key("Tab")
        at, line = wait_said(contains("интернет"), "the focus on интернет", at)
        at, line = wait_said(contains("открыть страницу программы"), "what интернет does", at - 1)
        transcript.append(f"Tab: heard {line!r}")
        shift_tab()
        at, line = wait_said(contains("секундомер"), "the focus back on the stopwatch key", at)
        at, time_said = wait_said(lambda line: TIME.fullmatch(line) and line, "its time", at)
        check(time_said != "ноль минут ноль секунд.", "the stopwatch's time stood still")
        transcript.append(f"Tab, Shift+Tab after 3.5 s: heard {line!r} {time_said!r}")
        key("space")
        at, line = wait_said(contains("секундомер остановлен"), "'секундомер остановлен'", at)
        transcript.append(f"Space: heard {line!r}")

        key("Escape")
        deadline = time.monotonic() + TIMEOUT
        while app.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        check(app.poll() is not None, "Esc did not end the program")
        check(app.returncode == 0, f"the program ended with {app.returncode}")
        transcript.append(f"Esc: the program ended with status {app.returncode}")
        # A Russian session throughout: once the program is there, no
        # English word, and no punctuation read out as a word.
        since_start = lines()[program_from:]
        # Orca's own echo of a key names some keys in English ("return",
        # "backspace", "левый shift"), and its Russian name of the radio
        # button's role is hyphenated ("радио-кнопка", read "радио дефис
        # кнопка"): Orca's words, not the program's.
        echo = re.compile(r"((левый|правый) )?(return|backspace|escape|shift|f1)", re.I)
        english = [line for line in since_start
                   if re.search(r"[A-Za-z]{2,}", line) and not echo.fullmatch(line)]
        check(not english, f"English heard in a Russian session: {english}")
        symbols = [line for line in since_start
                   if re.search(r"(?<!радио )\b(дефис|двоеточие|тире|ка)\b", line)]
        check(not symbols, f"punctuation read out as words: {symbols}")
        # Announcements are said as they are, with no role word before them.
        role_said = [line for line in since_start if line.startswith("уведомление")]
        check(not role_said, f"announcements said with their role: {role_said}")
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
        subprocess.run(["xdotool", "keyup", "Escape"], check=False)
        if app is not None and app.poll() is None:
            app.kill()
            app.wait()
        stop(orca)
        stop_speech()


if __name__ == "__main__":
    sys.exit(verdict.main("orca", "all heard", run))
