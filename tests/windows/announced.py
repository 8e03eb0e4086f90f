#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks the notifications that run-announce.sh's session raised, as the
# recorder wrote them down, against what that session did, in order:
#   usage: announced.py <log> <answer typed>
# Each line is "<kind> <processing> <activity> <window title>\t<text>".
# An answer read back is an echo (kind Other, processing MostRecent); a
# verdict or an example is an outcome (ActionCompleted, ImportantMostRecent).
import re
import sys

ECHO = ("4", "3", "echo")  # NotificationKind_Other, NotificationProcessing_MostRecent
OUTCOME = ("2", "1", "outcome")  # NotificationKind_ActionCompleted, _ImportantMostRecent
EXAMPLE = re.compile(r"^[а-яё ]+ (плюс|минус) [а-яё ]+ равно$")

# What the calibration types and deletes (wine.sh): 1 2 3 4 5, five deletes,
# 6 7 8 9 0, four deletes, the comma, two deletes.
CALIBRATION = [
    "ответ один", "ответ двенадцать", "ответ сто двадцать три",
    "ответ одна тысяча двести тридцать четыре", "ответ двенадцать тысяч триста сорок пять",
    "ответ одна тысяча двести тридцать четыре", "ответ сто двадцать три",
    "ответ двенадцать", "ответ один", "ответ пуст",
    "ответ шесть", "ответ шестьдесят семь", "ответ шестьсот семьдесят восемь",
    "ответ шесть тысяч семьсот восемьдесят девять",
    "ответ шестьдесят семь тысяч восемьсот девяносто",
    "ответ шесть тысяч семьсот восемьдесят девять", "ответ шестьсот семьдесят восемь",
    "ответ шестьдесят семь", "ответ шесть", "ответ шесть запятая", "ответ шесть",
    "ответ пуст",
]


def main():
    log, answer = sys.argv[1], sys.argv[2]
    heard = []
    for number, line in enumerate(open(log, encoding="utf-8").read().splitlines(), 1):
        head, _, text = line.partition("\t")
        fields = head.split(" ", 3)
        if len(fields) != 4:
            sys.exit(f"line {number} is not a notification: {line!r}")
        if fields[3] != "Крамелит":
            sys.exit(f"line {number} was raised on the window {fields[3]!r}, not Крамелит")
        heard.append((tuple(fields[:3]), text))

    expected = []  # (kind, text or pattern) in order
    # The topic and the first example when the window comes up.
    expected.append((OUTCOME, re.compile(r"^Сложение дробей\. (?P<example>.+)$")))
    # The 1 typed while nobody listened is not said; its deletion is.
    expected.append((ECHO, "ответ пуст"))
    expected += [(ECHO, text) for text in CALIBRATION]
    expected.append((OUTCOME, "ошибка. ошибки 1"))
    # The right answer, read back after each of its keys: one echo a key,
    # the last one with "целых" where it has a comma and digits after it.
    expected += [(ECHO, re.compile(r"^ответ .+$"))] * len(answer)
    expected.append((OUTCOME, "верно"))
    # A new example, the session's second task, without the topic.
    expected.append((OUTCOME, re.compile(r"^задание 2\. (?P<example>.+)$")))

    for index, (want, got) in enumerate(zip(expected, heard)):
        (kind, text), (heard_kind, heard_text) = want, got
        matches = text.match(heard_text) if isinstance(text, re.Pattern) else text == heard_text
        if heard_kind != kind or not matches:
            shown = text.pattern if isinstance(text, re.Pattern) else text
            sys.exit(f"notification {index + 1}: heard {heard_kind} {heard_text!r}, "
                     f"expected {kind} {shown!r}")
    if len(heard) != len(expected):
        sys.exit(f"{len(heard)} notifications heard, {len(expected)} expected: "
                 f"{heard[len(expected):] or expected[len(heard):]}")

    first = expected[0][1].match(heard[0][1]).group("example")
    if not EXAMPLE.match(first):
        sys.exit(f"the first example reads {first!r}")
    typed = heard[-2 - len(answer):-2]
    last = typed[-1][1]
    if ("," in answer.rstrip(",")) != ("целых" in last):
        sys.exit(f"the answer {answer} was read back as {last!r}")
    if len({text for _, text in typed}) != len(answer):
        sys.exit(f"the answer's keys were read back with repeats: {typed}")
    second = expected[-1][1].match(heard[-1][1]).group("example")
    if not EXAMPLE.match(second):
        sys.exit(f"the new example reads {second!r}")
    if second == first:
        sys.exit("the new example is the first one again")
    print(f"announced.py: {len(heard)} notifications, in order")


main()
