// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/ScreenFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QSize kLayout(672, 739);
const QPoint kWanted(120, 10);

struct Case {
  const char* what;
  QRect available;
  QMargins frame;
  qreal ratio;
  qreal scale;  // expected, to a thousandth
  QSize client;
  QPoint frameTopLeft;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class ScreenFitTest : public testing::TestWithParam<Case> {};

TEST_P(ScreenFitTest, LargestScaleThatFitsAndAPlaceInside) {
  const Case& c = GetParam();
  const ScreenFit fit = FitOnScreen({kLayout, c.frame, c.available, kWanted, c.ratio});
  EXPECT_NEAR(fit.scale, c.scale, 1e-3);
  EXPECT_EQ(fit.client, c.client);
  EXPECT_EQ(fit.frameTopLeft, c.frameTopLeft);
  // Whatever the case, the whole frame lies inside the area, and the
  // client keeps the layout's proportions to a pixel.
  const QRect frame(fit.frameTopLeft, fit.client.grownBy(c.frame));
  EXPECT_TRUE(c.available.contains(frame)) << c.what;
  EXPECT_LE(std::abs(fit.client.width() - kLayout.width() * fit.scale), 1);
  EXPECT_LE(std::abs(fit.client.height() - kLayout.height() * fit.scale), 1);
  // The side that sets the scale is a whole number of device pixels.
  if (fit.scale < 1) {
    const qreal across = kLayout.width() * fit.scale * c.ratio;
    const qreal down = kLayout.height() * fit.scale * c.ratio;
    EXPECT_TRUE(std::abs(across - std::round(across)) < 1e-6 ||
                std::abs(down - std::round(down)) < 1e-6)
        << c.what;
  }
}

const QMargins kOpenbox(1, 20, 1, 1);

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFitTest,
    testing::Values(
        // Room enough: the layout's size at the wanted place, whatever the frame.
        Case{"1024x800", {0, 0, 1024, 800}, kOpenbox, 1, 1, kLayout, kWanted},
        Case{"1920x1080 at 2", {0, 0, 960, 540 + 500}, {}, 2, 1, kLayout, kWanted},
        // Netbooks: the height sets the scale, the frame goes to the top.
        Case{"1024x600", {0, 0, 1024, 600}, kOpenbox, 1, 579.0 / 739, {527, 579}, {120, 0}},
        Case{"800x600", {0, 0, 800, 600}, kOpenbox, 1, 579.0 / 739, {527, 579}, {120, 0}},
        // 1366x768 at 125 %: 1092.8 x 614.4 logical pixels, 1092 x 614 whole.
        Case{"1366x768 at 1.25",
             {0, 0, 1092, 614},
             kOpenbox,
             1.25,
             std::floor(593 * 1.25) / 739 / 1.25,
             {540, 593},
             {120, 0}},
        // At 200 %: 683 x 384 logical pixels.
        Case{"1366x768 at 2",
             {0, 0, 683, 384},
             kOpenbox,
             2,
             std::floor(363 * 2.0) / 739 / 2,
             {331, 363},
             {120, 0}},
        // A task bar along the bottom: the work area ends above it.
        Case{"1366x768, bar below",
             {0, 0, 1366, 738},
             kOpenbox,
             1,
             717.0 / 739,
             {652, 717},
             {120, 0}},
        // A panel along the top: the frame starts below it.
        Case{"panel above", {0, 28, 1366, 740}, kOpenbox, 1, 719.0 / 739, {654, 719}, {120, 28}},
        // Too narrow for the wanted place, not for the window: moved left
        // only as far as it must.
        Case{"narrow", {0, 0, 700, 900}, kOpenbox, 1, 1, kLayout, {26, 10}},
        // A monitor whose work area starts right of the desktop's origin:
        // the right edge is the area's, not its width from the origin.
        Case{"narrow, area from x = 60", {60, 0, 700, 900}, kOpenbox, 1, 1, kLayout, {86, 10}},
        // Narrower than the window: the width sets the scale.
        Case{"portrait", {0, 0, 600, 1024}, kOpenbox, 1, 598.0 / 672, {598, 658}, {0, 10}},
        // At 125 % the width sets the scale, its 598 logical pixels of room
        // 747.5 device pixels: the client takes 747, never 748, which would
        // make it 599 logical pixels wide and the frame one too wide.
        Case{"portrait at 1.25",
             {0, 0, 600, 1024},
             kOpenbox,
             1.25,
             747.0 / 672 / 1.25,
             {598, 658},
             {0, 10}},
        // A second monitor left of the first: the place stays on this one.
        Case{"right-hand monitor",
             {1280, 0, 1024, 600},
             kOpenbox,
             1,
             579.0 / 739,
             {527, 579},
             {1280, 0}}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// A Wayland output's scale, from its mode and its logical size, as the
// compositor reports them: whether the program should come up as a Wayland
// client there, drawn at the output's pixels, instead of being stretched.
struct OutputCase {
  const char* what;
  QSize mode;
  QSize logical;
  bool quarterTurned;
  qreal scale;
  bool fractional;
};

TEST(OutputScaleTest, FromModeAndLogicalSize) {
  const OutputCase cases[] = {
      {"1.5 (KWin, sway)", {1920, 1080}, {1280, 720}, false, 1.5, true},
      {"1.25 rounded (1366 / 1.25 = 1092.8)", {1366, 768}, {1093, 614}, false, 1366.0 / 1093, true},
      {"whole 2", {2560, 1440}, {1280, 720}, false, 2, false},
      {"whole 2 rounded (1367 / 2 = 683.5)", {1367, 768}, {684, 384}, false, 1367.0 / 684, false},
      {"1.1 rounded (1366 / 1.1 = 1241.8), the smallest step desktops offer above 1",
       {1366, 768}, {1242, 698}, false, 1366.0 / 1242, true},
      {"1", {1024, 768}, {1024, 768}, false, 1, false},
      {"turned a quarter at 1.5", {1920, 1080}, {720, 1280}, true, 1.5, true},
      {"turned a quarter at 2", {2560, 1440}, {720, 1280}, true, 2, false},
      {"no logical size yet", {1920, 1080}, {0, 0}, false, 0, false},
      {"no current mode", {0, 0}, {1280, 720}, false, 0, false},
  };
  for (const OutputCase& c : cases) {
    const qreal scale = OutputScale(c.mode, c.logical, c.quarterTurned);
    EXPECT_NEAR(scale, c.scale, 1e-9) << c.what;
    EXPECT_EQ(IsFractionalScale(scale), c.fractional) << c.what;
  }
}

// Two monitors of different heights, the smaller on the left, as a laptop
// beside a larger screen; the window 680 x 773 with its frame.
const std::vector<QRect> kTwo = {QRect(0, 0, 1024, 768), QRect(1024, 0, 1920, 1080)};

struct MonitorCase {
  const char* what;
  QRect frame;
  int holding;  // the index in kTwo, -1 for none
  bool whollyOn;
};

TEST(MonitorsTest, TheMonitorHoldingMostAndWhetherAnyPartHangsOff) {
  const MonitorCase cases[] = {
      {"on the left one", {120, 10, 680, 773}, 0, false},  // 5 px below its 768
      {"well inside the left one", {100, 0, 680, 700}, 0, true},
      {"on the right one", {1144, 10, 680, 773}, 1, true},
      {"across the seam, more on the right, below the left one", {900, 300, 680, 773}, 1, false},
      {"across the seam, more on the left, above its foot", {500, 0, 680, 700}, 0, true},
      {"across the seam, more on the left, hanging below it", {600, 100, 680, 773}, 0, false},
      {"half off the right edge", {2600, 100, 680, 773}, 1, false},
      {"off every monitor", {3000, 0, 680, 773}, -1, false},
      {"above the top", {1200, -40, 680, 773}, 1, false},
  };
  for (const MonitorCase& c : cases) {
    EXPECT_EQ(HoldingMost(c.frame, kTwo), c.holding) << c.what;
    EXPECT_EQ(WhollyOn(c.frame, kTwo), c.whollyOn) << c.what;
  }
  // One monitor: inside is inside its area, as ever.
  EXPECT_TRUE(WhollyOn({120, 10, 680, 773}, {QRect(0, 0, 1024, 800)}));
  EXPECT_FALSE(WhollyOn({120, 10, 680, 773}, {QRect(0, 0, 1024, 600)}));
  EXPECT_EQ(HoldingMost({120, 10, 680, 773}, {QRect(0, 0, 1024, 600)}), 0);
  EXPECT_EQ(HoldingMost({120, 10, 680, 773}, {}), -1);
}

}  // namespace
