// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

#include "glyphs.h"

#include "assets/picture_table.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace artwork {
namespace {

// Pixels covered by at least this much of the outline are part of the shape;
// the rest are see-through. Edge pixels are blended toward the colour that
// the picture stands on, so the hard mask leaves no dark fringe.
constexpr int kInsideCoverage = 90;  // of 255

// What the pictures stand on in the window: the keys on the board's white
// panel, the board on the window's light green.
const QColor kPanelWhite(255, 255, 255);
const QColor kWindowGreen(167, 241, 158);

const QColor kKeyRing(30, 130, 19);
const QColor kKeyGlyph(22, 102, 14);

QColor rgb(QRgb c) { return QColor::fromRgb(c); }

// A picture being drawn: painted in natural-size coordinates onto an image
// `scale` times as large, which starts in the colour the picture stands on.
struct Canvas {
  Canvas(int width, int height, int scale, const QColor& backdrop)
      : scale(scale), image(width * scale, height * scale, QImage::Format_RGB32) {
    image.fill(backdrop);
    painter = std::make_unique<QPainter>(&image);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->scale(scale, scale);
  }

  QPainter& p() { return *painter; }

  Drawing finish(const QPainterPath& outline, PaletteRequest request) {
    painter.reset();
    Drawing drawing;
    drawing.colour = image;
    QImage coverage(image.size(), QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    {
      QPainter mask(&coverage);
      mask.setRenderHint(QPainter::Antialiasing);
      mask.scale(scale, scale);
      mask.fillPath(outline, Qt::white);
    }
    drawing.inside.resize(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        drawing.inside[static_cast<std::size_t>(y) * image.width() + x] =
            qAlpha(row[x]) >= kInsideCoverage;
    }
    drawing.palette = std::move(request);
    return drawing;
  }

  int scale;
  QImage image;
  std::unique_ptr<QPainter> painter;
};

QPainterPath circle(QPointF centre, double radius) {
  QPainterPath p;
  p.addEllipse(centre, radius, radius);
  return p;
}

QPainterPath roundedRect(const QRectF& r, double radius) {
  QPainterPath p;
  p.addRoundedRect(r, radius, radius);
  return p;
}

// The band between two nested outlines.
QPainterPath band(const QPainterPath& outer, const QPainterPath& inner) {
  QPainterPath p = outer;
  p.addPath(inner);
  p.setFillRule(Qt::OddEvenFill);
  return p;
}

// A closed smooth curve through the points (Catmull-Rom turned into cubics).
QPainterPath smoothClosed(const std::vector<QPointF>& points) {
  QPainterPath p;
  const int n = static_cast<int>(points.size());
  p.moveTo(points[0]);
  for (int i = 0; i < n; ++i) {
    const QPointF& p0 = points[(i + n - 1) % n];
    const QPointF& p1 = points[i];
    const QPointF& p2 = points[(i + 1) % n];
    const QPointF& p3 = points[(i + 2) % n];
    p.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
  }
  p.closeSubpath();
  return p;
}

// The disc keys and the two round keys share their disc: the picture is
// 50 x 49, the disc fills its height, and the ring is the outer 2 pixels.
const QPointF kDiscCentre(25.0, 24.5);
constexpr double kDiscRadius = 24.5;
constexpr double kRingWidth = 2.0;

QPainterPath discOutline() { return circle(kDiscCentre, kDiscRadius); }

void paintDiscRing(QPainter& p, const QColor& ring) {
  p.fillPath(band(discOutline(), circle(kDiscCentre, kDiscRadius - kRingWidth)), ring);
}

void paintGlyph(QPainter& p, Glyph glyph, const QColor& colour) {
  p.save();
  p.setClipRect(glyphBox(glyph));
  p.fillPath(glyphPath(glyph), colour);
  p.restore();
}

// The face of a key is white where the glyph stands and shades a little
// toward the ring, lower right more than upper left, so the key reads as a
// slightly domed button lit from the upper left.
void paintKeyFace(QPainter& p, const QPainterPath& face, QPointF centre, double radius) {
  QRadialGradient dome(centre + QPointF(-2.0, -2.5), radius + 2.5);
  dome.setColorAt(0.0, Qt::white);
  dome.setColorAt(0.78, Qt::white);
  dome.setColorAt(0.90, QColor(244, 247, 244));
  dome.setColorAt(1.0, QColor(224, 231, 224));
  p.fillPath(face, dome);
}

// The wide keys shade only along their lower edge, below their glyphs.
void paintBarFace(QPainter& p, const QPainterPath& face, const QRectF& bounds) {
  QLinearGradient dome(0, bounds.top(), 0, bounds.bottom());
  dome.setColorAt(0.0, Qt::white);
  dome.setColorAt(0.82, Qt::white);
  dome.setColorAt(0.93, QColor(244, 247, 244));
  dome.setColorAt(1.0, QColor(224, 231, 224));
  p.fillPath(face, dome);
}

Drawing drawDiscKey(Glyph glyph, int scale) {
  Canvas canvas(50, 49, scale, kPanelWhite);
  paintKeyFace(canvas.p(), circle(kDiscCentre, kDiscRadius - kRingWidth), kDiscCentre,
               kDiscRadius - kRingWidth);
  paintDiscRing(canvas.p(), kKeyRing);
  paintGlyph(canvas.p(), glyph, kKeyGlyph);
  return canvas.finish(discOutline(),
                       {32, qRgb(0, 0, 0), {kKeyRing.rgb(), kKeyGlyph.rgb(), qRgb(255, 255, 255)}});
}

Drawing drawWideKey(Glyph glyph, QRgb ring, QRgb ink, QRgb transparent, int scale) {
  Canvas canvas(120, 49, scale, kPanelWhite);
  const QPainterPath outline = roundedRect(QRectF(0, 0, 120, 49), 24.5);
  const QPainterPath inner = roundedRect(
      QRectF(kRingWidth, kRingWidth, 120 - 2 * kRingWidth, 49 - 2 * kRingWidth), 24.5 - kRingWidth);
  paintBarFace(canvas.p(), inner, inner.boundingRect());
  canvas.p().fillPath(band(outline, inner), rgb(ring));
  paintGlyph(canvas.p(), glyph, rgb(ink));
  return canvas.finish(outline, {16, transparent, {ring, ink, qRgb(255, 255, 255)}});
}

// A tapered hand from the centre toward `angle` (degrees clockwise from
// twelve o'clock), with a short tail behind the centre.
QPainterPath hand(double angle, double length, double tail, double baseWidth, double tipWidth) {
  QPainterPath p;
  p.moveTo(-baseWidth / 2, tail);
  p.lineTo(-tipWidth / 2, -length + tipWidth / 2);
  p.quadTo(0, -length - tipWidth / 2, tipWidth / 2, -length + tipWidth / 2);
  p.lineTo(baseWidth / 2, tail);
  p.closeSubpath();
  QTransform t;
  t.translate(kDiscCentre.x(), kDiscCentre.y());
  t.rotate(angle);
  return t.map(p);
}

Drawing drawStopwatchKey(int scale) {
  Canvas canvas(50, 49, scale, kPanelWhite);
  QPainter& p = canvas.p();
  const QColor dial(241, 241, 241);
  const QColor handInk(24, 24, 24);  // reads as black; true black is the see-through colour
  const QColor red(214, 34, 30);
  const double face = kDiscRadius - kRingWidth;

  // The dial lies a little below the ring, so its rim is in soft shadow.
  QRadialGradient rim(kDiscCentre, face);
  rim.setColorAt(0.0, dial);
  rim.setColorAt(0.80, dial);
  rim.setColorAt(0.93, QColor(222, 222, 222));
  rim.setColorAt(1.0, QColor(192, 194, 194));
  p.fillPath(circle(kDiscCentre, face), rim);
  paintDiscRing(p, kKeyRing);

  for (int i = 0; i < 12; ++i) {
    const bool quarter = i % 3 == 0;
    const double a = i * 30.0 * std::numbers::pi / 180.0;
    const QPointF dir(std::sin(a), -std::cos(a));
    p.setPen(QPen(QColor(96, 98, 98), quarter ? 1.8 : 1.1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(kDiscCentre + dir * (quarter ? 14.6 : 16.0), kDiscCentre + dir * 18.2);
  }
  p.setPen(Qt::NoPen);

  // Ten past ten, the seconds at twenty-five: the hands stand at about ten,
  // two and five o'clock.
  p.fillPath(hand(-55.0, 10.0, 2.5, 3.4, 1.6), handInk);
  p.fillPath(hand(60.0, 15.5, 2.5, 2.8, 1.2), handInk);
  QTransform seconds;
  seconds.translate(kDiscCentre.x(), kDiscCentre.y());
  seconds.rotate(150.0);
  p.setPen(QPen(red, 1.1, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(seconds.map(QPointF(0, 4.5)), seconds.map(QPointF(0, -17.0)));
  p.setPen(Qt::NoPen);
  p.fillPath(circle(kDiscCentre, 2.3), red);

  return canvas.finish(discOutline(),
                       {16, qRgb(0, 0, 0), {kKeyRing.rgb(), dial.rgb(), handInk.rgb(), red.rgb()}});
}

// Continents on the face of the globe, in units of the face's radius.
QPainterPath continent(const std::vector<QPointF>& unitPoints, double faceRadius) {
  std::vector<QPointF> points;
  for (const QPointF& u : unitPoints) points.push_back(kDiscCentre + u * faceRadius);
  return smoothClosed(points);
}

Drawing drawInternetKey(int scale) {
  Canvas canvas(50, 49, scale, kPanelWhite);
  QPainter& p = canvas.p();
  const QColor deepSea(6, 112, 202), shallowSea(4, 130, 214);
  const double face = kDiscRadius - kRingWidth;
  const QPainterPath faceDisc = circle(kDiscCentre, face);

  // The sea is lit from the upper left.
  QRadialGradient sea(kDiscCentre + QPointF(-6.0, -6.5), 21.0);
  sea.setColorAt(0.0, shallowSea);
  sea.setColorAt(0.45, shallowSea);
  sea.setColorAt(0.85, deepSea);
  sea.setColorAt(1.0, deepSea);
  p.fillPath(faceDisc, sea);

  // The Atlantic faces us: the Americas at the left, Europe and Africa at
  // the right, Greenland between them at the top.
  const QPainterPath northAmerica = continent({{-0.88, -0.38},
                                               {-0.74, -0.60},
                                               {-0.52, -0.70},
                                               {-0.36, -0.62},
                                               {-0.26, -0.52},
                                               {-0.30, -0.42},
                                               {-0.24, -0.30},
                                               {-0.32, -0.18},
                                               {-0.38, -0.06},
                                               {-0.46, -0.10},
                                               {-0.52, -0.02},
                                               {-0.42, 0.10},
                                               {-0.36, 0.16},
                                               {-0.48, 0.12},
                                               {-0.62, 0.00},
                                               {-0.74, -0.16},
                                               {-0.86, -0.26}},
                                              face);
  const QPainterPath greenland = continent(
      {{-0.22, -0.84}, {-0.04, -0.90}, {0.02, -0.78}, {-0.08, -0.66}, {-0.18, -0.70}}, face);
  const QPainterPath southAmerica = continent({{-0.44, 0.20},
                                               {-0.30, 0.16},
                                               {-0.16, 0.24},
                                               {0.02, 0.34},
                                               {-0.02, 0.46},
                                               {-0.16, 0.60},
                                               {-0.24, 0.76},
                                               {-0.30, 0.88},
                                               {-0.36, 0.70},
                                               {-0.40, 0.48},
                                               {-0.48, 0.32}},
                                              face);
  const QPainterPath europe = continent({{0.12, -0.48},
                                         {0.10, -0.60},
                                         {0.20, -0.66},
                                         {0.26, -0.80},
                                         {0.40, -0.86},
                                         {0.52, -0.76},
                                         {0.62, -0.60},
                                         {0.56, -0.46},
                                         {0.42, -0.48},
                                         {0.34, -0.42},
                                         {0.22, -0.44}},
                                        face);
  const QPainterPath africa = continent({{0.06, -0.30},
                                         {0.28, -0.36},
                                         {0.50, -0.32},
                                         {0.60, -0.18},
                                         {0.78, -0.06},
                                         {0.66, 0.10},
                                         {0.60, 0.34},
                                         {0.46, 0.60},
                                         {0.36, 0.64},
                                         {0.30, 0.42},
                                         {0.26, 0.16},
                                         {0.14, 0.04},
                                         {0.02, -0.06},
                                         {-0.02, -0.18}},
                                        face);
  p.save();
  p.setClipPath(faceDisc);
  for (const QPainterPath* land : {&northAmerica, &greenland, &southAmerica, &europe, &africa})
    p.fillPath(*land, Qt::white);
  // The globe darkens toward its edge, so it reads as a ball.
  QRadialGradient limb(kDiscCentre, face);
  limb.setColorAt(0.0, QColor(0, 40, 90, 0));
  limb.setColorAt(0.78, QColor(0, 40, 90, 0));
  limb.setColorAt(1.0, QColor(0, 40, 90, 110));
  p.fillPath(faceDisc, limb);
  p.restore();
  paintDiscRing(p, kKeyRing);

  return canvas.finish(
      discOutline(),
      {16, qRgb(0, 0, 0), {kKeyRing.rgb(), deepSea.rgb(), shallowSea.rgb(), qRgb(255, 255, 255)}});
}

// The board: a hand-held device, 445 x 699, its screen at columns 12-432 and
// rows 18-678, green above row 240 and a white panel from there down.
const QRectF kBoard(0, 0, 445, 699);
constexpr double kBoardCorner = 44.0;
const QRectF kScreen(12, 18, 421, 661);
constexpr double kScreenCorner = 30.0;
constexpr int kPanelTop = 240;
const QRgb kPanel = qRgb(254, 254, 254);
const QRgb kDarkGreen = qRgb(30, 140, 21);
const QRgb kBrightGreen = qRgb(46, 212, 30);
constexpr int kGreenSteps = 32;

QRgb greenStep(int k) {
  const double t = static_cast<double>(k) / (kGreenSteps - 1);
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return qRgb(mix(qRed(kDarkGreen), qRed(kBrightGreen)),
              mix(qGreen(kDarkGreen), qGreen(kBrightGreen)),
              mix(qBlue(kDarkGreen), qBlue(kBrightGreen)));
}

// The green of the screen, shaded along the diagonal and dithered between
// neighbouring steps with a 4 x 4 ordered pattern, so it needs few colours
// and shows no bands. Built in device pixels.
QImage greenScreen(int scale) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  QImage image(static_cast<int>(kBoard.width()) * scale, static_cast<int>(kBoard.height()) * scale,
               QImage::Format_RGB32);
  const double left = kScreen.left() * scale, top = kScreen.top() * scale;
  const double width = kScreen.width() * scale, height = (kPanelTop - kScreen.top()) * scale;
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const double v = std::clamp((y + 0.5 - top) / height, 0.0, 1.0);
    for (int x = 0; x < image.width(); ++x) {
      const double u = std::clamp((x + 0.5 - left) / width, 0.0, 1.0);
      const double level = (u + v) / 2 * (kGreenSteps - 1);
      int k = static_cast<int>(level);
      if (k < kGreenSteps - 1 && level - k > (bayer[y % 4][x % 4] + 0.5) / 16.0) ++k;
      row[x] = greenStep(k);
    }
  }
  return image;
}

void paintBezel(QPainter& p) {
  const QPainterPath body = roundedRect(kBoard, kBoardCorner);

  // Brushed dark metal, a shade lighter toward the top where the light falls.
  QLinearGradient metal(0, 0, 0, kBoard.height());
  metal.setColorAt(0.0, QColor(86, 90, 98));
  metal.setColorAt(0.04, QColor(70, 73, 80));
  metal.setColorAt(0.5, QColor(58, 61, 67));
  metal.setColorAt(0.96, QColor(48, 50, 56));
  metal.setColorAt(1.0, QColor(40, 42, 47));
  p.fillPath(body, metal);

  // Silver-blue light along the outer edge, strongest at the upper left.
  QLinearGradient edge(0, 0, kBoard.width(), kBoard.height());
  edge.setColorAt(0.0, QColor(196, 212, 236));
  edge.setColorAt(0.5, QColor(142, 158, 182));
  edge.setColorAt(1.0, QColor(92, 104, 124));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QBrush(edge), 1.4));
  p.drawPath(roundedRect(kBoard.adjusted(1.2, 1.2, -1.2, -1.2), kBoardCorner - 1.2));
  p.setPen(QPen(QColor(30, 32, 36, 150), 1.0));
  p.drawPath(roundedRect(kBoard.adjusted(2.6, 2.6, -2.6, -2.6), kBoardCorner - 2.6));

  // A chamfer round the screen opening: a thin highlight, then the dark gap.
  QLinearGradient chamfer(0, 0, kBoard.width(), kBoard.height());
  chamfer.setColorAt(0.0, QColor(150, 166, 190));
  chamfer.setColorAt(1.0, QColor(96, 108, 126));
  p.setPen(QPen(QBrush(chamfer), 1.0));
  p.drawPath(roundedRect(kScreen.adjusted(-2.5, -2.5, 2.5, 2.5), kScreenCorner + 2.5));
  p.setPen(QPen(QColor(14, 15, 18), 1.6));
  p.drawPath(roundedRect(kScreen.adjusted(-0.9, -0.9, 0.9, 0.9), kScreenCorner + 0.9));
  p.setPen(Qt::NoPen);
}

// A strip of black glass with rounded ends, its gloss shaded from top to
// bottom through the given stops.
void paintGlass(QPainter& p, const QRectF& glass, double corner, const QGradientStops& gloss) {
  QLinearGradient shade(0, glass.top(), 0, glass.bottom());
  shade.setStops(gloss);
  p.fillPath(roundedRect(glass, corner), shade);
}

void paintTopDetails(QPainter& p) {
  // The speaker: a dotted slot in a dark groove.
  p.fillRect(QRectF(153, 5, 140, 2), QColor(28, 29, 33));
  for (int x = 153; x + 1 <= 292; x += 3) p.fillRect(QRectF(x, 5, 2, 2), QColor(6, 6, 8));
  p.fillRect(QRectF(153, 7, 140, 0.6), QColor(150, 166, 190, 90));

  // Black glass under it, lit from above, with the camera and the light
  // sensor.
  paintGlass(p, QRectF(60, 8, 330, 9), 3.0,
             {{0.0, QColor(30, 32, 38)}, {0.45, QColor(10, 11, 14)}, {1.0, QColor(4, 4, 6)}});
  p.fillPath(circle(QPointF(356.5, 12.5), 2.6), QColor(30, 40, 62));
  p.fillPath(circle(QPointF(356.5, 12.5), 1.3), QColor(12, 16, 28));
  p.fillPath(circle(QPointF(355.6, 11.6), 0.6), QColor(140, 160, 200));
  p.fillPath(circle(QPointF(92.5, 12.5), 1.4), QColor(26, 28, 34));

  // The power and volume buttons, seen on the top edge.
  for (const QRectF& button : {QRectF(86, 0.8, 34, 2.4), QRectF(328, 0.8, 40, 2.4)}) {
    p.fillPath(roundedRect(button, 1.2), QColor(150, 154, 162));
    p.fillRect(QRectF(button.left() + 1.5, button.top(), button.width() - 3, 0.8),
               QColor(206, 214, 228));
  }
}

void paintBottomDetails(QPainter& p) {
  // Black glass along the bottom of the screen, lit from below, and the home
  // button under it.
  paintGlass(p, QRectF(30, 679, 385, 11), 4.0,
             {{0.0, QColor(4, 4, 6)}, {0.7, QColor(10, 11, 14)}, {1.0, QColor(26, 28, 34)}});

  const QRectF home(198, 691.5, 49, 4.5);
  p.fillPath(roundedRect(home, 2.25), QColor(132, 136, 144));
  p.fillPath(roundedRect(home.adjusted(1, 1.6, -1, 0), 1.5), QColor(104, 108, 116));
  p.fillRect(QRectF(home.left() + 2, home.top(), home.width() - 4, 0.7), QColor(196, 204, 218));
}

Drawing drawBoard(int scale) {
  Canvas canvas(445, 699, scale, kWindowGreen);
  QPainter& p = canvas.p();
  paintBezel(p);
  paintTopDetails(p);
  paintBottomDetails(p);

  const QPainterPath screen = roundedRect(kScreen, kScreenCorner);
  QBrush green(greenScreen(scale));
  green.setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
  p.fillPath(screen, green);
  // The panel's lower corners are the screen's; its upper ones are rounded
  // alike, and the green shows in them.
  p.fillPath(
      roundedRect(QRectF(kScreen.left(), kPanelTop, kScreen.width(), kScreen.bottom() - kPanelTop),
                  kScreenCorner),
      rgb(kPanel));

  PaletteRequest request{256, qRgb(238, 30, 38), {kPanel}};
  for (int k = 0; k < kGreenSteps; ++k) request.fixedColours.push_back(greenStep(k));
  return canvas.finish(roundedRect(kBoard, kBoardCorner), request);
}

}  // namespace

const std::vector<std::string>& pictureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const kramelit::Picture& picture : kramelit::kPictures) list.emplace_back(picture.file);
    return list;
  }();
  return names;
}

std::string pictureFileName(const std::string& name, int scale) {
  return name + (scale == 2 ? "@2x" : "") + ".gif";
}

Drawing drawPicture(const std::string& name, int scale) {
  if (name == "board") return drawBoard(scale);
  if (name.size() == 5 && name.compare(0, 4, "key_") == 0 && name[4] >= '0' && name[4] <= '9')
    return drawDiscKey(digitGlyph(name[4] - '0'), scale);
  if (name == "key_comma") return drawDiscKey(Glyph::Comma, scale);
  if (name == "key_delete")
    return drawWideKey(Glyph::Delete, qRgb(32, 128, 0), qRgb(32, 96, 0), qRgb(0, 160, 192), scale);
  if (name == "key_check")
    return drawWideKey(Glyph::Check, qRgb(34, 130, 2), qRgb(34, 98, 2), qRgb(0, 0, 0), scale);
  if (name == "key_stopwatch") return drawStopwatchKey(scale);
  if (name == "key_internet") return drawInternetKey(scale);
  return {};
}

}  // namespace artwork
