// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "FakeBoard.h"
#include "drill/Drill.h"

namespace drill_test {
namespace {

// Drives the stopwatch by hand on a fake board, where one call to Tick stands for one second, and
// reads back the face, the timer flag and the stored digits. The fixture has it running before
// each test body, so the first StartStop in a body stops it. The start-up test builds its own
// board and stopwatch instead. The last two tests work the drill and the stopwatch in turn on one
// board to show that neither disturbs the other.
class DrillStopwatch : public DrillFixture {
 protected:
  void SetUp() override {
    stopwatch.Startup();
    stopwatch.StartStop();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a stopped
    // stopwatch.
    ASSERT_TRUE(board.timer_enabled);
  }
  void Tick(int times) {
    for (int i = 0; i < times; ++i) stopwatch.Tick();
  }
};

struct TicksCase {
  int ticks;
  const char* face;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TicksCase;
// without it failures would print the struct's raw bytes.
void PrintTo(const TicksCase& c, std::ostream* os) { *os << c.ticks << " ticks"; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base.
class DrillStopwatchFace : public DrillStopwatch,
                           public ::testing::WithParamInterface<TicksCase> {};

TEST_P(DrillStopwatchFace, ShowsMinutesAndSeconds) {
  Tick(GetParam().ticks);
  EXPECT_EQ(board.Face(), GetParam().face);
}

// The counts sit on both sides of each carry: 9 and 10, 59 and 60, 599 and 600, 3599 and 3600. The
// face has no hours, so 7275, two hours and 75 seconds, shows "01:15".
INSTANTIATE_TEST_SUITE_P(
    Cases, DrillStopwatchFace,
    ::testing::Values(TicksCase{0, "00:00"}, TicksCase{1, "00:01"}, TicksCase{9, "00:09"},
                      TicksCase{10, "00:10"}, TicksCase{59, "00:59"}, TicksCase{60, "01:00"},
                      TicksCase{75, "01:15"}, TicksCase{599, "09:59"}, TicksCase{600, "10:00"},
                      TicksCase{3599, "59:59"}, TicksCase{3600, "00:00"}, TicksCase{3601, "00:01"},
                      TicksCase{7275, "01:15"}),
    [](const auto& info) { return "ticks_" + std::to_string(info.param.ticks); });

// Every second of two full rounds against a face worked out from the count.
TEST_F(DrillStopwatch, EverySecondMatchesTheElapsedTime) {
  for (int elapsed = 1; elapsed <= 7200; ++elapsed) {
    stopwatch.Tick();
    char face[8];
    // Division and remainder group from the left: 3675 gives 61 minutes, then 1, and 15 seconds,
    // so "01:15".
    std::snprintf(face, sizeof face, "%02d:%02d", elapsed / 60 % 60, elapsed % 60);
    ASSERT_EQ(board.Face(), face) << "after " << elapsed << " ticks";
  }
}

TEST_F(DrillStopwatch, StopKeepsTheTimeAndStartBeginsAgain) {
  Tick(75);
  stopwatch.StartStop();
  EXPECT_FALSE(board.timer_enabled);
  EXPECT_EQ(stopwatch.State().sek_vkl, 0);
  EXPECT_EQ(board.Face(), "01:15");

  stopwatch.StartStop();
  EXPECT_TRUE(board.timer_enabled);
  EXPECT_EQ(stopwatch.State().sek_vkl, 1);
  EXPECT_EQ(board.Face(), "00:00");
  Tick(1);
  // A start that only cleared the face would show "01:16" here.
  EXPECT_EQ(board.Face(), "00:01");
}

// Start-up stands the stopwatch still, whatever it showed, without touching
// the face or the timer; n_s is left as it was, since it is zero from load.
TEST(DrillStopwatchStartup, StandsAtZeroWithoutTouchingTheFaceOrTimer) {
  FakeBoard board;
  drill::Stopwatch stopwatch{board};
  stopwatch.StartStop();
  // These 1665 ticks leave four non-zero digits, 27:45, so clearing any of them can be noticed.
  for (int i = 0; i < 27 * 60 + 45; ++i) stopwatch.Tick();
  ASSERT_EQ(board.Face(), "27:45");
  // Switches are counted because turning the timer off and on again would leave the flag
  // unchanged.
  const int switches = board.timer_switches;

  stopwatch.Startup();
  EXPECT_EQ(stopwatch.State().n_s, 5);
  EXPECT_EQ(stopwatch.State().n_ds, 0);
  EXPECT_EQ(stopwatch.State().n_m, 0);
  EXPECT_EQ(stopwatch.State().n_dm, 0);
  EXPECT_EQ(stopwatch.State().sek_vkl, 0);
  EXPECT_EQ(board.Face(), "27:45");
  EXPECT_EQ(board.timer_switches, switches);

  // Standing, the key starts it afresh.
  stopwatch.StartStop();
  EXPECT_EQ(board.timer_switches, switches + 1);
  EXPECT_TRUE(board.timer_enabled);
  EXPECT_EQ(stopwatch.State().sek_vkl, 1);
  EXPECT_EQ(board.Face(), "00:00");
}

// The stopwatch and the drill share only the board.
TEST_F(DrillStopwatch, DrillOperationsLeaveItAlone) {
  Tick(5);
  const int switches = board.timer_switches;

  drill.Startup();
  Show(Mode::Addition, {37, 45, 12, 5});
  // Erasing the 9 leaves "49,5", which is not 49,95, so the wrong-answer path runs too.
  Press(drill, "49,9<5?");
  ScriptExample(random, Mode::Addition, {1, 2, 3, 4});
  drill.NewTask();
  Show(Mode::Subtraction, {12, 3, 45, 6});
  ScriptExample(random, Mode::Subtraction, {5, 11, 5, 1});
  drill.Reset();

  EXPECT_EQ(board.Face(), "00:05");
  EXPECT_EQ(stopwatch.State().n_s, 5);
  EXPECT_EQ(stopwatch.State().sek_vkl, 1);
  EXPECT_TRUE(board.timer_enabled);
  EXPECT_EQ(board.timer_switches, switches);
}

TEST_F(DrillStopwatch, StartAndStopLeaveTheDrillAlone) {
  // The fixture left it running; stopping it here makes the later pair of calls a start and a
  // stop.
  stopwatch.StartStop();
  Show(Mode::Subtraction, {78, 93, 75, 14});
  Press(drill, "3,7?");
  // A copy of the whole board, taken after a wrong answer so that the verdict and error labels
  // have something to lose.
  const FakeBoard before = board;
  const drill::Dec expected = drill.State().otv_pr;

  stopwatch.StartStop();
  Tick(3);
  stopwatch.StartStop();

  for (Field f : {Field::L_tema, Field::L_pr1, Field::L_znak, Field::L_pr2, Field::L_ravno,
                  Field::L_otv, Field::L_ver, Field::Lbl_zad, Field::Lbl_osh}) {
    EXPECT_EQ(board.Text(f), before.Text(f)) << FieldName(f);
    EXPECT_EQ(board.Left(f), before.Left(f)) << FieldName(f);
  }
  EXPECT_EQ(drill.State().k_zad, 1);
  EXPECT_EQ(drill.State().k_osh, 1);
  EXPECT_EQ(drill.State().rezhim, 2);
  EXPECT_EQ(drill.State().otv_pr, expected);
  // One example costs four draws, so the stopwatch took none.
  EXPECT_EQ(random.draw_count, 4);
}

}  // namespace
}  // namespace drill_test
