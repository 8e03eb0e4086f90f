// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class TForm1;

// Makes the window read to a screen reader as a sighted pupil reads it: the
// topic, the example, the answer and the verdict, the keypad, the stopwatch
// and its keys, then the counters and buttons on the right; and has it
// announce the verdict and each new example. What each key and button does
// is said where it is made (the keys' table, MakeButton).
void ArrangeForScreenReaders(TForm1& form);

// Says the whole board again: the topic, the example, the answer, the last
// verdict and both counters.
void SayEverything(TForm1& form);
