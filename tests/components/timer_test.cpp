// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

namespace {

// Checks a timer component by its defaults, by when its handler runs and by who owns it. The tick
// tests count calls in a handler that captures local variables by reference, while qWait or
// qWaitFor keeps the event loop turning. Silence is tested by waiting several periods.
TEST(Timer, StartsOffWithAOneSecondInterval) {
  TTimer timer(nullptr);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);
}

TEST(Timer, TicksOnTheGuiThreadWhileEnabled) {
  TTimer timer(nullptr);
  timer.SetInterval(20);
  int ticks = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  QTest::qWait(60);
  EXPECT_EQ(ticks, 0) << "a disabled timer does not tick";
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
  timer.SetEnabled(false);
  const int stopped = ticks;
  // 80 ms is four periods of 20 ms, so a timer still running would add ticks here.
  QTest::qWait(80);
  EXPECT_EQ(ticks, stopped);
}

TEST(Timer, EnablingAgainStartsAFullPeriod) {
  TTimer timer(nullptr);
  timer.SetInterval(800);
  QElapsedTimer clock;
  bool secondRun = false;
  int earlyTicks = 0;
  qint64 tickedAt = -1;
  // Ticks of the first run are counted apart; in the second run only the first tick is timed, with
  // -1 meaning none yet.
  timer.OnTimer = [&](TObject*) {
    if (!secondRun)
      ++earlyTicks;
    else if (tickedAt < 0)
      tickedAt = clock.elapsed();
  };
  timer.SetEnabled(true);
  QTest::qWait(200);  // a quarter of the period has gone
  timer.SetEnabled(false);
  ASSERT_EQ(earlyTicks, 0);
  timer.SetEnabled(true);
  // Started just after enabling, so a full period may read slightly under 800 ms; the bound of 700
  // allows for that.
  clock.start();
  secondRun = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return tickedAt >= 0; }, 5000));
  // A resumed period would have ticked after about 600 ms.
  EXPECT_GE(tickedAt, 700);
}

TEST(Timer, ZeroIntervalNeverTicks) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.SetInterval(0);
  timer.SetEnabled(true);
  QTest::qWait(50);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(ticks, 0);
}

TEST(Timer, BelongsToItsOwner) {
  TForm form;
  auto* timer = new TTimer(&form);
  EXPECT_EQ(timer->Owner(), &form);
  // The form lists the timer as a component but not as a control.
  EXPECT_EQ(form.Components().size(), 1u);
  EXPECT_TRUE(form.Controls().empty());
  auto* marker = new TXPManifest(&form);
  EXPECT_EQ(marker->Owner(), &form);
}

}  // namespace
