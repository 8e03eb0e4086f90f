// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "drill/Decimal.h"

namespace {

using drill::Dec;
using drill::DecToStr;
using drill::IntToStr;
using drill::StrToDec;

// Checks the conversions between text with a decimal comma and a number held as a count of
// thousandths, along with its arithmetic and the writing of plain integers. One row type serves
// both directions: the writing suite goes from thousandths to text, the reading suite from text to
// thousandths. A value has one written form, but several texts can read as the same value, so each
// direction has its own table. The tests share no state.
struct DecText {
  std::int64_t thousandths;
  const char* text;
};

// Plain tests below reuse this suite name; gtest puts the parameterised ones under the Cases/
// prefix, so the two fixtures don't clash.
class DrillDecToStr : public ::testing::TestWithParam<DecText> {};

TEST_P(DrillDecToStr, WritesFixedNotationWithoutTrailingZeros) {
  EXPECT_EQ(DecToStr(Dec::FromThousandths(GetParam().thousandths)), GetParam().text);
}

// Zeros between the comma and the last digit stay, those after it go: 10 thousandths is "0,01",
// 100 is "0,1", and 1000 loses the comma too. The largest value pins the split at full width.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrillDecToStr,
    ::testing::Values(DecText{0, "0"}, DecText{1, "0,001"}, DecText{10, "0,01"},
                      DecText{90, "0,09"}, DecText{100, "0,1"}, DecText{200, "0,2"},
                      DecText{1000, "1"}, DecText{1010, "1,01"}, DecText{1100, "1,1"},
                      DecText{5105, "5,105"}, DecText{7205, "7,205"}, DecText{12500, "12,5"},
                      DecText{33300, "33,3"}, DecText{37000, "37"}, DecText{49950, "49,95"},
                      DecText{50000, "50"}, DecText{100000, "100"}, DecText{199099, "199,099"},
                      DecText{1000001, "1000,001"},
                      DecText{std::numeric_limits<std::int64_t>::max(), "9223372036854775,807"}));

TEST(DrillDecToStr, WritesDrawnWholeNumbersWithoutComma) {
  EXPECT_EQ(DecToStr(Dec::FromWhole(37)), "37");
  EXPECT_EQ(DecToStr(Dec::FromWhole(0)), "0");
  EXPECT_EQ(DecToStr(Dec::FromWhole(109)), "109");
}

TEST(DrillDecToStr, NegativeNumbersKeepTheirSign) {
  EXPECT_EQ(DecToStr(Dec::FromThousandths(-2500)), "-2,5");
  // The whole part of -10 thousandths is 0, so the sign can't be taken from it.
  EXPECT_EQ(DecToStr(Dec::FromThousandths(-10)), "-0,01");
  // The minimum has no positive counterpart in 64 bits, so negating it before splitting off the
  // digits would overflow.
  EXPECT_EQ(DecToStr(Dec::FromThousandths(std::numeric_limits<std::int64_t>::min())),
            "-9223372036854775,808");
}

class DrillStrToDec : public ::testing::TestWithParam<DecText> {};

TEST_P(DrillStrToDec, ReadsDigitsCommaDigits) {
  EXPECT_EQ(StrToDec(GetParam().text).Thousandths(), GetParam().thousandths) << GetParam().text;
}

// "12,5", "12,50" and "12,500" all give 12500: a digit's place after the comma sets its weight,
// not the number of digits.
INSTANTIATE_TEST_SUITE_P(Cases, DrillStrToDec,
                         ::testing::Values(DecText{12500, "12,5"}, DecText{12500, "12,50"},
                                           DecText{12500, "12,500"}, DecText{5105, "5,105"},
                                           DecText{100, "0,1"}, DecText{100, "0,10"},
                                           DecText{10, "0,01"}, DecText{7000, "7,0"},
                                           DecText{7500, "7,50"}, DecText{37450, "37,45"},
                                           DecText{99109, "99,109"}, DecText{99990, "99,99"},
                                           DecText{3100, "3,10"}, DecText{50000, "50"},
                                           DecText{0, "0"}, DecText{0, "0,0"}));

// Every operand the drill can build reads back as the value of its parts,
// and the normalised text of that value reads back to the same value.
TEST(DrillStrToDec, EveryDrawnOperandReadsAsItsParts) {
  for (int whole = 0; whole < 100; ++whole) {
    for (int digits = 0; digits <= 111; ++digits) {
      const std::string text = std::to_string(whole) + "," + std::to_string(digits);
      // Digits are read from the left of the fraction: 5 is "5" and weighs 500, 50 weighs 500 as
      // well, 105 weighs 105.
      const int scale = digits < 10 ? 100 : digits < 100 ? 10 : 1;
      const std::int64_t expected = whole * 1000 + digits * scale;
      ASSERT_EQ(StrToDec(text).Thousandths(), expected) << text;
      // Goes through the shortened text: "7,50" becomes 7500, then "7,5", then 7500 again.
      ASSERT_EQ(StrToDec(DecToStr(StrToDec(text))).Thousandths(), expected) << text;
    }
  }
}

TEST(DrillDec, ArithmeticAndOrderAreExact) {
  constexpr Dec a = Dec::FromThousandths(37450);
  constexpr Dec b = Dec::FromThousandths(12550);
  // Evaluated by the compiler, so it also requires the factories, the addition and the comparison
  // to stay constexpr.
  static_assert((a + b) == Dec::FromWhole(50));
  EXPECT_EQ((a + b).Thousandths(), 50000);
  EXPECT_EQ((a - b).Thousandths(), 24900);
  EXPECT_EQ((b - a).Thousandths(), -24900);
  EXPECT_LT(b, a);
  EXPECT_EQ(Dec::FromWhole(-3).Thousandths(), -3000);
  EXPECT_EQ(Dec().Thousandths(), 0);
  // 0,1 + 0,2 is exactly 0,3, unlike in binary floating point.
  EXPECT_EQ(DecToStr(StrToDec("0,1") + StrToDec("0,2")), "0,3");
}

struct IntText {
  std::int64_t value;
  const char* text;
};

class DrillIntToStr : public ::testing::TestWithParam<IntText> {};

TEST_P(DrillIntToStr, WritesDecimalDigits) {
  EXPECT_EQ(IntToStr(GetParam().value), GetParam().text);
}

// Both ends of the range are included because the minimum can't be negated within 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrillIntToStr,
    ::testing::Values(IntText{0, "0"}, IntText{7, "7"}, IntText{17, "17"}, IntText{100, "100"},
                      IntText{1234567, "1234567"}, IntText{-5, "-5"},
                      IntText{std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
                      IntText{std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}));

}  // namespace
