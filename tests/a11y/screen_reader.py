# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Works the real program as a blind pupil's screen reader does, over AT-SPI.

Walks the window's accessible tree and checks the reading order and the
names; solves the example read from the tree by pressing keys through their
Action interface and listens for the verdict being announced; does the same
with a wrong answer and with subtraction; and checks that the stopwatch does
not send a name change every second while nobody reads it.

Every wait is for a condition, with a generous deadline, so that a loaded
machine is slow but not wrong. Run by run-a11y.sh inside its own D-Bus session.
"""

import decimal
import re
import subprocess
import sys
import tempfile
import time

from gi.repository import GLib
import pyatspi

import verdict
from verdict import Failure, check

LABEL = pyatspi.ROLE_LABEL
BUTTON = pyatspi.ROLE_PUSH_BUTTON
RADIO = pyatspi.ROLE_RADIO_BUTTON
NOTIFICATION = pyatspi.ROLE_NOTIFICATION
NAME_CHANGED = "object:property-change:accessible-name"
SHOWING = "object:state-changed:showing"
# Qt 6.8 hands announcements to the bridge as they are; Qt 6.4 shows a
# notification, whose name is what it says.
ANNOUNCEMENT = "object:announcement"
NUMBER = r"\d+(?:,\d+)?"
# The example's digits, as its text shows them (its name is in words).
EXAMPLE = re.compile(rf"({NUMBER}) ([+_]) ({NUMBER}) = ")
WORDS = re.compile(r"[а-яё ]+ (плюс|минус) [а-яё ]+ равно")
TIMEOUT = 30.0

context = GLib.MainContext.default()
events = []


def pump():
    while context.iteration(False):
        pass


def wait_for(condition, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.01)


def pump_for(seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        time.sleep(0.01)


def on_event(event):
    record = {"type": event.type, "detail1": event.detail1, "source": event.source}
    # An announcement is read as it arrives; nothing else is read here, so
    # that listening does not count as asking (see the stopwatch below).
    if event.type == SHOWING and event.detail1 == 1 or event.type == ANNOUNCEMENT:
        try:
            record["role"] = event.source.getRole()
            record["name"] = event.source.name if event.type == SHOWING else event.any_data
        except Exception as error:  # the object may be gone already
            record["role"], record["name"] = None, repr(error)
    events.append(record)


def announcements(since):
    return [e["name"] for e in events[since:]
            if (e["type"] == SHOWING and e["detail1"] == 1 or e["type"] == ANNOUNCEMENT)
            and e["role"] == NOTIFICATION]


def name_changes(source, since=0):
    return sum(1 for e in events[since:] if e["type"] == NAME_CHANGED and e["source"] == source)


def expected_answer(example):
    """The answer as the drill writes it: a comma, no trailing zeros."""
    match = EXAMPLE.fullmatch(example)
    check(match, f"the example reads {example!r}")
    first, sign, second = match.groups()
    a = decimal.Decimal(first.replace(",", "."))
    b = decimal.Decimal(second.replace(",", "."))
    value = a + b if sign == "+" else a - b
    text = format(value.normalize(), "f")
    return text.replace(".", ",")


class Window:
    def __init__(self, accessible):
        self.accessible = accessible

    def children(self):
        return [self.accessible.getChildAtIndex(i) for i in range(self.accessible.childCount)]

    def child(self, index):
        return self.accessible.getChildAtIndex(index)

    def key(self, name):
        for child in self.children():
            if child.getRole() in (BUTTON, RADIO) and child.name == name:
                return child
        raise Failure(f"no key named {name!r}")

    def press(self, name):
        action = self.key(name).queryAction()
        check(action.nActions == 1, f"{name!r} has {action.nActions} actions")
        action.doAction(0)

    def type(self, text):
        for character in text:
            self.press("запятая" if character == "," else f"цифра {character}")

    def dump(self, title):
        print(f"--- {title}")
        print(f"window {self.accessible.name!r}, {self.accessible.childCount} children")
        for i, child in enumerate(self.children()):
            states = child.getState()
            shown = "" if states.contains(pyatspi.STATE_SHOWING) else " (not showing)"
            description = child.description
            extra = f" — {description}" if description else ""
            print(f"{i:2} {child.getRoleName():13} {child.name!r}{extra}{shown}")
        sys.stdout.flush()


def check_reading_order(window, tasks, errors):
    # The fixed objects as a pupil reads them; the example is matched.
    expected = [(LABEL, "Сложение дробей"), (LABEL, WORDS), (LABEL, "ответ пуст"), (LABEL, "")]
    expected += [(BUTTON, f"цифра {d}") for d in "5678901234"]
    expected += [(BUTTON, "запятая"), (BUTTON, "стереть"), (BUTTON, "проверить")]
    expected += [(LABEL, "секундомер ноль минут ноль секунд"), (BUTTON, "секундомер"),
                 (BUTTON, "интернет")]
    expected += [(LABEL, f"задания {tasks}"), (LABEL, f"ошибки {errors}")]
    expected += [(BUTTON, "сброс"), (RADIO, "сложение"), (RADIO, "вычитание")]
    expected += [(BUTTON, n) for n in ("задание", "выход")]
    children = window.children()
    seen = [(c.getRole(), c.name) for c in children]
    check(len(seen) >= len(expected), f"{len(seen)} children, {len(expected)} expected: {seen}")
    for i, (role, name) in enumerate(expected):
        got_role, got_name = seen[i]
        matches = name.fullmatch(got_name) if isinstance(name, re.Pattern) else got_name == name
        check(got_role == role and matches, f"child {i} is {seen[i]}, expected {(role, name)}")
    for child in children[:len(expected)]:
        check(":" not in child.name, f"a colon in the name {child.name!r}")
        if child.getRole() in (BUTTON, RADIO):
            check(child.description, f"{child.name!r} says nothing of what it does")
    check(window.key("цифра 5").description == "набрать цифру пять",
          "the description of the key 5")
    check(window.key("проверить").description == "проверить ответ", "the check key's description")


def find_window(program_pid):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.get_process_id() != program_pid:
                continue
            for j in range(app.childCount):
                window = app.getChildAtIndex(j)
                if window is not None and window.name == "Крамелит" and window.childCount:
                    return window
        return None
    return Window(wait_for(look, "the window Крамелит on the AT-SPI bus", timeout=2 * TIMEOUT))


def wait_until_events_flow(window):
    """The program hears of our listener a moment after we register it."""
    answer = window.child(2)
    for _ in range(40):
        since = len(events)
        window.press("цифра 1")
        try:
            wait_for(lambda: name_changes(answer, since), "a name change", timeout=1.5)
            flowing = True
        except Failure:
            flowing = False
        window.press("стереть")
        if flowing:
            wait_for(lambda: answer.name == "ответ пуст", "the answer to be empty again")
            return
    raise Failure("no event from the program reached the listener")


def shown(obj):
    text = obj.queryText()
    return text.getText(0, text.characterCount)


def solve(window, since_what):
    example = shown(window.child(1))
    answer = expected_answer(example)
    window.type(answer)
    wait_for(lambda: shown(window.child(2)) == answer, f"the answer {answer}")
    wait_for(lambda: window.child(2).name.startswith("ответ ") and
             window.child(2).name != "ответ пуст", "the answer's name")
    since = len(events)
    window.press("проверить")
    said = wait_for(lambda: announcements(since), f"an announcement after {since_what}")
    check(said == ["верно"], f"after the right answer {answer} to {example} heard {said}")
    check(window.child(3).name == "верно", f"the verdict reads {window.child(3).name!r}")
    print(f"{example} {answer}: heard {said}")


def run(program):
    # Listening first starts the AT-SPI bus and its registry, so that the
    # program finds them ready and learns of the listener as it starts.
    pyatspi.Registry.registerEventListener(on_event, NAME_CHANGED, SHOWING, ANNOUNCEMENT)
    log = tempfile.TemporaryFile()
    app = subprocess.Popen([program], stdout=log, stderr=log)
    try:
        window = find_window(app.pid)
        window.dump("at start-up")
        check_reading_order(window, tasks=1, errors=0)
        wait_until_events_flow(window)

        solve(window, "a right answer")

        # A new example is announced, and its four labels make one event.
        example = window.child(1)
        since = len(events)
        window.press("задание")
        said = wait_for(lambda: announcements(since), "the new example to be announced")
        wait_for(lambda: name_changes(example, since), "the example's name change")
        pump_for(0.5)
        check(name_changes(example, since) == 1,
              f"{name_changes(example, since)} name changes for one new example")
        check(said == [f"задание 2. {example.name}"], f"heard {said} for the example {example.name!r}")
        check(window.child(20).name == "задания 2", f"task counter {window.child(20).name!r}")

        # A wrong answer, checked twice: each check is heard.
        right = expected_answer(shown(example))
        wrong = "2" if right == "1" else "1"
        window.type(wrong)
        errors = window.child(21)
        for count in (1, 2):
            pump_for(0.3)
            since = len(events)
            window.press("проверить")
            said = wait_for(lambda: announcements(since), f"verdict number {count + 1}")
            check(said == [f"ошибка. ошибки {count}"], f"after the wrong answer {wrong} heard {said}")
            wait_for(lambda: errors.name == f"ошибки {count}", f"the error counter at {count}")
            wait_for(lambda: name_changes(errors, since), "the error counter's name change")
            if count == 1:
                window.dump("after a checked wrong answer")

        # Subtraction: the sign is heard as минус, and its answers are right too.
        since = len(events)
        window.press("вычитание")
        said = wait_for(lambda: announcements(since), "the subtraction example")
        check(len(said) == 1 and said[0].startswith("Вычитание дробей. ") and " минус " in said[0],
              f"after вычитание heard {said}")
        check(" минус " in window.child(1).name, f"the example reads {window.child(1).name!r}")
        check(window.child(0).name == "Вычитание дробей", "the topic")
        print(f"subtraction: heard {said}")
        solve(window, "a right difference")

        # The stopwatch tells a listener once after each reading, not each second.
        stopwatch = window.child(17)
        check(stopwatch.name == "секундомер ноль минут ноль секунд",
              f"the stopwatch reads {stopwatch.name!r}")
        since = len(events)
        window.press("секундомер")
        wait_for(lambda: name_changes(stopwatch, since), "the first tick after a reading")
        quiet = name_changes(stopwatch, since)
        pump_for(3.5)
        check(name_changes(stopwatch, since) == quiet,
              f"{name_changes(stopwatch, since) - quiet} name changes while nobody read")
        time_read = stopwatch.name
        check(re.fullmatch(r"секундомер ноль минут [а-я ]+ секунд[аы]?", time_read),
              f"the stopwatch read {time_read!r}")
        wait_for(lambda: name_changes(stopwatch, since) == quiet + 1, "the tick after a reading")
        pump_for(2.5)
        check(name_changes(stopwatch, since) == quiet + 1, "more than one change for one reading")
        window.press("секундомер")
        print(f"stopwatch: {quiet} + 1 name changes in about 7 s of running, read as {time_read!r}")

        window.press("выход")
        code = wait_for(lambda: app.poll() is not None, "the program to end") and app.returncode
        check(code == 0, f"the program ended with {code}")
    except Exception:
        log.seek(0)
        sys.stderr.write("program's output:\n" + log.read().decode(errors="replace"))
        raise
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


if __name__ == "__main__":
    sys.exit(verdict.main("a11y", "all heard as read", run, sys.argv[1]))
