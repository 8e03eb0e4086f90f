// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Starts the stopwatch with a click on its key and lets the real timer run
// the face for the given number of seconds (argument 1, default 600), while
// a pupil types now and then. At every tick it compares the face's MM:SS
// with the steady clock's time since the click.
//
// A tick may come late (the event loop was busy, the machine loaded) but
// never early, and a precise timer schedules each tick a whole period after
// the one before it was due, not after it came, so lateness does not add
// up. Hence two bounds that noise cannot fake:
//  - a tick that comes before k whole seconds have passed since the click
//    means a timer that runs fast;
//  - tick k, seen d ms after k whole seconds, shows that the timer is at
//    most d / k ms a second slow; the least of these over all ticks bounds
//    the slowness. A timer 0.5 % slow is 5 ms a second behind at every
//    tick; a sound one needs only one tick out of ten on time to stay far
//    below the limit of 2.5 ms a second.
// ctest runs ten seconds of it; the soak runs ten minutes, where the face
// must also never be a whole second off.
//
// Prints the figures; exits 1 if the timer is not the stopwatch's (period,
// precision), a tick came early, was lost or doubled, the face did not show
// the ticks, or the slowness bound was reached.

#include "tests/support/places.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Keys a pupil types on while the stopwatch runs: digits, comma, delete,
// check, and the task button (which never touches the stopwatch). Clicked
// where the window's own tables put them.
std::vector<QPoint> BusyPlaces() {
  namespace places = kramelit::places;
  return {places::Typing('5'), places::Typing('6'), places::Typing('2'), places::Typing(','),
          places::Delete(),    places::Check(),     places::kTask};
}

int FaceSeconds(TForm1& form) {
  const int dm = form.Ldm->Caption().toInt(), m = form.Lm->Caption().toInt();
  const int ds = form.Lds->Caption().toInt(), s = form.Ls->Caption().toInt();
  return ((dm * 10 + m) * 6 + ds) * 10 + s;
}

// A sound timer's lateness, loaded machine and all, stays far below this
// at one tick out of many; a timer 0.5 % slow is at 5.
constexpr double kSlownessLimitMsPerSecond = 2.5;
// The event loop's clock and ours may round the same instant apart.
constexpr double kEarlyToleranceMs = 1.0;

struct Figures {
  long ticks = 0;
  double minOffsetMs = 1e9, maxOffsetMs = -1e9, sumOffsetMs = 0, lastOffsetMs = 0;
  long faceMismatches = 0;  // the face did not show the number of ticks
  double earliestMs = 1e9;  // the most a tick came before its second (negative: early)
  long earliestTick = 0;
  double slownessMsPerSecond = 1e9;  // the least of (lateness of tick k) / k
  double firstTickMs = 0, lastTickMs = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
  if (!(seconds >= 1)) {
    std::fprintf(stderr, "usage: stopwatch_drift [seconds >= 1]\n");
    return 2;
  }

  auto form = std::make_unique<TForm1>();
  form->AfterConstruction();

  bool ok = true;
  // What the window asks of its timer, read back from the timer itself.
  std::printf("drift: Timer1 is set to %d ms, %s\n", form->Timer1->Interval(),
              form->Timer1->TimerType() == Qt::PreciseTimer ? "precise" : "not precise");
  if (form->Timer1->Interval() != 1000) {
    std::printf("drift: FAIL: the stopwatch's timer ticks every %d ms, not every 1000 ms\n",
                form->Timer1->Interval());
    ok = false;
  }
  if (form->Timer1->TimerType() != Qt::PreciseTimer) {
    std::printf(
        "drift: FAIL: the stopwatch's timer is not a precise one; a coarse timer may "
        "move a tick by 5 %% of its period to suit the system\n");
    ok = false;
  }

  Figures figures;
  // Before the click and after it: the timer started somewhere in between.
  // Earliness is measured from the first, slowness from the second, so the
  // time the click takes counts against neither verdict.
  Clock::time_point beforeClick, afterClick;
  const auto tick = form->Timer1->OnTimer;
  form->Timer1->OnTimer = [&](TObject* sender) {
    const Clock::time_point now = Clock::now();
    tick(sender);
    const double elapsedMs = std::chrono::duration<double, std::milli>(now - beforeClick).count();
    const double sinceStartMs = std::chrono::duration<double, std::milli>(now - afterClick).count();
    ++figures.ticks;
    const double due = double(figures.ticks) * 1000.0;
    if (elapsedMs - due < figures.earliestMs) {
      figures.earliestMs = elapsedMs - due;
      figures.earliestTick = figures.ticks;
    }
    figures.slownessMsPerSecond =
        std::min(figures.slownessMsPerSecond, (sinceStartMs - due) / double(figures.ticks));
    if (figures.ticks == 1) figures.firstTickMs = elapsedMs;
    figures.lastTickMs = elapsedMs;
    // 3600 ticks wrap the face to 00:00; a run longer than an hour compares
    // within the hour.
    const int face = FaceSeconds(*form);
    if (face != figures.ticks % 3600) ++figures.faceMismatches;
    const double offset = face * 1000.0 - std::fmod(elapsedMs, 3600000.0);
    figures.minOffsetMs = std::min(figures.minOffsetMs, offset);
    figures.maxOffsetMs = std::max(figures.maxOffsetMs, offset);
    figures.sumOffsetMs += offset;
    figures.lastOffsetMs = offset;
    if (figures.ticks % 60 == 0)
      std::printf("drift: %ld s, face %s%s:%s%s, face minus wall clock %+.1f ms\n", figures.ticks,
                  qPrintable(form->Ldm->Caption()), qPrintable(form->Lm->Caption()),
                  qPrintable(form->Lds->Caption()), qPrintable(form->Ls->Caption()), offset);
    std::fflush(stdout);
  };

  std::mt19937 pupil(12345);
  const std::vector<QPoint> busyPlaces = BusyPlaces();
  // Read before the clock starts: the first look-up loads the keys' pictures.
  const QPoint stopwatchKey = kramelit::places::Stopwatch();
  QTimer typing;
  typing.setInterval(330);
  QObject::connect(&typing, &QTimer::timeout, [&] {
    const QPoint at = busyPlaces[pupil() % busyPlaces.size()];
    QTest::mouseClick(form.get(), Qt::LeftButton, {}, at);
  });

  beforeClick = Clock::now();
  QTest::mouseClick(form.get(), Qt::LeftButton, {}, stopwatchKey);
  afterClick = Clock::now();
  if (!form->Timer1->Enabled()) {
    std::fprintf(stderr, "drift: FAIL: the stopwatch key did not start the timer\n");
    return 1;
  }
  typing.start();
  // Half a second past the last whole second, so that tick is in.
  QTimer::singleShot(int(seconds * 1000) + 500, Qt::PreciseTimer, &app, [&] { app.quit(); });
  app.exec();
  const double wallSeconds = std::chrono::duration<double>(Clock::now() - beforeClick).count();

  const long expectedTicks = long(wallSeconds);
  std::printf(
      "drift: %ld ticks in %.3f s of wall clock; face minus wall clock at each tick: "
      "min %+.1f ms, max %+.1f ms, mean %+.1f ms, last %+.1f ms; face/tick mismatches %ld\n",
      figures.ticks, wallSeconds, figures.minOffsetMs, figures.maxOffsetMs,
      figures.ticks ? figures.sumOffsetMs / double(figures.ticks) : 0.0, figures.lastOffsetMs,
      figures.faceMismatches);
  if (figures.ticks >= 2)
    std::printf(
        "drift: mean period %.3f ms over %ld ticks; the earliest tick (%ld) came %+.2f ms from "
        "its second; slow by at most %.3f ms a second (limit %.1f)\n",
        (figures.lastTickMs - figures.firstTickMs) / double(figures.ticks - 1), figures.ticks,
        figures.earliestTick, figures.earliestMs, figures.slownessMsPerSecond,
        kSlownessLimitMsPerSecond);

  if (figures.ticks < expectedTicks - 1 || figures.ticks > expectedTicks) {
    std::printf("drift: FAIL: %ld ticks in %.3f s\n", figures.ticks, wallSeconds);
    ok = false;
  }
  if (figures.faceMismatches) {
    std::printf("drift: FAIL: the face did not show the ticks %ld times\n", figures.faceMismatches);
    ok = false;
  }
  if (figures.maxOffsetMs >= 1000.0 || figures.minOffsetMs <= -1000.0) {
    std::printf("drift: FAIL: the face ran ahead of or a whole second behind the wall clock\n");
    ok = false;
  }
  if (figures.ticks > 0 && figures.earliestMs < -kEarlyToleranceMs) {
    std::printf("drift: FAIL: tick %ld came %.2f ms before its second: the stopwatch runs fast\n",
                figures.earliestTick, -figures.earliestMs);
    ok = false;
  }
  if (figures.ticks > 0 && figures.slownessMsPerSecond >= kSlownessLimitMsPerSecond) {
    std::printf(
        "drift: FAIL: every tick came late by at least %.2f ms per second since the "
        "start: the stopwatch runs slow\n",
        figures.slownessMsPerSecond);
    ok = false;
  }
  std::printf("drift: %s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
