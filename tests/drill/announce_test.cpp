// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is told, from the drill's and the stopwatch's state:
// one row for each text and each case that reads differently, written out
// by hand as the window and the page say them; then the same texts from a
// drill that has really drawn its example and a stopwatch that has ticked.

#include "drill/Announce.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FakeBoard.h"

namespace {

using drill::DrillState;
using drill::StopwatchState;

// Each value picks one announcement function in Say. A new value needs its own case there, or its
// rows are compared with an empty string.
enum class Text {
  kExample,
  kTask,
  kNewTask,
  kReset,
  kAnswer,
  kVerdict,
  kCounter,
  kStopwatch,
  kSwitch,
  kKey
};

// Rows fill this aggregate by position, so reordering or inserting a field shifts the initialisers
// in kCases. A row passes {} for whichever state its text does not read.
struct Case {
  const char* why;
  Text text;
  DrillState drill;
  StopwatchState stopwatch;
  // What only a label holds: the answer, the verdict or a counter's word.
  const char* shown;
  // The exact words expected, punctuation included. An empty string means that nothing is to be
  // said.
  const char* said;
};

// Builds a state without running a drill. The operands are text with a decimal comma, and rezhim
// is 1 for addition, 2 for subtraction and 0 before a mode is chosen. Fields not named here keep
// DrillState's defaults.
DrillState Drill(std::int32_t rezhim, const char* s_pr1, const char* s_pr2, std::int32_t k_zad = 0,
                 std::int32_t k_osh = 0) {
  DrillState state;
  state.rezhim = rezhim;
  state.s_pr1 = s_pr1;
  state.s_pr2 = s_pr2;
  state.k_zad = k_zad;
  state.k_osh = k_osh;
  return state;
}

// The two counters differ, 5 tasks and 3 errors, so a text that reads the wrong one fails. These
// states must stay above kCases, which copies them during initialisation.
const DrillState kAddition = Drill(1, "37,45", "12,5", 5, 3);
const DrillState kSubtraction = Drill(2, "8,3", "1,7");
// The words for 37,45 + 12,5. The number of decimals names the fraction: two digits are read as
// сотых, one as десятых.
constexpr char kExample[] =
    "тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых равно";

// The edges worth keeping are the length limit and the stopwatch digits. "1234567890,12345" is 10
// + 1 + 5 = 16 characters and is still spelled out, while one more gives the refusal. On the
// stopwatch n_dm and n_ds are tens, so 5 and 9 are read as 59.
const Case kCases[] = {
    {"addition", Text::kExample, kAddition, {}, "", kExample},
    {"subtraction, its sign read as минус",
     Text::kExample,
     kSubtraction,
     {},
     "",
     "восемь целых три десятых минус одна целая семь десятых равно"},
    {"no mode yet: no example", Text::kExample, Drill(0, "5,5", "1,1", 1), {}, "", ""},
    {"the topic first",
     Text::kTask,
     kAddition,
     {},
     "",
     "Сложение дробей. тридцать семь целых сорок пять сотых плюс двенадцать целых пять десятых "
     "равно"},
    {"subtraction's topic",
     Text::kTask,
     kSubtraction,
     {},
     "",
     "Вычитание дробей. восемь целых три десятых минус одна целая семь десятых равно"},
    {"a new task, its number first",
     Text::kNewTask,
     Drill(1, "8,3", "1,7", 6, 2),
     {},
     "",
     "задание 6. восемь целых три десятых плюс одна целая семь десятых равно"},
    {"a reset, both counters first",
     Text::kReset,
     Drill(2, "8,3", "1,7", 1, 0),
     {},
     "",
     "задания 1. ошибки 0. восемь целых три десятых минус одна целая семь десятых равно"},
    {"an empty answer", Text::kAnswer, kAddition, {}, "", "ответ пуст"},
    {"an answer",
     Text::kAnswer,
     kAddition,
     {},
     "49,95",
     "ответ сорок девять целых девяносто пять сотых"},
    {"a comma still last", Text::kAnswer, kAddition, {}, "12,", "ответ двенадцать запятая"},
    {"sixteen characters are still read",
     Text::kAnswer,
     kAddition,
     {},
     "1234567890,12345",
     "ответ один два три четыре пять шесть семь восемь девять ноль запятая один два три четыре "
     "пять"},
    {"seventeen are not",
     Text::kAnswer,
     kAddition,
     {},
     "12345678901234567",
     "ответ длиннее шестнадцати знаков"},
    {"right", Text::kVerdict, kAddition, {}, "верно", "верно"},
    {"wrong, with the errors counted", Text::kVerdict, kAddition, {}, "ошибка", "ошибка. ошибки 3"},
    {"no verdict", Text::kVerdict, kAddition, {}, "", ""},
    {"the tasks counter", Text::kCounter, kAddition, {}, "задания", "задания 5"},
    {"the stopwatch's face",
     Text::kStopwatch,
     {},
     {.n_s = 5, .n_ds = 1, .n_m = 1},
     "",
     "секундомер одна минута пятнадцать секунд"},
    {"tens count ten",
     Text::kStopwatch,
     {},
     {.n_s = 9, .n_ds = 5, .n_m = 9, .n_dm = 5},
     "",
     "секундомер пятьдесят девять минут пятьдесят девять секунд"},
    {"started", Text::kSwitch, {}, {.sek_vkl = 1}, "", "секундомер запущен"},
    {"stopped", Text::kSwitch, {}, {.n_s = 3}, "", "секундомер остановлен"},
    {"the stopwatch key, its time first",
     Text::kKey,
     {},
     {.n_ds = 2},
     "запустить или остановить секундомер",
     "ноль минут двадцать секунд. запустить или остановить секундомер"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. A
// failing row is then shown by its reason.
void PrintTo(const Case& c, std::ostream* os) { *os << c.why; }

std::string Say(const Case& c) {
  switch (c.text) {
    case Text::kExample: return drill::ExampleWords(c.drill);
    case Text::kTask: return drill::TaskWords(c.drill);
    case Text::kNewTask: return drill::NewTaskWords(c.drill);
    case Text::kReset: return drill::ResetWords(c.drill, "задания", "ошибки");
    case Text::kAnswer: return drill::AnswerWords(c.shown);
    // The error count comes from the state, not from shown: with k_osh at 3, "ошибка" becomes
    // "ошибка. ошибки 3", while "верно" stays as it is.
    case Text::kVerdict: return drill::VerdictWords(c.shown, "ошибки", c.drill);
    // The number is k_zad whatever word the row puts in shown, so a row for the errors counter
    // would need a case of its own.
    case Text::kCounter: return drill::CounterWords(c.shown, c.drill.k_zad);
    case Text::kStopwatch: return drill::StopwatchWords(c.stopwatch);
    case Text::kSwitch: return drill::StopwatchSwitchWords(c.stopwatch);
    case Text::kKey: return drill::StopwatchKeyWords(c.stopwatch, c.shown);
  }
  return {};
}

class AnnounceTest : public ::testing::TestWithParam<Case> {};

TEST_P(AnnounceTest, SaysWhatTheStateShows) { EXPECT_EQ(Say(GetParam()), GetParam().said); }

INSTANTIATE_TEST_SUITE_P(Texts, AnnounceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Names follow the position in kCases, so a row inserted in the middle
                           // renumbers those after it.
                           return "Row" + std::to_string(info.index);
                         });

// The key that says it all again: the topic, the example, the answer as it
// stands, the verdict where there is one, and both counters.
TEST(EverythingWords, SaysTheWholeBoard) {
  // An empty verdict drops out together with its full stop. A wrong one is said without its count,
  // unlike in VerdictWords, because the errors counter closes the sentence anyway.
  const struct {
    const char* answer;
    const char* verdict;
    std::string said;
  } rows[] = {
      {"", "",
       "Сложение дробей. " + std::string(kExample) + ". ответ пуст. задания 5. ошибки 3"},
      {"49,95", "верно",
       "Сложение дробей. " + std::string(kExample) +
           ". ответ сорок девять целых девяносто пять сотых. верно. задания 5. ошибки 3"},
      {"49,9", "ошибка",
       "Сложение дробей. " + std::string(kExample) +
           ". ответ сорок девять целых девять десятых. ошибка. задания 5. ошибки 3"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(drill::EverythingWords(kAddition, row.answer, row.verdict, "задания", "ошибки"),
              row.said)
        << row.answer << " " << row.verdict;
}

using AnnounceFromTheDrill = drill_test::DrillFixture;
using drill_test::Field;
using drill_test::Mode;

// The larger operand stands first whatever order it was drawn in: the words
// follow the board, not the draws.
TEST_F(AnnounceFromTheDrill, TheExampleIsReadAsTheBoardShowsIt) {
  // The draws give 12,5 first and 37,45 second, so the board has to swap them to keep the
  // difference positive.
  Show(Mode::Subtraction, {12, 5, 37, 45});
  ASSERT_EQ(board.Text(Field::L_pr1), "37,45");
  EXPECT_EQ(drill::ExampleWords(drill.State()),
            "тридцать семь целых сорок пять сотых минус двенадцать целых пять десятых равно");
  // rfind with position 0 can match only at the start, so this checks the prefix alone.
  EXPECT_EQ(drill::TaskWords(drill.State()).rfind("Вычитание дробей. ", 0), 0u);
  // 37,45 - 12,5 is 24,95, so the answer 1 is wrong and brings the error count from 0 to 1.
  drill_test::Press(drill, "1?");
  EXPECT_EQ(drill::VerdictWords(board.Text(Field::L_ver), "ошибки", drill.State()),
            "ошибка. ошибки 1");
}

TEST_F(AnnounceFromTheDrill, TheStopwatchIsReadAsItsFaceShowsIt) {
  stopwatch.Startup();
  stopwatch.StartStop();
  EXPECT_EQ(drill::StopwatchSwitchWords(stopwatch.State()), "секундомер запущен");
  // 75 ticks are 60 + 15 seconds, which carries into the minutes digit.
  for (int i = 0; i < 75; ++i) stopwatch.Tick();
  // Checking the face first ties the words below to what is displayed, and stops the test if the
  // ticks went wrong.
  ASSERT_EQ(board.Face(), "01:15");
  EXPECT_EQ(drill::StopwatchWords(stopwatch.State()), "секундомер одна минута пятнадцать секунд");
  // The second call switches off but keeps the time, so the same words are expected after it.
  stopwatch.StartStop();
  EXPECT_EQ(drill::StopwatchSwitchWords(stopwatch.State()), "секундомер остановлен");
  EXPECT_EQ(drill::StopwatchWords(stopwatch.State()), "секундомер одна минута пятнадцать секунд");
}

}  // namespace
