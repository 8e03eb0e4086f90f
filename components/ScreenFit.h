// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a window of a fixed layout fits the part of a screen that windows may
// use. Nothing here knows a window system: every platform's file hands in
// what its desktop says and places the window where this says.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

struct ScreenFitInput {
  // The client area in the layout's own pixels (96 dpi).
  QSize layout;
  // The window manager's frame around the client, in logical pixels.
  QMargins frame;
  // The screen's available area (less task bars and docks), logical pixels.
  QRect available;
  // Where the frame's top-left corner should be, logical pixels.
  QPoint wanted;
  // Device pixels per logical pixel on that screen.
  qreal deviceRatio = 1;
};

struct ScreenFit {
  // Logical pixels per layout pixel: 1 where the layout fits, less where it
  // would not.
  qreal scale = 1;
  // The client area's size in logical pixels.
  QSize client;
  // The frame's top-left corner: the wanted one where the whole frame lies
  // inside the available area there, else the nearest one where it does
  // (its top-left corner on the area's, when it is larger than the area).
  QPoint frameTopLeft;
};

// The largest scale, up to 1, at which the framed window fits the available
// area, chosen so that the client is a whole number of device pixels wide or
// high along its tighter side, and the place for it.
ScreenFit FitOnScreen(const ScreenFitInput& input);

// Of the monitors (their areas, in the desktop's logical pixels), the one
// that holds most of the box: the one a window there belongs to. -1 where
// none holds any of it.
int HoldingMost(const QRect& box, const std::vector<QRect>& monitors);

// Whether the box lies wholly on the areas taken together: a window across
// the seam of two monitors may, one hanging off the lower of them may not.
bool WhollyOn(const QRect& box, const std::vector<QRect>& areas);

// The client's logical size for a layout shown at the scale, rounded up.
QSize ScaledClient(QSize layout, qreal scale);

// The margins to assume for a frame that is not there yet: the window
// manager reparents the window only once it is shown. A typical title bar
// and border; the fit is made again once the real frame is known.
QMargins AssumedFrame();

// An output's pixels per logical pixel, from its mode (in the output's own
// orientation) and its logical size (in the desktop's): a quarter turn
// swaps the mode's sides. 0 where either is unknown.
qreal OutputScale(QSize mode, QSize logical, bool quarterTurned);

// Whether a scale is not a whole number: 1.25 and 1.5 are, 2 is not, nor a
// scale off a whole one by no more than the rounding of a logical size.
bool IsFractionalScale(qreal scale);
