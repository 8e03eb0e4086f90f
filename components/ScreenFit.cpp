// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/ScreenFit.h"

#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// The nearest start in [low, high - length], or low when it is too long.
int Clamped(int wanted, int length, int low, int high) {
  return std::max(low, std::min(wanted, high - length));
}

}  // namespace

ScreenFit FitOnScreen(const ScreenFitInput& in) {
  ScreenFit fit;
  const qreal ratio = in.deviceRatio > 0 ? in.deviceRatio : 1;
  const int roomWidth = in.available.width() - in.frame.left() - in.frame.right();
  const int roomHeight = in.available.height() - in.frame.top() - in.frame.bottom();
  if (!in.layout.isEmpty() && roomWidth > 0 && roomHeight > 0 &&
      (roomWidth < in.layout.width() || roomHeight < in.layout.height())) {
    // Measured in device pixels, so that the side that sets the scale is a
    // whole number of them; the client's logical size is rounded up from
    // there and still fits, the room being a whole number of logical pixels.
    const qreal across = std::floor(roomWidth * ratio) / in.layout.width();
    const qreal down = std::floor(roomHeight * ratio) / in.layout.height();
    fit.scale = std::min(across, down) / ratio;
  }
  fit.client = ScaledClient(in.layout, fit.scale);
  const QSize frame = fit.client.grownBy(in.frame);
  fit.frameTopLeft = QPoint(Clamped(in.wanted.x(), frame.width(), in.available.left(),
                                    in.available.left() + in.available.width()),
                            Clamped(in.wanted.y(), frame.height(), in.available.top(),
                                    in.available.top() + in.available.height()));
  return fit;
}

int HoldingMost(const QRect& box, const std::vector<QRect>& monitors) {
  int best = -1;
  qint64 bestArea = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const QRect common = box.intersected(monitors[i]);
    const qint64 area = qint64(common.width()) * common.height();
    if (area > bestArea) {
      best = int(i);
      bestArea = area;
    }
  }
  return best;
}

bool WhollyOn(const QRect& box, const std::vector<QRect>& areas) {
  QRegion on;
  for (const QRect& area : areas) on += area;
  return (QRegion(box) - on).isEmpty();
}

QSize ScaledClient(QSize layout, qreal scale) {
  if (scale == 1) return layout;
  // The side that set the scale is whole up to rounding in the division.
  return QSize(int(std::ceil(layout.width() * scale - 1e-6)),
               int(std::ceil(layout.height() * scale - 1e-6)));
}

QMargins AssumedFrame() { return QMargins(4, 30, 4, 4); }

qreal OutputScale(QSize mode, QSize logical, bool quarterTurned) {
  if (mode.isEmpty() || logical.isEmpty()) return 0;
  const int across = quarterTurned ? mode.height() : mode.width();
  return qreal(across) / logical.width();
}

bool IsFractionalScale(qreal scale) {
  // A logical size is a whole number of pixels: 1367 pixels at 2 are 684
  // logical ones, 1.9985.
  return scale > 0 && std::abs(scale - std::round(scale)) > 0.01;
}
