// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "FakeBoard.h"
#include "drill/Drill.h"
#include "tests/support/decimal_oracle.h"

namespace drill_test {
namespace {

constexpr int kExamples = 100000;

using decimal_oracle::Operand;
using decimal_oracle::ParseOperand;
using decimal_oracle::WriteThousandths;

class DrillGeneratorProperty : public ::testing::Test {
 protected:
  void SetUp() override {
    drill.Startup();
    // KRAMELIT_DRILL_SEED repeats a run that failed.
    if (const char* seed = std::getenv("KRAMELIT_DRILL_SEED"))
      random.SeedWith(std::strtoull(seed, nullptr, 10));
    std::cout << "seed " << random.Seed() << " (repeat with KRAMELIT_DRILL_SEED=" << random.Seed()
              << ")\n";
    RecordProperty("seed", std::to_string(random.Seed()));
  }

  // Runs kExamples examples of the selected mode, the one on the board
  // first, and hands each one's operands, read by the oracle, to check; the
  // result that check works out must be what the drill expects, and typing
  // it on the keys must be judged right.
  template <typename Check>
  void ForEachExample(const char* sign, Check check) {
    for (int i = 0; i < kExamples; ++i) {
      if (i > 0) drill.NewTask();
      const std::string example = board.Text(Field::L_pr1) + sign + board.Text(Field::L_pr2);
      const auto a = ParseOperand(board.Text(Field::L_pr1));
      const auto b = ParseOperand(board.Text(Field::L_pr2));
      ASSERT_TRUE(a && b) << example;
      ASSERT_EQ(board.Text(Field::L_znak), sign);
      ASSERT_LT(a->whole, 100) << example;
      ASSERT_LT(b->whole, 100) << example;

      SCOPED_TRACE(example);
      const std::string result = check(*a, *b);
      if (HasFailure()) return;
      ASSERT_EQ(drill::DecToStr(drill.State().otv_pr), result) << example;
      Press(drill, result + "?");
      ASSERT_EQ(board.Text(Field::L_ver), "верно") << example << " answered " << result;
    }
    EXPECT_EQ(drill.State().k_zad, kExamples);
    EXPECT_EQ(drill.State().k_osh, 0);
  }

  FakeBoard board;
  drill::ClockRandom random;
  drill::Drill drill{board, random};
};

TEST_F(DrillGeneratorProperty, AdditionAnswersAreTheExactSums) {
  drill.SelectAddition();
  int three_digit_second = 0;
  ForEachExample(" + ", [&](const Operand& a, const Operand& b) {
    EXPECT_GT(a.thousandths, 0);
    EXPECT_GT(b.thousandths, 0);
    EXPECT_LT(a.digits, 100);
    EXPECT_LT(b.digits, 110);
    if (b.fraction_length == 3) ++three_digit_second;
    return WriteThousandths(a.thousandths + b.thousandths);
  });

  // Fraction digits 100 to 109 out of 0 to 109: one in eleven. Six standard
  // deviations either side, so a sound generator fails about once in 10^9.
  const double p = 1.0 / 11;
  const double mean = kExamples * p;
  const double spread = 6 * std::sqrt(kExamples * p * (1 - p));
  std::cout << "second addends with three fraction digits: " << three_digit_second << " of "
            << kExamples << " (expected about " << mean << ")\n";
  EXPECT_GT(three_digit_second, mean - spread);
  EXPECT_LT(three_digit_second, mean + spread);
}

TEST_F(DrillGeneratorProperty, SubtractionAnswersAreExactAndPositive) {
  drill.SelectSubtraction();
  ForEachExample(" _ ", [&](const Operand& a, const Operand& b) {
    EXPECT_GT(b.thousandths, 0);
    EXPECT_LE(a.fraction_length, 2);
    EXPECT_LE(b.fraction_length, 2);
    const std::int64_t difference = a.thousandths - b.thousandths;
    EXPECT_GE(difference, 10);
    return WriteThousandths(difference);
  });
}

std::uint64_t ClockNanoseconds() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

// The program's source takes its seed from the clock when the drill starts:
// the seed lies between two readings of the clock taken around it, and once
// the clock has moved on a second source draws other numbers.
TEST(ClockRandom, IsSeededFromTheClock) {
  drill::ClockRandom first, second;
  const std::uint64_t before = ClockNanoseconds();
  first.Randomize();
  const std::uint64_t after = ClockNanoseconds();
  EXPECT_GE(first.Seed(), before);
  EXPECT_LE(first.Seed(), after);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ClockNanoseconds() <= after && std::chrono::steady_clock::now() < deadline) {
  }
  second.Randomize();
  EXPECT_NE(second.Seed(), first.Seed());
  std::string firstDraws, secondDraws;
  for (int i = 0; i < 8; ++i) {
    firstDraws += std::to_string(first.Below(1000)) + " ";
    secondDraws += std::to_string(second.Below(1000)) + " ";
  }
  EXPECT_NE(firstDraws, secondDraws);
}

// The oracle must itself be right.
TEST(DrillGeneratorOracle, ParsesAndFormatsIndependently) {
  EXPECT_EQ(ParseOperand("37,45")->thousandths, 37450);
  EXPECT_EQ(ParseOperand("12,5")->thousandths, 12500);
  EXPECT_EQ(ParseOperand("5,105")->thousandths, 5105);
  EXPECT_EQ(ParseOperand("7,0")->thousandths, 7000);
  EXPECT_FALSE(ParseOperand("07,5"));
  EXPECT_FALSE(ParseOperand("7,05"));
  EXPECT_FALSE(ParseOperand("7"));
  EXPECT_FALSE(ParseOperand("7,1234"));
  EXPECT_EQ(WriteThousandths(49950), "49,95");
  EXPECT_EQ(WriteThousandths(50000), "50");
  EXPECT_EQ(WriteThousandths(90), "0,09");
  EXPECT_EQ(WriteThousandths(7205), "7,205");
}

}  // namespace
}  // namespace drill_test
