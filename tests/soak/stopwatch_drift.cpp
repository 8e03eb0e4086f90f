// Starts the stopwatch with a click on its key and lets the real timer run
// the face for the given number of seconds (argument 1, default 600), while
// a pupil types now and then. At every tick it compares the face's MM:SS
// with the wall-clock time since the click. The face may run behind by the
// timer's latency, but it must never be a whole second behind or ahead.
//
// Prints the figures; exits 1 if the face was a whole second off, or a tick
// was lost or doubled.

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

namespace {

using Clock = std::chrono::steady_clock;

const QPoint kStopwatchKey{289 + 25, 620 + 24};
// Keys a pupil types on while the stopwatch runs: digits, comma, delete,
// check, and the task button (which never touches the stopwatch).
const QPoint kBusyPlaces[] = {{79 + 25, 300 + 24},  {149 + 25, 300 + 24}, {219 + 25, 370 + 24},
                              {79 + 25, 440 + 24},  {149 + 60, 440 + 24}, {289 + 60, 440 + 24},
                              {494 + 75, 470 + 15}};

int FaceSeconds(TForm1& form) {
  const int dm = form.Ldm->Caption().toInt(), m = form.Lm->Caption().toInt();
  const int ds = form.Lds->Caption().toInt(), s = form.Ls->Caption().toInt();
  return ((dm * 10 + m) * 6 + ds) * 10 + s;
}

struct Figures {
  long ticks = 0;
  double minOffsetMs = 1e9, maxOffsetMs = -1e9, sumOffsetMs = 0, lastOffsetMs = 0;
  long faceMismatches = 0;  // the face did not show the number of ticks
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

  Figures figures;
  Clock::time_point start;
  const auto tick = form->Timer1->OnTimer;
  form->Timer1->OnTimer = [&](TObject* sender) {
    tick(sender);
    const double elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++figures.ticks;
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
  QTimer typing;
  typing.setInterval(330);
  QObject::connect(&typing, &QTimer::timeout, [&] {
    const QPoint at = kBusyPlaces[pupil() % std::size(kBusyPlaces)];
    QTest::mouseClick(form.get(), Qt::LeftButton, {}, at);
  });

  // The clock starts before the click, so the time the click takes counts
  // against the face, never for it.
  start = Clock::now();
  QTest::mouseClick(form.get(), Qt::LeftButton, {}, kStopwatchKey);
  if (!form->Timer1->Enabled()) {
    std::fprintf(stderr, "drift: FAIL: the stopwatch key did not start the timer\n");
    return 1;
  }
  typing.start();
  // Half a second past the last whole second, so that tick is in.
  QTimer::singleShot(int(seconds * 1000) + 500, Qt::PreciseTimer, &app, [&] { app.quit(); });
  app.exec();
  const double wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();

  const long expectedTicks = long(wallSeconds);
  std::printf(
      "drift: %ld ticks in %.3f s of wall clock; face minus wall clock at each tick: "
      "min %+.1f ms, max %+.1f ms, mean %+.1f ms, last %+.1f ms; face/tick mismatches %ld\n",
      figures.ticks, wallSeconds, figures.minOffsetMs, figures.maxOffsetMs,
      figures.ticks ? figures.sumOffsetMs / double(figures.ticks) : 0.0, figures.lastOffsetMs,
      figures.faceMismatches);

  bool ok = true;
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
  std::printf("drift: %s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
