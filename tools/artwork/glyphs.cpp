// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "glyphs.h"

#include <QPainterPathStroker>
#include <QTransform>

namespace artwork {
namespace {

// The figures are drawn as centre lines stroked with one pen in a 14 x 22
// box (the 1 in 8 x 22); where a stroke runs past the box, the clip to the
// box cuts it straight, as the flat ends of a sans-serif figure are.
constexpr double kDigitPen = 3.0;

QPainterPath stroked(const QPainterPath& centre, double width, Qt::PenCapStyle cap = Qt::FlatCap,
                     Qt::PenJoinStyle join = Qt::MiterJoin) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(cap);
  stroker.setJoinStyle(join);
  stroker.setMiterLimit(4.0);
  return stroker.createStroke(centre);
}

QPainterPath ellipse(double cx, double cy, double rx, double ry) {
  QPainterPath p;
  p.addEllipse(QPointF(cx, cy), rx, ry);
  return p;
}

QPainterPath figure0() { return stroked(ellipse(7.0, 11.0, 5.5, 9.5), kDigitPen); }

QPainterPath figure1() {
  // A stem with a flag to the left of its top; no foot, as in plain
  // sans-serif faces.
  QPainterPath p;
  p.moveTo(5.3, 0.0);
  p.lineTo(8.0, 0.0);
  p.lineTo(8.0, 22.0);
  p.lineTo(5.0, 22.0);
  p.lineTo(5.0, 5.3);
  p.cubicTo(3.6, 6.6, 1.9, 7.7, 0.0, 8.5);
  p.lineTo(0.0, 5.5);
  p.cubicTo(2.1, 4.5, 4.1, 2.6, 5.3, 0.0);
  p.closeSubpath();
  return p;
}

QPainterPath figure2() {
  QPainterPath c;
  c.moveTo(1.6, 6.8);
  c.cubicTo(1.7, 3.5, 3.9, 1.5, 7.0, 1.5);
  c.cubicTo(10.2, 1.5, 12.4, 3.6, 12.4, 6.4);
  c.cubicTo(12.4, 9.1, 10.5, 10.8, 7.8, 12.7);
  c.cubicTo(4.6, 15.0, 2.0, 17.3, 1.5, 20.5);
  c.lineTo(15.0, 20.5);
  return stroked(c, kDigitPen);
}

QPainterPath figure3() {
  QPainterPath c;
  c.moveTo(1.8, 6.0);
  c.cubicTo(2.2, 3.2, 4.3, 1.5, 7.0, 1.5);
  c.cubicTo(10.0, 1.5, 12.0, 3.3, 12.0, 5.9);
  c.cubicTo(12.0, 8.6, 9.9, 10.3, 6.8, 10.3);
  c.lineTo(5.2, 10.3);
  c.moveTo(5.2, 10.3);
  c.lineTo(7.0, 10.3);
  c.cubicTo(10.5, 10.3, 12.5, 12.5, 12.5, 15.3);
  c.cubicTo(12.5, 18.5, 10.2, 20.5, 7.0, 20.5);
  c.cubicTo(3.9, 20.5, 1.8, 18.8, 1.4, 15.7);
  return stroked(c, kDigitPen);
}

QPainterPath figure4() {
  // Closed 4: the diagonal, the bar and the stem round a triangular counter.
  QPainterPath p;
  p.moveTo(8.4, 0.0);
  p.lineTo(11.7, 0.0);
  p.lineTo(11.7, 14.0);
  p.lineTo(14.0, 14.0);
  p.lineTo(14.0, 16.9);
  p.lineTo(11.7, 16.9);
  p.lineTo(11.7, 22.0);
  p.lineTo(8.7, 22.0);
  p.lineTo(8.7, 16.9);
  p.lineTo(0.0, 16.9);
  p.lineTo(0.0, 14.0);
  p.closeSubpath();
  p.moveTo(8.7, 4.7);
  p.lineTo(3.3, 14.0);
  p.lineTo(8.7, 14.0);
  p.closeSubpath();
  p.setFillRule(Qt::OddEvenFill);
  return p;
}

QPainterPath figure5() {
  QPainterPath c;
  c.moveTo(13.2, 1.5);
  c.lineTo(3.2, 1.5);
  c.lineTo(2.4, 10.6);
  c.moveTo(2.3, 10.5);
  c.cubicTo(3.7, 9.0, 5.5, 8.2, 7.4, 8.2);
  c.cubicTo(10.6, 8.2, 12.5, 10.7, 12.5, 14.2);
  c.cubicTo(12.5, 18.1, 10.1, 20.5, 6.9, 20.5);
  c.cubicTo(4.0, 20.5, 1.9, 18.9, 1.5, 16.2);
  return stroked(c, kDigitPen);
}

QPainterPath figure6() {
  QPainterPath c = ellipse(7.0, 14.2, 5.5, 6.3);
  c.moveTo(12.1, 5.2);
  c.cubicTo(11.5, 2.9, 9.6, 1.5, 7.3, 1.5);
  c.cubicTo(3.6, 1.5, 1.5, 5.0, 1.5, 11.2);
  c.lineTo(1.5, 14.4);
  return stroked(c, kDigitPen);
}

QPainterPath figure7() {
  QPainterPath c;
  c.moveTo(-1.0, 1.5);
  c.lineTo(12.6, 1.5);
  c.cubicTo(9.2, 6.2, 6.6, 13.0, 5.7, 23.0);
  return stroked(c, kDigitPen);
}

QPainterPath figure8() {
  QPainterPath c = ellipse(7.0, 6.0, 4.6, 4.5);
  c.addPath(ellipse(7.0, 15.4, 5.5, 5.1));
  return stroked(c, kDigitPen);
}

QPainterPath figure9() {
  // The 6 turned half round, as in most sans-serif faces.
  return QTransform(-1, 0, 0, -1, 14.0, 22.0).map(figure6());
}

QPainterPath comma() {
  // A square head with a tail curling down to the left, in a 4 x 9 box.
  QPainterPath p;
  p.moveTo(0.0, 0.0);
  p.lineTo(4.0, 0.0);
  p.lineTo(4.0, 4.6);
  p.cubicTo(4.0, 6.9, 3.1, 8.3, 1.3, 9.0);
  p.lineTo(0.6, 7.7);
  p.cubicTo(1.5, 7.2, 1.9, 6.3, 2.0, 5.0);
  p.lineTo(0.0, 5.0);
  p.closeSubpath();
  return p;
}

QPainterPath arrow() {
  // 38 x 16: a shaft along the middle and an open head of two strokes.
  constexpr double pen = 3.4, half = pen / 2;
  QPainterPath c;
  c.moveTo(9.8, half);
  c.lineTo(half, 8.0);
  c.lineTo(9.8, 16.0 - half);
  c.moveTo(half, 8.0);
  c.lineTo(38.0 - half, 8.0);
  return stroked(c, pen, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath checkMark() {
  // 25 x 25: a short stroke down to the right, then a long one up.
  constexpr double pen = 4.0, half = pen / 2;
  QPainterPath c;
  c.moveTo(half, 13.2);
  c.lineTo(9.5, 25.0 - half);
  c.lineTo(25.0 - half, half);
  return stroked(c, pen, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath localPath(Glyph glyph) {
  switch (glyph) {
    case Glyph::Digit0: return figure0();
    case Glyph::Digit1: return figure1();
    case Glyph::Digit2: return figure2();
    case Glyph::Digit3: return figure3();
    case Glyph::Digit4: return figure4();
    case Glyph::Digit5: return figure5();
    case Glyph::Digit6: return figure6();
    case Glyph::Digit7: return figure7();
    case Glyph::Digit8: return figure8();
    case Glyph::Digit9: return figure9();
    case Glyph::Comma: return comma();
    case Glyph::Delete: return arrow();
    case Glyph::Check: return checkMark();
  }
  return {};
}

}  // namespace

Glyph digitGlyph(int digit) { return static_cast<Glyph>(static_cast<int>(Glyph::Digit0) + digit); }

QRectF glyphBox(Glyph glyph) {
  switch (glyph) {
    case Glyph::Digit1: return QRectF(20, 14, 8, 22);
    case Glyph::Comma: return QRectF(23, 26, 4, 9);
    case Glyph::Delete: return QRectF(42, 17, 38, 16);
    case Glyph::Check: return QRectF(52, 11, 25, 25);
    default: return QRectF(18, 14, 14, 22);
  }
}

QPainterPath glyphPath(Glyph glyph) {
  QPainterPath local = localPath(glyph);
  const QPointF origin = glyphBox(glyph).topLeft();
  QPainterPath placed = QTransform::fromTranslate(origin.x(), origin.y()).map(local);
  placed.setFillRule(local.fillRule());
  return placed;
}

}  // namespace artwork
