// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The board's numbers in words: a table of the agreement cases written out
// by hand, and every operand and answer the drill can show checked against
// an oracle of the test's own. The oracle builds a numeral from whole
// words of a table of the first twenty and the tens, makes it feminine by
// rewriting its last word, and picks the noun's form from that last word;
// the speller counts with the number's remainders instead.

#include "drill/Spoken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* text;
  const char* spoken;
  const char* why;
};

const Case kCases[] = {
    {"12,54", "двенадцать целых пятьдесят четыре сотых", "the example in the window's tests"},
    {"76,102", "семьдесят шесть целых сто две тысячных", "две before a feminine part"},
    {"0,5", "ноль целых пять десятых", "a zero whole part"},
    {"1,1", "одна целая одна десятая", "одна целая, одна десятая"},
    {"21,01", "двадцать одна целая одна сотая", "одна after twenty"},
    {"2,2", "две целых две десятых", "две целых"},
    {"3,04", "три целых четыре сотых", "a zero after the comma is no word"},
    {"11,11", "одиннадцать целых одиннадцать сотых", "eleven takes the plural"},
    {"111,111", "сто одиннадцать целых сто одиннадцать тысячных", "and so does 111"},
    {"101,021", "сто одна целая двадцать одна тысячная", "одна after a hundred"},
    {"7,205", "семь целых двести пять тысячных", "three digits after the comma"},
    {"0,001", "ноль целых одна тысячная", "a single thousandth"},
    {"37,0", "тридцать семь целых ноль десятых", "an operand whose digits drew 0"},
    {"37,50", "тридцать семь целых пятьдесят сотых", "trailing zeros are read as shown"},
    {"199,099", "сто девяносто девять целых девяносто девять тысячных", "the largest sum"},
    {"50", "пятьдесят", "a whole answer"},
    {"1", "один", "a whole one counts, masculine"},
    {"0", "ноль", "a lone zero"},
    {"12,", "двенадцать запятая", "a comma just typed"},
    {"", "", "an empty answer"},
    {"1000", "одна тысяча", "тысяча is feminine"},
    {"22000", "двадцать две тысячи", "тысячи after две"},
    {"1000000", "один миллион", "миллион is masculine"},
    {"2000000", "два миллиона", "миллиона after два"},
    {"5000000", "пять миллионов", "миллионов after пять"},
    {"5,123456", "пять целых сто двадцать три тысячи четыреста пятьдесят шесть миллионных",
     "six digits after the comma"},
    {"1,1234567", "один запятая один два три четыре пять шесть семь", "longer: digit by digit"},
    {"1234567890", "один два три четыре пять шесть семь восемь девять ноль",
     "a whole part longer than nine digits"},
};

TEST(Spoken, AgreementCases) {
  for (const Case& c : kCases)
    EXPECT_EQ(drill::SpokenNumber(c.text), c.spoken) << c.text << ": " << c.why;
}

TEST(Spoken, StopwatchTime) {
  EXPECT_EQ(drill::SpokenTime(0, 0), "ноль минут ноль секунд");
  EXPECT_EQ(drill::SpokenTime(1, 15), "одна минута пятнадцать секунд");
  EXPECT_EQ(drill::SpokenTime(2, 21), "две минуты двадцать одна секунда");
  EXPECT_EQ(drill::SpokenTime(11, 2), "одиннадцать минут две секунды");
  EXPECT_EQ(drill::SpokenTime(59, 59), "пятьдесят девять минут пятьдесят девять секунд");
}

// The test's own numerals, 0 to 999.
std::vector<std::string> Words(int n) {
  static const char* const kSmall[] = {"ноль",        "один",       "два",          "три",
                                       "четыре",      "пять",       "шесть",        "семь",
                                       "восемь",      "девять",     "десять",       "одиннадцать",
                                       "двенадцать",  "тринадцать", "четырнадцать", "пятнадцать",
                                       "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
  static const char* const kTens[] = {"двадцать",   "тридцать",  "сорок",       "пятьдесят",
                                      "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
  static const char* const kHundreds[] = {"сто",       "двести",    "триста",
                                          "четыреста", "пятьсот",   "шестьсот",
                                          "семьсот",   "восемьсот", "девятьсот"};
  if (n == 0) return {"ноль"};
  std::vector<std::string> words;
  if (n >= 100) words.push_back(kHundreds[n / 100 - 1]);
  const int rest = n % 100;
  if (rest >= 20) {
    words.push_back(kTens[rest / 10 - 2]);
    if (rest % 10) words.push_back(kSmall[rest % 10]);
  } else if (rest > 0) {
    words.push_back(kSmall[rest]);
  }
  return words;
}

std::vector<std::string> Feminine(std::vector<std::string> words) {
  if (words.back() == "один") words.back() = "одна";
  if (words.back() == "два") words.back() = "две";
  return words;
}

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string Oracle(int whole, int digits, int length) {
  static const char* const kOne[] = {"десятая", "сотая", "тысячная"};
  static const char* const kOther[] = {"десятых", "сотых", "тысячных"};
  std::vector<std::string> words = Feminine(Words(whole));
  words.push_back(words.back() == "одна" ? "целая" : "целых");
  std::vector<std::string> part = Feminine(Words(digits));
  words.insert(words.end(), part.begin(), part.end());
  words.push_back(part.back() == "одна" ? kOne[length - 1] : kOther[length - 1]);
  return Join(words);
}

std::string Padded(int digits, int length) {
  std::string s = std::to_string(digits);
  return std::string(size_t(length) - s.size(), '0') + s;
}

// Every operand the generator builds: a whole part below 100, fraction
// digits drawn below 110 and written without leading zeros.
TEST(Spoken, EveryOperandMatchesTheOracle) {
  int checked = 0;
  for (int whole = 0; whole < 100; ++whole)
    for (int digits = 0; digits < 110; ++digits) {
      const std::string text = std::to_string(whole) + "," + std::to_string(digits);
      const int length = int(std::to_string(digits).size());
      ASSERT_EQ(drill::SpokenNumber(text), Oracle(whole, digits, length)) << text;
      ++checked;
    }
  EXPECT_EQ(checked, 11000);
}

// Every answer the check can expect: a whole part up to the largest sum,
// 199, and up to three fraction digits without trailing zeros, leading
// zeros kept (0,05), or a whole number alone.
TEST(Spoken, EveryAnswerMatchesTheOracle) {
  for (int whole = 0; whole < 200; ++whole) {
    ASSERT_EQ(drill::SpokenNumber(std::to_string(whole)), Join(Words(whole))) << whole;
    for (int thousandths = 1; thousandths < 1000; ++thousandths) {
      int digits = thousandths, length = 3;
      while (digits % 10 == 0) digits /= 10, --length;
      const std::string text = std::to_string(whole) + "," + Padded(digits, length);
      ASSERT_EQ(drill::SpokenNumber(text), Oracle(whole, digits, length)) << text;
    }
  }
}

}  // namespace
