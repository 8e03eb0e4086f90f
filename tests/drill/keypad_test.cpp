// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FakeBoard.h"
#include "drill/Drill.h"

namespace drill_test {
namespace {

// Two examples whose expected answers show the check's rules: a whole
// number and a number below one.
enum class Expected { Fifty, ZeroPoint29 };

// Common base of the suites below: it puts one of two known examples on the board, so a test can
// type keys against an answer it knows beforehand.
class DrillKeypadBase : public DrillFixture {
 protected:
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on. The
  // ASSERTs pin the exact text of the expected answer, on which the verdicts in the tables depend.
  void ShowExpected(Expected expected) {
    if (expected == Expected::Fifty) {
      // The numbers are whole part and fraction digits of each operand in turn. The sum is 50,00,
      // and its zeros and comma are dropped, leaving "50".
      Show(Mode::Addition, {37, 45, 12, 55});  // 37,45 + 12,55
      ASSERT_EQ(drill::DecToStr(drill.State().otv_pr), "50");
    } else {
      // A fraction of 2 is written ",2" and means two tenths, not two hundredths: 5,49 less 5,20
      // gives 0,29.
      Show(Mode::Subtraction, {5, 49, 5, 2});  // 5,49 _ 5,2
      ASSERT_EQ(drill::DecToStr(drill.State().otv_pr), "0,29");
    }
  }
};

// One key sequence and the state it must leave. In keys, '<' deletes the last character and '?'
// checks; answer and verdict describe the board after the last key, and an empty verdict means
// none is showing.
struct KeysCase {
  const char* name;
  Expected expected;
  const char* keys;
  const char* answer;
  const char* verdict;
  // Total over all checks in keys, so a later right answer does not lower it.
  int errors;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeysCase.
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only GetParam; the base already brings the GoogleTest fixture, which
// TestWithParam would bring a second time.
class DrillKeypad : public DrillKeypadBase, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(DrillKeypad, BuildsTheAnswerAndChecksIt) {
  const KeysCase& c = GetParam();
  // Startup comes first because the counts below are absolute and the error label must read "0"
  // even in cases that never check.
  drill.Startup();
  ShowExpected(c.expected);
  Press(drill, c.keys);
  EXPECT_EQ(board.Text(Field::L_otv), c.answer);
  EXPECT_EQ(board.Text(Field::L_ver), c.verdict);
  EXPECT_EQ(drill.State().k_osh, c.errors);
  EXPECT_EQ(board.Text(Field::Lbl_osh), std::to_string(c.errors));
}

// Answers are compared as text, so "50,0" is wrong although it equals 50. In "5?0?" the first
// check sees 5 and counts an error, then 0 makes it 50 and the second check is right: one error in
// total. In ",29?" the comma is refused on an empty answer, so 29 is judged.
const KeysCase kKeys[] = {
    {"whole_answer_right", Expected::Fifty, "50?", "50", "верно", 0},
    {"trailing_fraction_zero_wrong", Expected::Fifty, "50,0?", "50,0", "ошибка", 1},
    {"trailing_comma_wrong", Expected::Fifty, "50,?", "50,", "ошибка", 1},
    {"right_after_correction", Expected::Fifty, "51<0?", "50", "верно", 0},
    {"wrong_then_corrected", Expected::Fifty, "5?0?", "50", "верно", 1},
    {"answer_below_one_right", Expected::ZeroPoint29, "0,29?", "0,29", "верно", 0},
    {"leading_comma_refused", Expected::ZeroPoint29, ",29?", "29", "ошибка", 1},
    {"missing_leading_zero_impossible", Expected::ZeroPoint29, ",", "", "", 0},
    {"digit_after_lone_zero_refused", Expected::ZeroPoint29, "07", "0", "", 0},
    {"zero_after_lone_zero_refused", Expected::ZeroPoint29, "00", "0", "", 0},
    {"comma_after_lone_zero", Expected::ZeroPoint29, "0,7", "0,7", "", 0},
    {"zeros_after_the_comma", Expected::ZeroPoint29, "0,05", "0,05", "", 0},
    {"zero_after_other_digits", Expected::Fifty, "100", "100", "", 0},
    {"zero_after_comma", Expected::Fifty, "3,0", "3,0", "", 0},
    {"zero_replaced_after_delete", Expected::Fifty, "0<5", "5", "", 0},
    {"empty_answer_is_an_error", Expected::Fifty, "?", "", "ошибка", 1},
    {"three_checks_three_errors", Expected::Fifty, "49???", "49", "ошибка", 3},
    {"right_answer_checked_again_stays_right", Expected::Fifty, "50??", "50", "верно", 0},
    {"second_comma_refused", Expected::Fifty, "1,2,3", "1,23", "", 0},
    {"second_comma_refused_in_a_long_answer", Expected::Fifty,
     "123456789012345678901234567890,1,2,", "123456789012345678901234567890,12", "", 0},
    {"comma_again_after_deleting_it", Expected::Fifty, "1,<,5", "1,5", "", 0},
    {"delete_on_empty_does_nothing", Expected::Fifty, "<<", "", "", 0},
    {"delete_everything_and_more", Expected::Fifty, "12,3<<<<<<", "", "", 0},
    {"delete_then_type_again", Expected::Fifty, "12<<50?", "50", "верно", 0},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DrillKeypad, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// The verdict belongs to the answer it judged: a key that changes the answer
// takes it away, a refused key leaves it.
struct VerdictCase {
  const char* name;
  const char* before;  // ends with a check
  char key;
  // True when key is accepted and so changes the answer.
  bool cleared;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class DrillVerdict : public DrillKeypadBase, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(DrillVerdict, ClearedOnlyByAChange) {
  const VerdictCase& c = GetParam();
  ShowExpected(Expected::Fifty);
  Press(drill, c.before);
  const std::string verdict = board.Text(Field::L_ver);
  // With no verdict to begin with, the cases that expect it to stay would pass by comparing two
  // empty strings.
  ASSERT_FALSE(verdict.empty());
  const std::string answer = board.Text(Field::L_otv);

  Press(drill, std::string(1, c.key));
  EXPECT_EQ(board.Text(Field::L_otv) != answer, c.cleared)
      << "the answer should change exactly when the verdict goes";
  EXPECT_EQ(board.Text(Field::L_ver), c.cleared ? "" : verdict);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrillVerdict,
                         ::testing::Values(VerdictCase{"digit_after_right", "50?", '1', true},
                                           VerdictCase{"comma_after_right", "50?", ',', true},
                                           VerdictCase{"delete_after_right", "50?", '<', true},
                                           VerdictCase{"digit_after_wrong", "4?", '9', true},
                                           VerdictCase{"comma_after_lone_zero", "0?", ',', true},
                                           VerdictCase{"refused_digit_after_lone_zero", "0?", '7',
                                                       false},
                                           VerdictCase{"refused_comma_on_empty", "?", ',', false},
                                           VerdictCase{"refused_delete_on_empty", "?", '<', false},
                                           VerdictCase{"refused_second_comma", "5,?", ',', false}),
                         [](const auto& info) { return std::string(info.param.name); });

using DrillCheck = DrillKeypadBase;

TEST_F(DrillCheck, WithoutAnExampleDoesNothing) {
  drill.Startup();
  // Set directly, so that the answer is not empty and the missing example is the only reason for
  // Check to do nothing.
  board.At(Field::L_otv).caption = "5";
  drill.Check();
  EXPECT_EQ(board.Text(Field::L_ver), "");
  EXPECT_EQ(drill.State().k_osh, 0);
  EXPECT_EQ(board.Text(Field::Lbl_osh), "0");
}

// The error counter counts checks that say "ошибка", not wrong examples:
// an answer not yet typed is one, and the same wrong answer checked twice
// is two; a right answer counts nothing.
TEST_F(DrillCheck, CountsEveryCheckThatSaysWrong) {
  // The cases share one drill, so errors is the increase each adds. In "4?<50?" the 4 counts one
  // error, the delete empties the answer and 50 is right.
  const struct {
    const char* presses;
    int errors;
  } kCases[] = {{"?", 1}, {"4??", 2}, {"4?<50?", 1}, {"50?", 0}, {"50??", 0}};
  for (const auto& c : kCases) {
    ShowExpected(Expected::Fifty);
    // Both counters are read after ShowExpected, because showing an example itself counts as a
    // task.
    const int errors = drill.State().k_osh;
    const int tasks = drill.State().k_zad;
    Press(drill, c.presses);
    EXPECT_EQ(drill.State().k_osh - errors, c.errors) << c.presses;
    EXPECT_EQ(drill.State().k_zad, tasks) << c.presses;  // no check is a task
  }
}

// The check only judges: the answer stays and no new example is drawn (the
// scripted source would fail on an extra draw).
TEST_F(DrillCheck, KeepsTheAnswerAndTheExample) {
  ShowExpected(Expected::Fifty);
  Press(drill, "49?");
  EXPECT_EQ(board.Text(Field::L_pr1), "37,45");
  EXPECT_EQ(board.Text(Field::L_otv), "49");
  Press(drill, "<<50?");
  EXPECT_EQ(board.Text(Field::L_pr1), "37,45");
  EXPECT_EQ(board.Text(Field::L_otv), "50");
  // The one task is the example shown at the start; two checks add none.
  EXPECT_EQ(drill.State().k_zad, 1);
}

TEST_F(DrillCheck, DigitKeysOutsideZeroToNineAreIgnored) {
  ShowExpected(Expected::Fifty);
  Press(drill, "5?");
  // Called directly, as a key string has no character for 10 or -1. The check before it leaves a
  // verdict that an accepted digit would clear.
  drill.Digit(10);
  drill.Digit(-1);
  EXPECT_EQ(board.Text(Field::L_otv), "5");
  EXPECT_EQ(board.Text(Field::L_ver), "ошибка");
}

}  // namespace
}  // namespace drill_test
