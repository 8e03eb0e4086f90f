// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/Spoken.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace drill {
namespace {

// Numerals agree with their noun in gender: один рубль, одна сотая.
enum class Gender { kMasculine, kFeminine };

constexpr std::array<std::string_view, 10> kDigits = {"ноль", "один",  "два",  "три",    "четыре",
                                                      "пять", "шесть", "семь", "восемь", "девять"};
constexpr std::array<std::string_view, 10> kTeens = {
    "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
    "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
constexpr std::array<std::string_view, 10> kTens = {
    "",          "",           "двадцать",  "тридцать",    "сорок",
    "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
constexpr std::array<std::string_view, 10> kHundreds = {
    "",        "сто",      "двести",  "триста",    "четыреста",
    "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};

// The noun's form after the number: одна минута, две минуты, пять минут.
enum class Count { kOne, kFew, kMany };

// The last two digits are tested first, since 11 to 14 take the many form although they end in 1
// to 4: 12 and 112 give kMany, 22 gives kFew, 21 gives kOne. The result also serves as an index
// into the three-form noun arrays, so those must keep the order of Count.
Count CountOf(std::int64_t n) {
  const std::int64_t lastTwo = n % 100, last = n % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return Count::kMany;
  if (last == 1) return Count::kOne;
  if (last >= 2 && last <= 4) return Count::kFew;
  return Count::kMany;
}

void Append(std::string& words, std::string_view word) {
  // The tables hold "" where nothing is said, such as no hundreds; skipping it here avoids a
  // double space.
  if (word.empty()) return;
  if (!words.empty()) words += ' ';
  words += word;
}

std::string_view Unit(int digit, Gender gender) {
  if (gender == Gender::kFeminine && digit == 1) return "одна";
  if (gender == Gender::kFeminine && digit == 2) return "две";
  return kDigits[size_t(digit)];
}

// 1 to 999.
void AppendHundreds(std::string& words, int n, Gender gender) {
  Append(words, kHundreds[size_t(n / 100)]);
  const int rest = n % 100;
  // 10 to 19 are single words, so they end the group here; going on would add a unit after them.
  if (rest >= 10 && rest < 20) {
    Append(words, kTeens[size_t(rest - 10)]);
    return;
  }
  Append(words, kTens[size_t(rest / 10)]);
  // A zero unit is left unsaid: 20 is "двадцать" with nothing after it.
  if (rest % 10) Append(words, Unit(rest % 10, gender));
}

// 0 to 999 999 999.
std::string Cardinal(std::int64_t n, Gender gender) {
  // Zero needs its own answer, because the groups below are skipped when they are 0 and would
  // leave the text empty.
  if (n == 0) return "ноль";
  std::string words;
  // For example 1 234 567 splits into 1, 234 and 567. Millions must stay below 1000, or the
  // hundreds table would be indexed past its end.
  const int millions = int(n / 1'000'000), thousands = int(n / 1000 % 1000), rest = int(n % 1000);
  if (millions) {
    AppendHundreds(words, millions, Gender::kMasculine);
    constexpr std::array<std::string_view, 3> kNoun = {"миллион", "миллиона", "миллионов"};
    Append(words, kNoun[size_t(CountOf(millions))]);
  }
  if (thousands) {
    // The thousands agree with "тысяча", not with the caller's noun: 2002 in the masculine is "две
    // тысячи два".
    AppendHundreds(words, thousands, Gender::kFeminine);
    constexpr std::array<std::string_view, 3> kNoun = {"тысяча", "тысячи", "тысяч"};
    Append(words, kNoun[size_t(CountOf(thousands))]);
  }
  if (rest) AppendHundreds(words, rest, gender);
  return words;
}

// True for an empty text as well, which lets "12," through with its empty fraction; the caller
// tests the whole part for emptiness itself.
bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Does not check for overflow; SpokenNumber passes it at most nine digits.
std::int64_t ValueOf(std::string_view digits) {
  std::int64_t n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

std::string DigitByDigit(std::string_view text) {
  std::string words;
  for (char c : text)
    Append(words, c == ',' ? std::string_view("запятая") : kDigits[size_t(c - '0')]);
  return words;
}

// The denominator after the fraction's digits, by their count: the one
// form after одна, the other after every other number (две сотых, пять
// сотых).
constexpr std::array<std::array<std::string_view, 2>, 6> kParts = {{
    {"десятая", "десятых"},
    {"сотая", "сотых"},
    {"тысячная", "тысячных"},
    {"десятитысячная", "десятитысячных"},
    {"стотысячная", "стотысячных"},
    {"миллионная", "миллионных"},
}};

}  // namespace

std::string SpokenNumber(std::string_view text) {
  const size_t comma = text.find(',');
  const std::string_view whole = text.substr(0, comma);
  const std::string_view fraction =
      comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  // The split is at the first comma, so a second one lands in the fraction and fails the digit
  // test: "1,2,3" comes back unchanged.
  if (whole.empty() || !AllDigits(whole) || !AllDigits(fraction)) return std::string(text);
  // Nine digits is the largest whole part Cardinal can take, and a longer fraction would have no
  // row in kParts.
  if (whole.size() > 9 || fraction.size() > kParts.size()) return DigitByDigit(text);
  const std::int64_t wholeValue = ValueOf(whole);
  if (comma == std::string_view::npos) return Cardinal(wholeValue, Gender::kMasculine);
  if (fraction.empty()) return Cardinal(wholeValue, Gender::kMasculine) + " запятая";

  // Before a fraction the whole part agrees with "целая": "1" alone is "один", but "1,7" starts
  // "одна целая".
  std::string words = Cardinal(wholeValue, Gender::kFeminine);
  Append(words, CountOf(wholeValue) == Count::kOne ? "целая" : "целых");
  const std::int64_t parts = ValueOf(fraction);
  Append(words, Cardinal(parts, Gender::kFeminine));
  // The row follows the count of digits typed, not the value, so leading zeros matter: "0,05" has
  // value 5 and row 1, "пять сотых".
  Append(words, kParts[fraction.size() - 1][CountOf(parts) == Count::kOne ? 0 : 1]);
  return words;
}

std::string SpokenTime(int minutes, int seconds) {
  constexpr std::array<std::string_view, 3> kMinutes = {"минута", "минуты", "минут"};
  constexpr std::array<std::string_view, 3> kSeconds = {"секунда", "секунды", "секунд"};
  std::string words = Cardinal(minutes, Gender::kFeminine);
  Append(words, kMinutes[size_t(CountOf(minutes))]);
  Append(words, Cardinal(seconds, Gender::kFeminine));
  Append(words, kSeconds[size_t(CountOf(seconds))]);
  return words;
}

}  // namespace drill
