// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a key press costs as the answer grows, and what the heap holds after
// many presses, on the real window on Qt's offscreen platform.
//
//   kramelit-long-answer [--scale S] [--samples N]
//
// For each answer length the answer is typed up to that length, then N
// presses of a digit and of delete (each with its repaint) are timed at
// that length. The heap is read after 0, 500 and 5,000 presses and as many
// deletes. Prints key=value lines for bench/run-all.sh; times in microseconds.

#include "bench/Figures.h"
#include "support/offscreen/OffscreenWindow.h"
#include "window/Unit1.h"

#include <QApplication>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return (long long)info.uordblks + (long long)info.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
  double scale = 1;
  int samples = 400;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--scale") == 0)
      scale = std::atof(argv[i + 1]);
    else if (std::strcmp(argv[i], "--samples") == 0)
      samples = std::max(1, std::atoi(argv[i + 1]));
  }
  offscreen::UseOffscreenPlatform(scale);
  QApplication app(argc, argv);
  TForm1 form;
  offscreen::PaintRecorder recorder(&form);
  form.AfterConstruction();
  offscreen::ShowAndWait(&form, recorder);
  const QPoint digit = form.Image5->BoundsRect().center();  // 7
  const QPoint erase = form.Image15->BoundsRect().center();
  auto press = [&](QPoint at) {
    offscreen::Click(&form, at);
    offscreen::FlushRepaint();
  };

  // The heap first, on a fresh answer.
  const long long start = HeapInUse();
  int typed = 0;
  for (const int presses : {500, 5000}) {
    for (; typed < presses; ++typed) press(digit);
    for (int i = 0; i < presses; ++i) press(erase);
    std::printf("heap.after_%d_kb=%.0f\n", presses, double(HeapInUse() - start) / 1024);
    typed = 0;
  }
  std::printf("heap.after_0_kb=0\n");

  int length = 0;
  for (const int wanted : {10, 1000, 10000, 100000}) {
    for (; length < wanted; ++length) offscreen::Click(&form, digit);
    offscreen::FlushRepaint();
    std::vector<double> times;
    recorder.Clear();
    for (int i = 0; i < samples; ++i) {
      // A digit and a delete: the answer stays at its length.
      for (const QPoint at : {digit, erase}) {
        const Clock::time_point t = Clock::now();
        press(at);
        times.push_back(bench::Microseconds(Clock::now() - t));
      }
    }
    if (recorder.Paints() < samples) {
      std::fprintf(stderr, "kramelit-long-answer: presses repainted nothing\n");
      return 1;
    }
    std::printf("press.at_%d.p50_us=%.1f\n", wanted, bench::Percentile(times, 0.5));
    std::printf("press.at_%d.mean_us=%.1f\n", wanted, [&] {
      double s = 0;
      for (double v : times) s += v;
      return s / double(times.size());
    }());
  }
  return 0;
}
