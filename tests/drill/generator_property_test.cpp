#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "FakeBoard.h"
#include "drill/Drill.h"

namespace drill_test {
namespace {

constexpr int kExamples = 100000;

// An arithmetic of the test's own, sharing nothing with the drill's: an
// operand text is parsed as two integers around the comma and scaled to
// thousandths, and a result is written with printf and trimmed.
struct Operand {
  std::int64_t whole = 0;
  std::int64_t digits = 0;
  int fraction_length = 0;
  std::int64_t thousandths = 0;
};

bool IsPlainNumber(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return s.size() == 1 || s[0] != '0';  // no leading zeros
}

std::optional<Operand> ParseOperand(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view whole = text.substr(0, comma);
  const std::string_view digits = text.substr(comma + 1);
  if (!IsPlainNumber(whole) || !IsPlainNumber(digits) || digits.size() > 3) return std::nullopt;
  Operand op;
  op.whole = std::strtoll(std::string(whole).c_str(), nullptr, 10);
  op.digits = std::strtoll(std::string(digits).c_str(), nullptr, 10);
  op.fraction_length = static_cast<int>(digits.size());
  std::int64_t scale = 1;
  for (int i = op.fraction_length; i < 3; ++i) scale *= 10;
  op.thousandths = op.whole * 1000 + op.digits * scale;
  return op;
}

std::string FormatThousandths(std::int64_t t) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld,%03lld", static_cast<long long>(t / 1000), static_cast<long long>(t % 1000));
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == ',') s.pop_back();
  return s;
}

class DrillGeneratorProperty : public ::testing::Test {
 protected:
  void SetUp() override {
    drill.Startup();
    // KRAMELIT_DRILL_SEED repeats a run that failed.
    if (const char* seed = std::getenv("KRAMELIT_DRILL_SEED")) random.SeedWith(std::strtoull(seed, nullptr, 10));
    std::cout << "seed " << random.Seed() << " (repeat with KRAMELIT_DRILL_SEED=" << random.Seed() << ")\n";
    RecordProperty("seed", std::to_string(random.Seed()));
  }

  // Typing the expected text on the keys must be judged right.
  void ExpectAcceptedAnswer(const std::string& answer) {
    Press(drill, answer + "?");
    ASSERT_EQ(board.Text(Field::L_ver), "верно") << answer;
  }

  FakeBoard board;
  drill::ClockRandom random;
  drill::Drill drill{board, random};
};

TEST_F(DrillGeneratorProperty, AdditionAnswersAreTheExactSums) {
  drill.SelectAddition();
  int three_digit_second = 0;
  for (int i = 0; i < kExamples; ++i) {
    if (i > 0) drill.NewTask();
    const std::string pr1 = board.Text(Field::L_pr1);
    const std::string pr2 = board.Text(Field::L_pr2);
    const auto a = ParseOperand(pr1);
    const auto b = ParseOperand(pr2);
    ASSERT_TRUE(a && b) << pr1 << " + " << pr2;
    ASSERT_EQ(board.Text(Field::L_znak), " + ");
    ASSERT_GT(a->thousandths, 0) << pr1;
    ASSERT_GT(b->thousandths, 0) << pr2;
    ASSERT_LT(a->whole, 100) << pr1;
    ASSERT_LT(b->whole, 100) << pr2;
    ASSERT_LT(a->digits, 100) << pr1;
    ASSERT_LT(b->digits, 110) << pr2;
    if (b->fraction_length == 3) ++three_digit_second;

    const std::string sum = FormatThousandths(a->thousandths + b->thousandths);
    ASSERT_EQ(drill::DecToStr(drill.otv_pr), sum) << pr1 << " + " << pr2;
    ExpectAcceptedAnswer(sum);
  }
  EXPECT_EQ(drill.k_zad, kExamples);
  EXPECT_EQ(drill.k_osh, 0);

  // Fraction digits 100 to 109 out of 0 to 109: one in eleven. Six standard
  // deviations either side, so a sound generator fails about once in 10^9.
  const double p = 1.0 / 11;
  const double mean = kExamples * p;
  const double spread = 6 * std::sqrt(kExamples * p * (1 - p));
  std::cout << "second addends with three fraction digits: " << three_digit_second << " of " << kExamples
            << " (expected about " << mean << ")\n";
  EXPECT_GT(three_digit_second, mean - spread);
  EXPECT_LT(three_digit_second, mean + spread);
}

TEST_F(DrillGeneratorProperty, SubtractionAnswersAreExactAndPositive) {
  drill.SelectSubtraction();
  for (int i = 0; i < kExamples; ++i) {
    if (i > 0) drill.NewTask();
    const std::string pr1 = board.Text(Field::L_pr1);
    const std::string pr2 = board.Text(Field::L_pr2);
    const auto a = ParseOperand(pr1);
    const auto b = ParseOperand(pr2);
    ASSERT_TRUE(a && b) << pr1 << " _ " << pr2;
    ASSERT_EQ(board.Text(Field::L_znak), " _ ");
    ASSERT_GT(b->thousandths, 0) << pr2;
    ASSERT_LE(a->fraction_length, 2) << pr1;
    ASSERT_LE(b->fraction_length, 2) << pr2;
    ASSERT_LT(a->whole, 100) << pr1;
    ASSERT_LT(b->whole, 100) << pr2;

    const std::int64_t difference = a->thousandths - b->thousandths;
    ASSERT_GE(difference, 10) << pr1 << " _ " << pr2;
    const std::string text = FormatThousandths(difference);
    ASSERT_EQ(drill::DecToStr(drill.otv_pr), text) << pr1 << " _ " << pr2;
    ExpectAcceptedAnswer(text);
  }
  EXPECT_EQ(drill.k_zad, kExamples);
  EXPECT_EQ(drill.k_osh, 0);
}

// The helpers above are the oracle; they must themselves be right.
TEST(DrillGeneratorOracle, ParsesAndFormatsIndependently) {
  EXPECT_EQ(ParseOperand("37,45")->thousandths, 37450);
  EXPECT_EQ(ParseOperand("12,5")->thousandths, 12500);
  EXPECT_EQ(ParseOperand("5,105")->thousandths, 5105);
  EXPECT_EQ(ParseOperand("7,0")->thousandths, 7000);
  EXPECT_FALSE(ParseOperand("07,5"));
  EXPECT_FALSE(ParseOperand("7,05"));
  EXPECT_FALSE(ParseOperand("7"));
  EXPECT_FALSE(ParseOperand("7,1234"));
  EXPECT_EQ(FormatThousandths(49950), "49,95");
  EXPECT_EQ(FormatThousandths(50000), "50");
  EXPECT_EQ(FormatThousandths(90), "0,09");
  EXPECT_EQ(FormatThousandths(7205), "7,205");
}

}  // namespace
}  // namespace drill_test
