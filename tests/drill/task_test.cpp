// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FakeBoard.h"
#include "drill/Drill.h"

namespace drill_test {
namespace {

// Plays the drill on scripted random draws and compares the board with results worked out by hand.
// Draws are scripted first, then choosing a mode, NewTask or Reset uses them up to build an
// example, and Press types an answer and has it checked. The tests then read captions, positions,
// verdict and counters. Counters are looked at twice, in the drill's state and on their labels,
// because start-up resets the labels without resetting the state.
struct ExampleCase {
  const char* name;
  Mode mode;
  // Four draws in order: whole part and fraction digits of the first operand, then of the second.
  // The digits are text after the comma, so 5 means five tenths and 105 means 105 thousandths.
  Parts parts;
  const char* pr1;
  const char* pr2;
  const char* answer;
};

void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }

// A drawn 0 and 0 is shown as "0,1". Subtraction then compares values, not texts: 3,5 equals 3,50,
// so the first operand's digits grow by 2 to 3,7. Swapping comes last, since the rebuild can make
// the first operand smaller: 3,8 becomes 3,10, which is below 3,8, so the row reads 3,8 and 3,10
// with the answer 0,7.
const ExampleCase kExamples[] = {
    {"sum_with_two_and_one_digits", Mode::Addition, {37, 45, 12, 5}, "37,45", "12,5", "49,95"},
    {"sum_is_whole", Mode::Addition, {37, 45, 12, 55}, "37,45", "12,55", "50"},
    {"three_digit_second_addend", Mode::Addition, {2, 1, 5, 105}, "2,1", "5,105", "7,205"},
    {"largest_addends", Mode::Addition, {99, 99, 99, 109}, "99,99", "99,109", "199,099"},
    {"first_addend_drew_zeros", Mode::Addition, {0, 0, 12, 5}, "0,1", "12,5", "12,6"},
    {"second_addend_drew_zeros", Mode::Addition, {3, 4, 0, 0}, "3,4", "0,1", "3,5"},
    {"both_addends_drew_zeros", Mode::Addition, {0, 0, 0, 0}, "0,1", "0,1", "0,2"},
    {"fraction_zero_and_fifty_kept", Mode::Addition, {7, 0, 7, 50}, "7,0", "7,50", "14,5"},
    {"sum_below_one_carries", Mode::Addition, {0, 5, 0, 5}, "0,5", "0,5", "1"},
    {"equal_values_rebuilt", Mode::Subtraction, {3, 5, 3, 50}, "3,7", "3,50", "0,2"},
    {"smaller_first_swapped", Mode::Subtraction, {12, 3, 45, 6}, "45,6", "12,3", "33,3"},
    {"smallest_difference", Mode::Subtraction, {5, 11, 5, 1}, "5,11", "5,1", "0,01"},
    {"difference_with_borrow", Mode::Subtraction, {78, 93, 75, 14}, "78,93", "75,14", "3,79"},
    {"difference_below_a_tenth", Mode::Subtraction, {90, 29, 90, 2}, "90,29", "90,2", "0,09"},
    {"rebuilt_becomes_smaller_and_swapped", Mode::Subtraction, {3, 8, 3, 8}, "3,8", "3,10", "0,7"},
    {"minuend_drew_zeros_and_swapped", Mode::Subtraction, {0, 0, 0, 5}, "0,5", "0,1", "0,4"},
    {"both_drew_zeros", Mode::Subtraction, {0, 0, 0, 0}, "0,2", "0,1", "0,1"},
    {"zeros_equal_to_a_tenth", Mode::Subtraction, {0, 0, 0, 10}, "0,2", "0,10", "0,1"},
    {"fraction_zero_kept", Mode::Subtraction, {7, 0, 6, 50}, "7,0", "6,50", "0,5"},
    {"largest_equal_rebuilt", Mode::Subtraction, {99, 97, 99, 97}, "99,99", "99,97", "0,02"},
};

// Both tests below run for every row of the table, one for the contents and one for the positions.
class DrillExample : public DrillFixture, public ::testing::WithParamInterface<ExampleCase> {};

// What the pupil sees and what the check then takes: the table's answers
// are worked out by hand, not by the drill's own arithmetic.
TEST_P(DrillExample, ShowsTheOperandsAndTakesTheirResult) {
  const ExampleCase& c = GetParam();
  Show(c.mode, c.parts);

  EXPECT_EQ(board.Text(Field::L_pr1), c.pr1);
  EXPECT_EQ(board.Text(Field::L_znak), c.mode == Mode::Addition ? " + " : " _ ");
  EXPECT_EQ(board.Text(Field::L_pr2), c.pr2);
  EXPECT_EQ(board.Text(Field::L_ravno), " = ");
  EXPECT_EQ(board.Text(Field::L_otv), "");
  EXPECT_EQ(board.Text(Field::L_ver), "");

  // The answer with one more fraction digit is another number: wrong.
  const std::string answer = c.answer;
  // The extra digit is 1 because a 0 would leave the value unchanged. "49,95" becomes "49,951",
  // and a whole "50" needs its comma first and becomes "50,1".
  const std::string longer = answer + (answer.find(',') == std::string::npos ? ",1" : "1");
  Press(drill, longer + "?");
  EXPECT_EQ(board.Text(Field::L_ver), "ошибка") << "answered " << longer;
  EXPECT_EQ(board.Text(Field::Lbl_osh), "1");
  // The wrong answer is still in the label after the check, so it takes one erase per typed
  // character before the right one can be entered.
  Press(drill, std::string(longer.size(), '<') + answer + "?");
  EXPECT_EQ(board.Text(Field::L_ver), "верно") << "answered " << answer;
  // Still 1: a right answer adds no error and doesn't take the earlier one back.
  EXPECT_EQ(board.Text(Field::Lbl_osh), "1");
}

// The row's labels stand side by side from Left 56, each at the right edge
// of the one before it as measured with the example's final captions.
TEST_P(DrillExample, LaysTheRowOutFromItsCaptions) {
  const ExampleCase& c = GetParam();
  Show(c.mode, c.parts);

  // Each position adds the width of the caption before it, so a layout done before a swap or a
  // rebuild changed the captions would fail here.
  const int znak = 56 + FakeBoard::WidthOf(Field::L_pr1, c.pr1);
  const int pr2 =
      znak + FakeBoard::WidthOf(Field::L_znak, c.mode == Mode::Addition ? " + " : " _ ");
  const int ravno = pr2 + FakeBoard::WidthOf(Field::L_pr2, c.pr2);
  const int otv = ravno + FakeBoard::WidthOf(Field::L_ravno, " = ");
  EXPECT_EQ(board.Left(Field::L_pr1), 56);
  EXPECT_EQ(board.Left(Field::L_znak), znak);
  EXPECT_EQ(board.Left(Field::L_pr2), pr2);
  EXPECT_EQ(board.Left(Field::L_ravno), ravno);
  EXPECT_EQ(board.Left(Field::L_otv), otv);

  // L_znak is left out because its top depends on the mode: 118 for the plus and 100 for the
  // underscore.
  for (Field f : {Field::L_pr1, Field::L_pr2, Field::L_ravno, Field::L_otv}) {
    EXPECT_EQ(board.At(f).top, 116) << FieldName(f);
  }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DrillExample, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

using DrillTask = DrillFixture;

// Each subtraction is built from its own draws: the texts that an earlier
// task swapped or rebuilt leave nothing behind. The rebuild adds 2 to the
// drawn fraction digits, not to the 1 that a drawn 0 and 0 is shown as.
TEST_F(DrillTask, EachSubtractionIsBuiltFromItsOwnDraws) {
  struct Step {
    Parts parts;
    const char* pr1;
    const char* pr2;
    const char* answer;
  };
  // The steps go through a rebuild from zeros, a swap, a rebuild of equal values and an example
  // that needs neither. The last shows the same operands as the second but draws them already in
  // order, so a leftover swap would turn them round.
  const Step steps[] = {
      {{0, 0, 0, 0}, "0,2", "0,1", "0,1"},
      {{12, 3, 45, 6}, "45,6", "12,3", "33,3"},
      {{3, 5, 3, 50}, "3,7", "3,50", "0,2"},
      {{45, 6, 12, 3}, "45,6", "12,3", "33,3"},
  };
  drill.Startup();
  // The first example has to come from choosing the mode, because NewTask draws nothing until one
  // is set.
  Show(Mode::Subtraction, steps[0].parts);
  for (const Step& step : steps) {
    // The loop variable refers into the array, so comparing addresses picks out the first step,
    // whose example is already on the board.
    if (&step != &steps[0]) {
      ScriptExample(random, Mode::Subtraction, step.parts);
      drill.NewTask();
    }
    EXPECT_EQ(board.Text(Field::L_pr1), step.pr1);
    EXPECT_EQ(board.Text(Field::L_pr2), step.pr2);
    Press(drill, std::string(step.answer) + "?");
    EXPECT_EQ(board.Text(Field::L_ver), "верно") << step.pr1 << " - " << step.pr2;
  }
  // No right answer was counted as an error in any of the four steps.
  EXPECT_EQ(board.Text(Field::Lbl_osh), "0");
}

TEST_F(DrillTask, NewTaskCountsAndEmptiesTheAnswerAndVerdict) {
  Show(Mode::Addition, {37, 45, 12, 55});
  Press(drill, "49?");
  // Makes sure there is a verdict to clear; otherwise the check for an empty one would prove
  // nothing.
  ASSERT_EQ(board.Text(Field::L_ver), "ошибка");

  ScriptExample(random, Mode::Addition, {1, 2, 3, 4});
  drill.NewTask();
  // The example from Show was the first task, so this one is the second.
  EXPECT_EQ(drill.State().k_zad, 2);
  EXPECT_EQ(board.Text(Field::Lbl_zad), "2");
  EXPECT_EQ(board.Text(Field::L_otv), "");
  EXPECT_EQ(board.Text(Field::L_ver), "");
  EXPECT_EQ(board.Text(Field::L_pr1), "1,2");
  EXPECT_EQ(drill.State().k_osh, 1);  // the task button leaves the errors alone
}

// The answer label keeps the Left the layout gave it while the pupil types.
TEST_F(DrillTask, AnswerGrowsToTheRight) {
  Show(Mode::Addition, {37, 45, 12, 5});
  // The answer is empty when the row is laid out, so its Left comes from the four labels before it
  // alone.
  const int left = board.Left(Field::L_otv);
  Press(drill, "49,95?");
  EXPECT_EQ(board.Left(Field::L_otv), left);
}

TEST_F(DrillTask, WithoutAModeNothingIsDrawn) {
  // Without a mode the call still counts a task and writes the equals sign, but builds no operands
  // and takes no draws.
  drill.NewTask();
  EXPECT_EQ(drill.State().k_zad, 1);
  EXPECT_EQ(board.Text(Field::L_pr1), "");
  EXPECT_EQ(board.Text(Field::L_ravno), " = ");
  EXPECT_EQ(random.draw_count, 0);
}

// What choosing a mode should leave behind: the place of the mode dot, the number kept in the
// state, the height of the sign and the topic caption.
struct ModeCase {
  const char* name;
  Mode mode;
  int indicator_top;
  int rezhim;
  int sign_top;
  const char* topic;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class DrillMode : public DrillFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DrillMode, SetsTheModeAndDrawsAnExample) {
  const ModeCase& c = GetParam();
  // Start from the other mode so that every value has to change.
  Show(c.mode == Mode::Addition ? Mode::Subtraction : Mode::Addition, {1, 2, 3, 4});
  // A size the mode doesn't use, so the 24 expected below has to be set by the second choice and
  // can't be left from the first.
  board.At(Field::L_znak).font_points = 8;

  Show(c.mode, {37, 45, 12, 5});
  EXPECT_EQ(drill.State().rezhim, c.rezhim);
  EXPECT_EQ(board.mode_dot_top, c.indicator_top);
  EXPECT_EQ(board.At(Field::L_znak).top, c.sign_top);
  EXPECT_EQ(board.At(Field::L_znak).font_points, 24);
  EXPECT_EQ(board.Text(Field::L_tema), c.topic);
  EXPECT_EQ(board.Text(Field::L_pr1), "37,45");
  EXPECT_EQ(board.Text(Field::L_znak), c.mode == Mode::Addition ? " + " : " _ ");
  // Switching modes carries the count on: one task from the first mode and one from the second.
  EXPECT_EQ(drill.State().k_zad, 2);
  EXPECT_EQ(board.Text(Field::Lbl_zad), "2");
}

TEST_P(DrillMode, PressingTheSelectedModeAgainCountsATask) {
  const ModeCase& c = GetParam();
  Show(c.mode, {1, 2, 3, 4});
  Show(c.mode, {5, 6, 7, 8});
  EXPECT_EQ(drill.State().rezhim, c.rezhim);
  EXPECT_EQ(drill.State().k_zad, 2);
  EXPECT_EQ(board.Text(Field::Lbl_zad), "2");
  // In subtraction 5,6 is less than 7,8, so the operands are swapped and 7,8 stands first.
  EXPECT_EQ(board.Text(Field::L_pr1), c.mode == Mode::Addition ? "5,6" : "7,8");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrillMode,
    ::testing::Values(ModeCase{"addition", Mode::Addition, 190, 1, 118, "Сложение дробей"},
                      ModeCase{"subtraction", Mode::Subtraction, 225, 2, 100, "Вычитание дробей"}),
    [](const auto& info) { return std::string(info.param.name); });

using DrillStartup = DrillFixture;

TEST_F(DrillStartup, SeedsOnceAndEmptiesTheBoard) {
  drill.Startup();
  EXPECT_EQ(random.randomize_calls, 1);
  // Seeding takes no draws, so a script prepared for the first example is still whole after
  // start-up.
  EXPECT_EQ(random.draw_count, 0);
  for (Field f : {Field::L_pr1, Field::L_znak, Field::L_pr2, Field::L_ravno, Field::L_otv,
                  Field::L_ver, Field::L_tema}) {
    EXPECT_EQ(board.Text(f), "") << FieldName(f);
  }
  // The two counter labels show a zero and are not emptied like the others.
  EXPECT_EQ(board.Text(Field::Lbl_zad), "0");
  EXPECT_EQ(board.Text(Field::Lbl_osh), "0");
  EXPECT_EQ(drill.State().otv_pr, drill::Dec::FromWhole(0));
  EXPECT_EQ(drill.State().k_zad, 0);
  EXPECT_EQ(drill.State().rezhim, 0);
}

// Start-up puts the expected answer back to 0 but leaves the counters and
// the mode as they are.
TEST_F(DrillStartup, ClearsTheExpectedAnswerOnly) {
  // Builds an example with the answer 50, and the wrong "1" then makes the counters and the
  // expected answer non-zero before start-up runs.
  Show(Mode::Addition, {37, 45, 12, 55});
  Press(drill, "1?");
  ASSERT_EQ(board.Text(Field::L_ver), "ошибка");
  drill.Startup();
  // The one call is from Startup, so building the example before it didn't seed.
  EXPECT_EQ(random.randomize_calls, 1);
  EXPECT_EQ(random.draw_count, 4);  // the example's, none more
  EXPECT_EQ(drill.State().otv_pr, drill::Dec::FromWhole(0));
  EXPECT_EQ(drill.State().k_zad, 1);
  EXPECT_EQ(drill.State().k_osh, 1);
  EXPECT_EQ(drill.State().rezhim, 1);
  // Label and counter differ at this point: the label reads 0 while k_zad is still 1.
  EXPECT_EQ(board.Text(Field::Lbl_zad), "0");
  EXPECT_EQ(board.Text(Field::L_pr1), "");
}

// What the window's creation runs: the drill's start-up, the stopwatch's,
// then addition.
TEST_F(DrillStartup, OpensWithTheFirstAdditionExample) {
  drill.Startup();
  stopwatch.Startup();
  Show(Mode::Addition, {37, 45, 12, 5});
  EXPECT_EQ(random.randomize_calls, 1);
  EXPECT_EQ(board.Text(Field::L_tema), "Сложение дробей");
  EXPECT_EQ(board.Text(Field::L_pr1), "37,45");
  EXPECT_EQ(board.Text(Field::Lbl_zad), "1");
  EXPECT_EQ(board.Text(Field::Lbl_osh), "0");
  // Neither start-up nor the choice of a mode writes the face, so this is what the board held from
  // the beginning.
  EXPECT_EQ(board.Face(), "00:00");
  EXPECT_FALSE(board.timer_enabled);
}

using DrillReset = DrillFixture;

TEST_F(DrillReset, CountsTheNewExampleAndClearsTheErrors) {
  drill.Startup();
  Show(Mode::Subtraction, {12, 3, 45, 6});
  ScriptExample(random, Mode::Subtraction, {1, 2, 3, 4});
  drill.NewTask();
  // Each check of a wrong answer counts, even with nothing retyped between, so two checks of "1"
  // give two errors.
  Press(drill, "1??");
  ASSERT_EQ(drill.State().k_osh, 2);
  ASSERT_EQ(drill.State().k_zad, 2);

  // Reset builds an example at once, so its draws must be in place before the call.
  ScriptExample(random, Mode::Subtraction, {78, 93, 75, 14});
  drill.Reset();
  // The count restarts at 1 and not 0, because the new example is itself a task.
  EXPECT_EQ(drill.State().k_zad, 1);
  EXPECT_EQ(board.Text(Field::Lbl_zad), "1");
  EXPECT_EQ(drill.State().k_osh, 0);
  EXPECT_EQ(board.Text(Field::Lbl_osh), "0");
  // The mode stays; the board shows the new example with empty answer and verdict.
  EXPECT_EQ(drill.State().rezhim, 2);
  EXPECT_EQ(board.Text(Field::L_pr1), "78,93");
  EXPECT_EQ(board.Text(Field::L_otv), "");
  EXPECT_EQ(board.Text(Field::L_ver), "");
  // 78,93 less 75,14 is 3,79, so the check goes by the new example and not by the one it replaced.
  Press(drill, "3,79?");
  EXPECT_EQ(board.Text(Field::L_ver), "верно");
}

}  // namespace
}  // namespace drill_test
