// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The board's numbers in Russian words, as a teacher reads them aloud, for
// a screen reader: a speech synthesiser reads "67,31" as two numbers and a
// pause, which in a drill of decimal fractions hides which number is meant.
// Knows nothing of screens or speech; UTF-8 in and out.

#include <string>
#include <string_view>

namespace drill {

// A number text as the board shows it: digits with at most one comma, the
// comma perhaps last while the pupil types. "12,54" reads "двенадцать целых
// пятьдесят четыре сотых", "76,102" "семьдесят шесть целых сто две
// тысячных", "0,5" "ноль целых пять десятых", "50" "пятьдесят", "12,"
// "двенадцать запятая". A whole part of more than nine digits or more than
// six digits after the comma, which only a typed answer can have, is read
// digit by digit. Anything else is given back as it is; "" reads "".
std::string SpokenNumber(std::string_view text);

// The stopwatch's time: "одна минута пятнадцать секунд", "ноль минут ноль
// секунд".
std::string SpokenTime(int minutes, int seconds);

}  // namespace drill
