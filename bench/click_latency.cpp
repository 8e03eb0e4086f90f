// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Click to pixels on the real window: each click is timed from the mouse
// event sent to the repaint it caused painted and flushed, on Qt's
// offscreen platform. One cycle is a digit key, the check key and the task
// button, as a pupil answers; the bare baseline window's click (a new line
// of text) is timed the same way for comparison.
//
//   kramelit-click-latency [--scale S] [--cycles N] [--warmup N] [--dump FILE]
//
// --dump writes every kept sample, one line per click: its kind and time.
// Prints key=value lines for bench/run-all.sh; times are in microseconds.

#include "bench/Figures.h"
#include "bench/baseline/BaselineWindow.h"
#include "support/offscreen/OffscreenWindow.h"
#include "window/Unit1.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Target {
  const char* name;
  QPoint pos;  // the middle of the control, client coordinates
};

// The digit 5, the check key, the task button, clicked in their middles.
std::vector<Target> DrillCycle(const TForm1& form) {
  return {{"key", form.Image11->BoundsRect().center()},
          {"check", form.Image16->BoundsRect().center()},
          {"task", form.SB_zad->BoundsRect().center()}};
}

struct Timings {
  std::vector<double> samples;
  int unpainted = 0;  // clicks after which nothing was repainted
};

double TimeOneClick(QWidget* window, offscreen::PaintRecorder& recorder, QPoint pos, Timings& into,
                    bool keep) {
  recorder.Clear();
  const Clock::time_point start = Clock::now();
  offscreen::Click(window, pos);
  offscreen::FlushRepaint();
  const double us = bench::Microseconds(Clock::now() - start);
  if (keep) {
    into.samples.push_back(us);
    if (recorder.Paints() == 0) ++into.unpainted;
  }
  return us;
}

void Report(const std::string& key, const Timings& t) {
  std::printf("%s.clicks=%zu\n", key.c_str(), t.samples.size());
  std::printf("%s.p50_us=%.1f\n", key.c_str(), bench::Percentile(t.samples, 0.50));
  std::printf("%s.p90_us=%.1f\n", key.c_str(), bench::Percentile(t.samples, 0.90));
  std::printf("%s.p99_us=%.1f\n", key.c_str(), bench::Percentile(t.samples, 0.99));
  std::printf("%s.p999_us=%.1f\n", key.c_str(), bench::Percentile(t.samples, 0.999));
  std::printf("%s.max_us=%.1f\n", key.c_str(), bench::Percentile(t.samples, 1.0));
  std::printf("%s.unpainted=%d\n", key.c_str(), t.unpainted);
}

}  // namespace

int main(int argc, char** argv) {
  double scale = 1;
  int cycles = 3400;
  int warmup = 100;
  const char* dump = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--scale") == 0)
      scale = std::atof(argv[i + 1]);
    else if (std::strcmp(argv[i], "--cycles") == 0)
      cycles = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--warmup") == 0)
      warmup = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--dump") == 0)
      dump = argv[i + 1];
  }
  if (scale <= 0 || cycles < 1 || warmup < 0) {
    std::fprintf(
        stderr,
        "usage: kramelit-click-latency [--scale S] [--cycles N] [--warmup N] [--dump FILE]\n");
    return 2;
  }
  offscreen::UseOffscreenPlatform(scale);
  QApplication app(argc, argv);

  auto form = std::make_unique<TForm1>();
  offscreen::PaintRecorder formPaints(form.get());
  form->AfterConstruction();
  offscreen::ShowAndWait(form.get(), formPaints);
  std::printf("click.dpr=%.2f\n", form->devicePixelRatioF());

  const std::vector<Target> drillCycle = DrillCycle(*form);
  const int tasksBefore = form->Drill().State().k_zad;
  std::vector<Timings> perKind(drillCycle.size());
  Timings all;
  for (int cycle = 0; cycle < warmup + cycles; ++cycle) {
    const bool keep = cycle >= warmup;
    for (std::size_t k = 0; k < drillCycle.size(); ++k) {
      const double us = TimeOneClick(form.get(), formPaints, drillCycle[k].pos, perKind[k], keep);
      if (keep) {
        all.samples.push_back(us);
        if (formPaints.Paints() == 0) ++all.unpainted;
      }
    }
  }
  // Every task click must have drawn a new example, or the clicks missed.
  const int tasksDrawn = form->Drill().State().k_zad - tasksBefore;
  std::printf("click.tasks_drawn=%d\n", tasksDrawn);
  if (tasksDrawn != warmup + cycles) {
    std::fprintf(stderr, "the task button took %d of %d clicks\n", tasksDrawn, warmup + cycles);
    return 1;
  }
  if (dump) {
    if (FILE* out = std::fopen(dump, "w")) {
      for (std::size_t i = 0; i < all.samples.size(); ++i)
        std::fprintf(out, "%s %.1f\n", drillCycle[i % drillCycle.size()].name, all.samples[i]);
      std::fclose(out);
    }
  }
  Report("click.all", all);
  for (std::size_t k = 0; k < drillCycle.size(); ++k)
    Report(std::string("click.") + drillCycle[k].name, perKind[k]);
  form.reset();

  BaselineWindow baseline;
  offscreen::PaintRecorder baselinePaints(&baseline);
  offscreen::ShowAndWait(&baseline, baselinePaints);
  Timings base;
  const int baselineClicks = int(drillCycle.size()) * cycles;
  const QPoint where = baseline.TextBox().center();
  for (int i = 0; i < warmup + baselineClicks; ++i)
    TimeOneClick(&baseline, baselinePaints, where, base, i >= warmup);
  Report("click.baseline", base);
  return 0;
}
