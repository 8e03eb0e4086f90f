// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/ExtCtrls.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

TImage::TImage(ControlHost* owner) : TControl(owner) {
  picture_.OnChange = [this] { PictureChanged(); };
}

void TImage::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_) return;
  autoSize_ = autoSize;
  AdjustBounds();
}

void TImage::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Invalidate();
}

QAccessible::Role TImage::AccessibleRole() const {
  return OnClick ? QAccessible::Button : QAccessible::Graphic;
}

void TImage::PictureChanged() {
  AdjustBounds();
  Invalidate();
}

void TImage::AdjustBounds() {
  if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

void TImage::Paint(QPainter& p) {
  picture_.Draw(p, BoundsRect().topLeft(), transparent_);
  if (!ShowsFocus()) return;
  // A ring just inside the box, in the dark blue of a focus ring, clear of
  // the key's face in its see-through corners and over its edge elsewhere.
  const QRectF ring = QRectF(BoundsRect()).adjusted(1.5, 1.5, -1.5, -1.5);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 90, 200), 3));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(ring, 10, 10);
  p.restore();
}

TShape::TShape(ControlHost* owner) : TControl(owner) {
  brush_.OnChange = [this] { Invalidate(); };
  pen_.OnChange = [this] { Invalidate(); };
}

void TShape::SetShape(TShapeType shape) {
  if (shape == shape_) return;
  shape_ = shape;
  Invalidate();
}

int TShape::CornerEllipse(QSize box) { return std::min(box.width(), box.height()) / 4; }

QRect TShape::CircleSquare(const QRect& box) {
  const int side = std::min(box.width(), box.height());
  return QRect(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2, side,
               side);
}

bool TShape::PaintStraightParts(QPainter& p, const QRect& box) const {
  // Away from its corners a rectangle, round or not, is its pen's one pixel
  // along each edge and its brush inside, both covering whole pixels, so
  // that a repaint meeting no corner (a stopwatch digit over its panel) can
  // fill those parts instead of laying the outline out again. That holds
  // where our pixels are whole device pixels: a scale of 1, 2, 3...
  const QColor pen = pen_.Color();
  const bool solid = brush_.Style() == bsSolid;
  if (shape_ == stCircle || !p.hasClipping() || pen.alpha() != 255 ||
      (solid && brush_.Color().alpha() != 255))
    return false;
  const QTransform t = p.deviceTransform();
  const qreal scale = t.m11();
  if (t.type() > QTransform::TxScale || scale < 1 || scale != t.m22() ||
      scale != std::round(scale) || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
    return false;
  const QRect clip = p.clipBoundingRect().toAlignedRect() & box;
  if (clip.isEmpty()) return true;
  // A corner's arc reaches half its ellipse along each edge; a margin of
  // two pixels keeps its soft edge out too.
  const int corner = shape_ == stRoundRect ? CornerEllipse(box.size()) / 2 + 2 : 1;
  if (box.width() <= 2 * corner || box.height() <= 2 * corner) return false;
  const QRect inner = box.adjusted(corner, 0, -corner, 0);
  const QRect middle = box.adjusted(0, corner, 0, -corner);
  if (!inner.contains(clip) && !middle.contains(clip)) return false;
  if (solid) p.fillRect(box.adjusted(1, 1, -1, -1) & clip, brush_.Color());
  for (const QRect& edge : {QRect(box.left(), box.top(), box.width(), 1),
                            QRect(box.left(), box.bottom(), box.width(), 1),
                            QRect(box.left(), box.top(), 1, box.height()),
                            QRect(box.right(), box.top(), 1, box.height())})
    p.fillRect(edge & clip, pen);
  return true;
}

void TShape::Paint(QPainter& p) {
  const QRect box = BoundsRect();
  const QRect outer = shape_ == stCircle ? CircleSquare(box) : box;
  if (outer.isEmpty()) return;
  if (PaintStraightParts(p, outer)) return;
  // The pen's one pixel runs along the inside of the outer edge, so the
  // outline is drawn half a pixel in.
  const QRectF path = QRectF(outer).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(pen_.Color());
  pen.setWidthF(1.0);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(brush_.Style() == bsSolid ? QBrush(brush_.Color()) : QBrush(Qt::NoBrush));
  switch (shape_) {
    case stRectangle: p.drawRect(path); break;
    case stRoundRect: {
      // The corner ellipse spans the whole box's corner; its radii along
      // the half-pixel-in path are half a pixel smaller.
      const qreal radius = std::max(CornerEllipse(outer.size()) / 2.0 - 0.5, 0.0);
      p.drawRoundedRect(path, radius, radius, Qt::AbsoluteSize);
      break;
    }
    case stCircle: p.drawEllipse(path); break;
  }
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>()) {
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    if (OnTimer) OnTimer(this);
  });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::SetInterval(int ms) {
  ms = std::max(ms, 0);
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

Qt::TimerType TTimer::TimerType() const { return timer_->timerType(); }

void TTimer::Restart() {
  timer_->stop();
  if (enabled_ && interval_ > 0) timer_->start(interval_);
}
