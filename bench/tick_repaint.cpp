// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What a running stopwatch repaints: the real window on Qt's offscreen
// platform, the stopwatch started with its key, then one hour of ticks
// (every digit rolls over, 59:59 back to 00:00 included) with the region
// that each tick's repaint covered.
//
//   kramelit-tick-repaint [--ticks N]
//
// Prints key=value lines for bench/run-all.sh; areas are in logical pixels.

#include "bench/Figures.h"
#include "support/offscreen/OffscreenWindow.h"
#include "window/Unit1.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  int ticks = 3600;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::strcmp(argv[i], "--ticks") == 0) ticks = std::atoi(argv[i + 1]);
  if (ticks < 1) {
    std::fprintf(stderr, "usage: kramelit-tick-repaint [--ticks N]\n");
    return 2;
  }
  offscreen::UseOffscreenPlatform(1);
  QApplication app(argc, argv);

  auto form = std::make_unique<TForm1>();
  offscreen::PaintRecorder paints(form.get());
  form->AfterConstruction();
  offscreen::ShowAndWait(form.get(), paints);

  offscreen::Click(form.get(), form->Image17->BoundsRect().center());
  offscreen::FlushRepaint();
  if (form->Stopwatch().State().sek_vkl != 1 || !form->Timer1->Enabled()) {
    std::fprintf(stderr, "the stopwatch key did not start the stopwatch\n");
    return 1;
  }
  // The ticks are delivered here one by one, through the same handler the
  // timer calls; the timer itself is held so that it adds none of its own.
  form->Timer1->SetEnabled(false);
  paints.Clear();

  const QRegion digits = QRegion(form->Ldm->BoundsRect()) + form->Lm->BoundsRect() +
                         form->Lds->BoundsRect() + form->Ls->BoundsRect();
  long long totalArea = 0, maxArea = 0, outsideArea = 0;
  int paintEvents = 0, ticksWithoutPaint = 0;
  QRegion largest;
  std::map<long long, int> areaCounts;
  double totalUs = 0;
  for (int tick = 0; tick < ticks; ++tick) {
    paints.Clear();
    const auto start = std::chrono::steady_clock::now();
    form->Timer1Timer(form->Timer1);
    offscreen::FlushRepaint();
    totalUs += bench::Microseconds(std::chrono::steady_clock::now() - start);
    const QRegion painted = paints.Painted();
    const long long area = bench::RegionArea(painted);
    paintEvents += paints.Paints();
    if (paints.Paints() == 0) ++ticksWithoutPaint;
    totalArea += area;
    outsideArea += bench::RegionArea(painted.subtracted(digits));
    ++areaCounts[area];
    if (area > maxArea) {
      maxArea = area;
      largest = painted;
    }
  }
  long long typicalArea = 0;
  int typicalCount = 0;
  for (const auto& [area, count] : areaCounts)
    if (count > typicalCount) {
      typicalArea = area;
      typicalCount = count;
    }

  const QString face =
      form->Ldm->Caption() + form->Lm->Caption() + ":" + form->Lds->Caption() + form->Ls->Caption();
  std::printf("tick.ticks=%d\n", ticks);
  std::printf("tick.face_after=%s\n", face.toStdString().c_str());
  std::printf("tick.paint_events=%d\n", paintEvents);
  std::printf("tick.ticks_without_paint=%d\n", ticksWithoutPaint);
  std::printf("tick.window_area_px=%lld\n", (long long)form->width() * form->height());
  std::printf("tick.digits_area_px=%lld\n", bench::RegionArea(digits));
  std::printf("tick.typical_area_px=%lld\n", typicalArea);
  std::printf("tick.mean_area_px=%.0f\n", double(totalArea) / ticks);
  std::printf("tick.max_area_px=%lld\n", maxArea);
  std::printf("tick.max_region=%s\n", bench::Describe(largest).c_str());
  std::printf("tick.outside_digits_px=%lld\n", outsideArea);
  std::printf("tick.mean_us=%.1f\n", totalUs / ticks);
  return 0;
}
