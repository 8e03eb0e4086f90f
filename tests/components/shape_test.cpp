// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <ostream>
#include <string>
#include <tuple>

namespace {

// Renders forms holding a shape and reads single pixels to pin down where outline, fill and
// background lie. The light green form, green brush and red pen are far enough apart to tell which
// of them drew a pixel. The ShapeTest fixture covers whole paints, with the geometry rules also
// checked as plain numbers, while PartialRepaint spoils one rectangle of a finished image,
// repaints just that and demands the original back. Shape, brush and pen must be set before
// Render(), whose image does not follow later changes.
const QRgb kBackground = qRgb(167, 241, 158);
const QColor kFill{0, 128, 0}, kPen{200, 0, 0};

// The corner is the full width of the corner's ellipse; the rounding radius is half of it.
struct CornerCase {
  int width, height, corner;
};

class CornerRule : public ::testing::TestWithParam<CornerCase> {};

// 387 x 55 gives 55 / 4 = 13.75, so 13. Swapping 330 and 65 still gives 16, and a side of 3 gives
// 0, which means no rounding.
TEST_P(CornerRule, IsAQuarterOfTheShorterSideRoundedDown) {
  EXPECT_EQ(TShape::CornerEllipse({GetParam().width, GetParam().height}), GetParam().corner);
}

INSTANTIATE_TEST_SUITE_P(Shape, CornerRule,
                         ::testing::Values(CornerCase{387, 55, 13}, CornerCase{57, 36, 9},
                                           CornerCase{330, 65, 16}, CornerCase{65, 330, 16},
                                           CornerCase{10, 10, 2}, CornerCase{3, 40, 0}));

class ShapeTest : public ::testing::Test {
 protected:
  ShapeTest() {
    form_.SetClientSize(200, 120);
    form_.SetColor(QColor(kBackground));
    shape_ = new TShape(&form_);
    // kBox is declared further down but has its initializer, so it is set before this constructor
    // body runs.
    shape_->SetBounds(kBox.x(), kBox.y(), kBox.width(), kBox.height());
    shape_->Brush().SetColor(kFill);
    shape_->Pen().SetColor(kPen);
  }

  // A threshold, not an exact match, so that outline pixels blended with a neighbour still count.
  // The background has red 167 but green 241 and the fill has no red, so neither passes.
  static bool IsPen(QRgb c) { return qRed(c) > 150 && qGreen(c) < 100; }

  // Corner ellipse 80 / 4 = 20 pixels: the straight top edge starts about
  // 10 pixels in from each side.
  const QRect kBox{20, 10, 160, 80};
  TForm form_;
  TShape* shape_;
};

TEST_F(ShapeTest, DefaultsAreSolidWhiteWithABlackPen) {
  // A separate shape, because the fixture has already recoloured shape_.
  TShape shape(&form_);
  EXPECT_EQ(shape.Brush().Color(), clWhite);
  EXPECT_EQ(shape.Brush().Style(), bsSolid);
  EXPECT_EQ(shape.Pen().Color(), clBlack);
}

TEST_F(ShapeTest, RoundRectangleFillsAndOutlinesTheWholeBox) {
  shape_->SetShape(stRoundRect);
  const QImage frame = form_.Render();
  // The middle of each side lies well away from the rounded corners, so exact colours can be
  // expected there.
  const QPoint c = kBox.center();
  // The one-pixel outline is the box's outermost pixels on every side.
  EXPECT_EQ(frame.pixel(c.x(), kBox.top()), kPen.rgb());
  // QRect::bottom() is the last row inside, 10 + 80 - 1 = 89.
  EXPECT_EQ(frame.pixel(c.x(), kBox.bottom()), kPen.rgb());
  EXPECT_EQ(frame.pixel(kBox.left(), c.y()), kPen.rgb());
  EXPECT_EQ(frame.pixel(kBox.right(), c.y()), kPen.rgb());
  // One pixel further in the fill must start, which fixes the outline's width at one.
  EXPECT_EQ(frame.pixel(c.x(), kBox.top() + 1), kFill.rgb());
  EXPECT_EQ(frame.pixel(kBox.left() + 1, c.y()), kFill.rgb());
  EXPECT_EQ(frame.pixel(c), kFill.rgb());
  // The pixels just outside must be untouched, so the outline is not centred on the box's edge.
  EXPECT_EQ(frame.pixel(c.x(), kBox.top() - 1), kBackground);
  EXPECT_EQ(frame.pixel(kBox.right() + 1, c.y()), kBackground);
}

TEST_F(ShapeTest, RoundRectangleCornersFollowTheQuarterRule) {
  shape_->SetShape(stRoundRect);
  const QImage frame = form_.Render();
  const int radius = TShape::CornerEllipse(kBox.size()) / 2;  // 10
  ASSERT_EQ(radius, 10);
  // The corner pixels themselves are outside the rounding.
  for (QPoint p : {kBox.topLeft(), kBox.topRight(), kBox.bottomLeft(), kBox.bottomRight()})
    EXPECT_EQ(frame.pixel(p), kBackground) << p.x() << "," << p.y();
  // Along the top row the outline begins where the corner's arc meets it.
  const auto [first, last] = InkColumns(frame, {kBox.left(), kBox.top(), kBox.width(), 1}, IsPen);
  // 20 + 10 - 1 = 29, give or take two pixels for the blended end of the arc.
  EXPECT_NEAR(first, kBox.left() + radius - 1, 2);
  EXPECT_NEAR(last, kBox.right() - radius + 1, 2);
  // And so down the left column.
  const auto [top, bottom] = InkRows(frame, {kBox.left(), kBox.top(), 1, kBox.height()}, IsPen);
  EXPECT_NEAR(top, kBox.top() + radius - 1, 2);
  EXPECT_NEAR(bottom, kBox.bottom() - radius + 1, 2);
  // The arc passes through the corner's diagonal at about 0.29 of the radius.
  const int diagonal = int(radius * (1 - M_SQRT1_2));
  EXPECT_EQ(frame.pixel(kBox.left() + diagonal + 3, kBox.top() + diagonal + 3), kFill.rgb());
}

TEST_F(ShapeTest, ClearBrushShowsWhatLiesUnder) {
  shape_->SetShape(stRoundRect);
  shape_->Brush().SetStyle(bsClear);
  const QImage frame = form_.Render();
  // The middle shows the form's colour, while the outline is still drawn by the pen.
  EXPECT_EQ(frame.pixel(kBox.center()), kBackground);
  EXPECT_EQ(frame.pixel(kBox.center().x(), kBox.top()), kPen.rgb());
}

TEST_F(ShapeTest, CircleIsTheLargestCircleCentredInTheBox) {
  shape_->SetShape(stCircle);
  // The side is the shorter one, 80, and the left edge is 20 + (160 - 80) / 2 = 60.
  EXPECT_EQ(TShape::CircleSquare(kBox), QRect(60, 10, 80, 80));
  const QImage frame = form_.Render();
  const int cy = kBox.center().y();
  // Inside the shape's box but left of the circle, so nothing may be painted there.
  EXPECT_EQ(frame.pixel(kBox.left() + 5, cy), kBackground);
  // The outline touches the square's four sides.
  for (QPoint p : {QPoint(60, cy), QPoint(139, cy), QPoint(100, 10), QPoint(100, 89)})
    EXPECT_TRUE(IsPen(frame.pixel(p))) << p.x() << "," << p.y();
  // The circle takes columns 60 to 139; these two checks look at the columns beside them.
  EXPECT_EQ(frame.pixel(59, cy), kBackground);
  EXPECT_EQ(frame.pixel(140, cy), kBackground);
  EXPECT_EQ(frame.pixel(100, cy), kFill.rgb());
  // Within the square but in its corner, which tells a circle from a filled square.
  EXPECT_EQ(frame.pixel(62, 12), kBackground);
}

TEST_F(ShapeTest, TenPixelDotFillsItsBox) {
  shape_->SetShape(stCircle);
  shape_->SetBounds(50, 50, 10, 10);
  shape_->Pen().SetColor(clBlack);
  const QImage frame = form_.Render();
  EXPECT_EQ(frame.pixel(55, 55), kFill.rgb());
  // The box spans 50 to 59, so its middle falls between rows 54 and 55; one is checked on each
  // side.
  EXPECT_TRUE(IsDark(frame.pixel(50, 55)));
  EXPECT_TRUE(IsDark(frame.pixel(59, 54)));
  EXPECT_EQ(frame.pixel(49, 55), kBackground);
  EXPECT_EQ(frame.pixel(60, 55), kBackground);
}

TEST_F(ShapeTest, AtRatioTwoTheOutlineIsTwoSharpDevicePixels) {
  shape_->SetShape(stRoundRect);
  const QImage frame = form_.Render(2);
  // The image is measured in device pixels, so every layout coordinate below is doubled.
  ASSERT_EQ(frame.size(), QSize(400, 240));
  const int x = kBox.center().x() * 2;
  // The top edge at 10 becomes row 20: background in row 19, outline in rows 20 and 21, fill from
  // row 22.
  EXPECT_EQ(frame.pixel(x, kBox.top() * 2 - 1), kBackground);
  EXPECT_EQ(frame.pixel(x, kBox.top() * 2), kPen.rgb());
  EXPECT_EQ(frame.pixel(x, kBox.top() * 2 + 1), kPen.rgb());
  EXPECT_EQ(frame.pixel(x, kBox.top() * 2 + 2), kFill.rgb());
  // The corner rounds over twice as many device pixels.
  const auto [first, last] =
      InkColumns(frame, {kBox.left() * 2, kBox.top() * 2, kBox.width() * 2, 1}, IsPen);
  // The radius of 10 is now 20 device pixels, so the outline starts near 40 + 20 - 1 = 59.
  EXPECT_NEAR(first, kBox.left() * 2 + 20 - 1, 3);
}

// A repaint of part of the window must leave exactly the pixels a whole
// paint gives, however the part meets the shape's edges and corners.
class RepaintForm : public TForm {
 public:
  using TForm::PaintContent;
};

// Images of different sizes give -1, which fails a comparison with 0 and avoids reading outside
// the smaller one.
int CountDifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// With solid false the brush is clear, and the form's own background must be restored inside the
// shape.
struct PartCase {
  const char* name;
  QRect box;
  TShapeType shape;
  bool solid;
  QRect part;  // in form coordinates
};

void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class PartialRepaint : public ::testing::TestWithParam<std::tuple<PartCase, qreal>> {};

TEST_P(PartialRepaint, GivesThePixelsOfAWholePaint) {
  const auto& [c, ratio] = GetParam();
  RepaintForm form;
  form.SetClientSize(460, 140);
  form.SetColor(QColor(kBackground));
  auto* shape = new TShape(&form);
  shape->SetBounds(c.box.x(), c.box.y(), c.box.width(), c.box.height());
  shape->SetShape(c.shape);
  shape->Brush().SetColor(kFill);
  shape->Brush().SetStyle(c.solid ? bsSolid : bsClear);
  shape->Pen().SetColor(kPen);
  const QImage whole = form.Render(ratio);

  // A separate image to spoil, so that the whole paint stays intact as the reference.
  QImage repainted = whole.copy();
  // The painter then takes form coordinates at any ratio; otherwise the part would cover the wrong
  // device pixels.
  repainted.setDevicePixelRatio(ratio);
  {
    // The inner scope ends the painter before the image is read.
    QPainter p(&repainted);
    // Magenta occurs nowhere in the form, so a pixel the repaint misses stays visible and is
    // counted.
    p.fillRect(c.part, Qt::magenta);
    form.PaintContent(p, QRegion(c.part));
  }
  // No tolerance: blended pixels along arcs and edges must match too.
  EXPECT_EQ(CountDifferentPixels(repainted, whole), 0) << c.name << " at ratio " << ratio;
}

// The stopwatch's panel and one of its digits, whose box reaches over the
// panel's top and bottom edges, and parts in each place that matters.
const QRect kPanel{20, 40, 330, 65};
// The panel covers x 20 to 349 and y 40 to 104. Its corner ellipse is 65 / 4 = 16, so the arc at
// the left spans about x 20 to 27, and the part starting at x 24 cuts through it.
const PartCase kParts[] = {
    {"digit over the panel", kPanel, stRoundRect, true, {146, 38, 32, 73}},
    {"digit over a clear panel", kPanel, stRoundRect, false, {146, 38, 32, 73}},
    {"inside only", kPanel, stRoundRect, true, {100, 60, 40, 20}},
    {"across the left edge", kPanel, stRoundRect, true, {10, 60, 30, 20}},
    {"across the right edge", kPanel, stRoundRect, true, {340, 60, 30, 20}},
    {"on a corner", kPanel, stRoundRect, true, {15, 35, 20, 20}},
    {"beside a corner's arc", kPanel, stRoundRect, true, {24, 38, 6, 30}},
    {"across the whole width", kPanel, stRoundRect, true, {0, 50, 460, 10}},
    {"one pixel of the top edge", kPanel, stRoundRect, true, {200, 40, 1, 1}},
    {"rectangle across its bottom edge", kPanel, stRectangle, true, {200, 100, 20, 20}},
    {"rectangle on its corner", kPanel, stRectangle, false, {345, 100, 10, 10}},
    {"circle", {380, 20, 60, 60}, stCircle, true, {400, 15, 10, 20}},
};

// Each of the 12 parts runs at all four ratios, 48 tests. At 1.5 an odd coordinate lands between
// device pixels, such as 15 at 22.5, where the part's edge and the shape's must still agree.
INSTANTIATE_TEST_SUITE_P(Shape, PartialRepaint,
                         ::testing::Combine(::testing::ValuesIn(kParts),
                                            ::testing::Values(1.0, 1.5, 2.0, 3.0)));

}  // namespace
