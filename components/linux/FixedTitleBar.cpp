// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/FixedTitleBar.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace desktop::detail {
namespace {

// Qt's own title bar's measures, in logical pixels: its buttons are 18
// square, the rightmost 8 from the edge; the icon 22 square, 5 in from the
// border and 4 down; the title 14 pixels high, centred on the whole bar;
// the corners rounded by 3.
constexpr qreal kBox = 18;
constexpr qreal kBoxFromRight = 8;
constexpr int kSpacing = 5;
constexpr int kIcon = 22;
constexpr int kIconTop = 4;
constexpr int kTitlePixels = 14;
constexpr qreal kCorner = 3;
// The cross in the close box: its side is the box's over 2.3, in lines 2 wide.
constexpr qreal kCrossDivisor = 2.3;
constexpr int kCrossPen = 2;

QRect ClientArea(QSize surface) { return QRect(QPoint(), surface) - FixedTitleBar::kMargins; }

// Whether the point lies in the rectangle, its right and bottom edges left
// out: each point of the surface in one area alone.
bool Within(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

}  // namespace

bool NamesGnome(const QString& currentDesktop) {
  const QStringList names = currentDesktop.split(u':', Qt::SkipEmptyParts);
  return std::any_of(names.begin(), names.end(), [](const QString& name) {
    return name.compare(u"GNOME", Qt::CaseInsensitive) == 0;
  });
}

QRectF FixedTitleBar::CloseBox(QSize surface) {
  return QRectF(surface.width() - kBoxFromRight - kBox, (kMargins.top() - kBox) / 2, kBox, kBox);
}

FixedTitleBar::Area FixedTitleBar::At(QSize surface, QPointF point) {
  if (point.y() < kMargins.top()) return Within(CloseBox(surface), point) ? Area::kClose : Area::kTitle;
  return Within(QRectF(ClientArea(surface)), point) ? Area::kContent : Area::kBorder;
}

void FixedTitleBar::Paint(QPainter& painter, QSize surface, const QString& title, const QIcon& icon,
                          bool active, const QPalette& palette) {
  const QRect whole(QPoint(), surface);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  // The frame: the surface's rounded rectangle less the client area.
  QPainterPath frame;
  frame.addRoundedRect(whole, kCorner, kCorner);
  QPainterPath client;
  client.addRect(ClientArea(surface));
  painter.fillPath(frame.subtracted(client), palette.color(QPalette::Active, QPalette::Window));

  const QColor ink = active ? palette.color(QPalette::Active, QPalette::WindowText)
                            : palette.color(QPalette::Disabled, QPalette::WindowText);
  int titleLeft = kMargins.left() + kSpacing;
  if (!icon.isNull()) {
    icon.paint(&painter, QRect(kMargins.left() + kSpacing, kIconTop, kIcon, kIcon));
    titleLeft += kIcon + kSpacing;
  }

  const QRectF close = CloseBox(surface);
  if (!title.isEmpty()) {
    painter.save();
    const QRect bar(0, 0, surface.width(), kMargins.top());
    painter.setClipRect(QRectF(titleLeft, 0, close.left() - kSpacing - titleLeft, kMargins.top()));
    QFont font = painter.font();
    font.setPixelSize(kTitlePixels);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(bar, Qt::AlignCenter | Qt::TextSingleLine, title);
    painter.restore();
  }

  const qreal side = close.height() / kCrossDivisor;
  const QRectF cross(close.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
  painter.setPen(QPen(ink, kCrossPen));
  painter.drawLine(cross.topLeft(), cross.bottomRight());
  painter.drawLine(cross.bottomLeft(), cross.topRight());
  painter.restore();
}

FixedTitleBar::Action FixedTitleBar::Pointer(QSize surface, QPointF point, Qt::MouseButtons buttons) {
  const bool leftDown = !(held_ & Qt::LeftButton) && (buttons & Qt::LeftButton);
  const bool leftUp = (held_ & Qt::LeftButton) && !(buttons & Qt::LeftButton);
  const bool rightDown = !(held_ & Qt::RightButton) && (buttons & Qt::RightButton);
  held_ = buttons;
  const Area area = At(surface, point);
  // A press on the close box that is let go anywhere else closes nothing.
  const bool closing = closePressed_;
  if (leftDown) closePressed_ = area == Area::kClose;
  if (leftUp || area != Area::kClose) closePressed_ = false;
  switch (area) {
    case Area::kContent: return Action::kPassOn;
    case Area::kBorder: return Action::kNone;
    case Area::kClose: return leftUp && closing ? Action::kClose : Action::kNone;
    case Area::kTitle:
      if (leftDown) return Action::kMove;
      if (rightDown) return Action::kMenu;
      return Action::kNone;
  }
  return Action::kNone;
}

FixedTitleBar::Action FixedTitleBar::TouchDown(QSize surface, QPointF point) {
  switch (At(surface, point)) {
    case Area::kClose: return Action::kClose;
    case Area::kTitle: return Action::kMove;
    case Area::kBorder: return Action::kNone;
    case Area::kContent: return Action::kPassOn;
  }
  return Action::kPassOn;
}

}  // namespace desktop::detail
