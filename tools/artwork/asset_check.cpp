// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "asset_check.h"

#include "gif_io.h"
#include "glyphs.h"
#include "standard_palette.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace assetcheck {
namespace {

using artwork::Glyph;
using artwork::IndexedPicture;
using artwork::kStandardPalette;

// What each picture must be. The numbers are the binding ones of the
// pictures' description; boxes are in pixels of the natural size, given as
// first column, first row, last column, last row.
enum class Outline { Board, Disc, Stadium };
// Chooses which face check Checker::run calls. It is separate from Outline because one outline
// serves several faces: the disc carries figures, the stopwatch and the globe.
enum class Face { Board, Glyph, Stopwatch, Globe };

// Both ends are included, so the width is right - left + 1: {20, 14, 27, 35} is 8 columns by 22
// rows.
struct Box {
  int left, top, right, bottom;
};

// Sizes are those of the natural picture; the checks multiply them by the scale. The fields ink,
// glyph and box are read for Face::Glyph alone, so the other faces leave them at their defaults.
struct Expected {
  std::string name;
  int width, height, tableSize;
  QRgb transparent;
  Outline outline;
  Face face;
  std::optional<QRgb> ring;  // none: any green will do
  QRgb ink = 0;
  Glyph glyph = Glyph::Digit0;
  Box box{};
};

// Serves both as a colour and as a mask: c | kBlack sets the alpha byte to 255, so that
// comparisons made this way look at red, green and blue only.
constexpr QRgb kBlack = 0xff000000u;
const QRgb kDigitRing = qRgb(30, 130, 19);
const QRgb kDigitInk = qRgb(22, 102, 14);

// What each picture must be, written here from the pictures' descriptions
// and on purpose not taken from the window's table of pictures
// (assets/pictures.def) or from the drawing program: the checker is an
// independent judge, so a picture dropped from or misnamed in the table, or
// drawn wrong, shows here as a missing or failing file.
const std::vector<Expected>& expectations() {
  // Built on the first call and not changed afterwards, so the pointers that expectationFor hands
  // out and the reference a Checker keeps stay valid.
  static const std::vector<Expected> all = [] {
    std::vector<Expected> list;
    list.push_back(
        {"board", 445, 699, 256, qRgb(238, 30, 38), Outline::Board, Face::Board, std::nullopt});
    // The 1 has a narrower box than the other figures, 8 columns instead of 14, with the same rows
    // 14 to 35.
    for (int d = 0; d <= 9; ++d)
      list.push_back({"key_" + std::to_string(d), 50, 49, 32, kBlack, Outline::Disc, Face::Glyph,
                      kDigitRing, kDigitInk, artwork::digitGlyph(d),
                      d == 1 ? Box{20, 14, 27, 35} : Box{18, 14, 31, 35}});
    list.push_back({"key_comma", 50, 49, 32, kBlack, Outline::Disc, Face::Glyph, kDigitRing,
                    kDigitInk, Glyph::Comma, Box{23, 26, 26, 34}});
    // This key alone among the keys has a transparent colour other than black.
    list.push_back({"key_delete", 120, 49, 16, qRgb(0, 160, 192), Outline::Stadium, Face::Glyph,
                    qRgb(32, 128, 0), qRgb(32, 96, 0), Glyph::Delete, Box{42, 17, 79, 32}});
    list.push_back({"key_check", 120, 49, 16, kBlack, Outline::Stadium, Face::Glyph,
                    qRgb(34, 130, 2), qRgb(34, 98, 2), Glyph::Check, Box{52, 11, 76, 35}});
    list.push_back(
        {"key_stopwatch", 50, 49, 16, kBlack, Outline::Disc, Face::Stopwatch, std::nullopt});
    list.push_back({"key_internet", 50, 49, 16, kBlack, Outline::Disc, Face::Globe, std::nullopt});
    return list;
  }();
  return all;
}

// The device's outer corners are rounded to this radius in our drawing.
constexpr double kBoardCorner = 44.0;
// Width of a key's ring in natural-size pixels. checkRing measures the ring with it and onFace
// uses it to find where the face begins, so a change moves both.
constexpr double kRing = 2.0;

// Writes the channels in decimal, as in RGB(30,130,19). The longest result, RGB(255,255,255), has
// 16 characters and fits the buffer easily.
std::string hex(QRgb c) {
  char text[32];
  std::snprintf(text, sizeof text, "RGB(%d,%d,%d)", qRed(c), qGreen(c), qBlue(c));
  return text;
}

// The weights add up to 1, so the result runs from 0 to 255. For RGB(22,102,14) it is 6.6 + 59.9 +
// 1.6, about 68.
double luma(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// Green must lead both other channels by at least 60. RGB(30,130,19) passes, since 130 is not
// below 90 or 79; white fails, having no lead at all.
bool isGreen(QRgb c) { return qGreen(c) >= qRed(c) + 60 && qGreen(c) >= qBlue(c) + 60; }

// How far `c` lies along the way from white to `ink` (0 white, 1 ink), and
// how far off that way it is.
struct Blend {
  double t;
  double off;
};

// Projects the step from white to c onto the step from white to ink, then measures what is left
// over. ink must not be white, or the division is by zero. With ink RGB(22,102,14), black projects
// to about 1.18, is clamped to 1 and lies about 105 off the way, so callers can tell it from real
// ink by off.
Blend blendFromWhite(QRgb c, QRgb ink) {
  const double dx = qRed(ink) - 255.0, dy = qGreen(ink) - 255.0, dz = qBlue(ink) - 255.0;
  const double cx = qRed(c) - 255.0, cy = qGreen(c) - 255.0, cz = qBlue(c) - 255.0;
  const double t =
      std::clamp((cx * dx + cy * dy + cz * dz) / (dx * dx + dy * dy + dz * dz), 0.0, 1.0);
  const double ex = cx - t * dx, ey = cy - t * dy, ez = cz - t * dz;
  return {t, std::sqrt(ex * ex + ey * ey + ez * ez)};
}

// Signed distance, in pixels of the natural size, from a point to the edge
// of the picture's shape: negative inside.
double roundedRectDistance(double x, double y, double w, double h, double r) {
  // Symmetry folds the point into one quarter, where qx and qy are measured from the centre of the
  // corner's arc. The root gives the distance outside that centre and the min term handles points
  // inside it. For 120 x 49 with r 24.5, the middle gives 0 + 0 - 24.5 = -24.5, and the corner
  // (0,0) gives 34.6 - 24.5, about 10.1. r must not exceed half the shorter side.
  const double qx = std::abs(x - w / 2) - (w / 2 - r), qy = std::abs(y - h / 2) - (h / 2 - r);
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// The disc has radius 24.5 round (25, 24.5), so it fills the 49 rows and leaves half a column free
// at each side of the 50. The stadium is a rounded rectangle whose radius is half its height.
double shapeDistance(const Expected& e, double x, double y) {
  switch (e.outline) {
    case Outline::Board: return roundedRectDistance(x, y, e.width, e.height, kBoardCorner);
    case Outline::Disc: return std::hypot(x - 25.0, y - 24.5) - 24.5;
    case Outline::Stadium: return roundedRectDistance(x, y, e.width, e.height, 24.5);
  }
  // None of the three outlines gets here; it gives the function a value on every path.
  return 0;
}

class Checker {
 public:
  // Keeps references, so the expectation and the picture must outlive the checker. The picture
  // must measure exactly the expected size times scale, because the checks read fixed coordinates
  // without testing them; checkPicture returns before this point when it does not.
  Checker(const Expected& e, const IndexedPicture& p, int scale) : e_(e), p_(p), s_(scale) {}

  // Filled in the order the checks run; checkPicture copies the messages into its result
  // afterwards.
  std::vector<std::string> problems;

  void run() {
    // The later checks ask which pixels are transparent, so without a transparent index they have
    // nothing to go by. A transparent index with the wrong colour is reported but does not stop
    // the run.
    if (!checkTransparentColour()) return;
    checkShape();
    // The board has a bezel in place of a ring, and checkBoard examines that.
    if (e_.outline != Outline::Board) checkRing();
    switch (e_.face) {
      case Face::Board: checkBoard(); break;
      case Face::Glyph: checkGlyph(); break;
      case Face::Stopwatch: checkStopwatch(); break;
      case Face::Globe: checkGlobe(); break;
    }
  }

 private:
  const Expected& e_;
  const IndexedPicture& p_;
  const int s_;

  void fail(const std::string& what) { problems.push_back(what); }

  // Distance of a device pixel's centre from the shape's edge, in device pixels.
  double edgeDistance(int x, int y) const {
    // The half takes the pixel's centre instead of its corner. The point is divided by the scale
    // because shapeDistance works in natural size, and the result is multiplied back so that
    // limits such as 1.0 mean one device pixel at either scale. On the disc at scale 1, pixel
    // (0,24) has its centre at (0.5, 24.5) and distance 0.
    return shapeDistance(e_, (x + 0.5) / s_, (y + 0.5) / s_) * s_;
  }
  QRgb at(int x, int y) const { return p_.colourAt(x, y); }
  bool clear(int x, int y) const { return p_.transparentAt(x, y); }
  int W() const { return p_.width; }
  int H() const { return p_.height; }

  // Device pixels of a box given in natural-size pixels, last row and column included.
  QRect device(const Box& b) const {
    // QRect takes a width and a height, hence the + 1 before scaling. {52, 11, 76, 35} at scale 2
    // starts at (104, 22) and is 50 x 50, so right() is 153 and bottom() is 71, both still inside
    // the box; loops over the result therefore use <=.
    return QRect(b.left * s_, b.top * s_, (b.right - b.left + 1) * s_, (b.bottom - b.top + 1) * s_);
  }

  // Returns false only when there is no transparent index at all; the other findings are recorded
  // and the result stays true.
  bool checkTransparentColour() {
    if (p_.transparentIndex < 0) {
      fail("no transparent colour");
      return false;
    }
    const QRgb t = p_.palette[p_.transparentIndex] | kBlack;
    if (t != (e_.transparent | kBlack))
      fail("transparent colour is " + hex(t) + ", not " + hex(e_.transparent));
    // Repeats are sought for the colour the file really uses, not the expected one, so they are
    // found even when the transparent colour is itself wrong.
    for (int i = 0; i < static_cast<int>(p_.palette.size()); ++i)
      if (i != p_.transparentIndex && (p_.palette[i] | kBlack) == t)
        fail("colour table entry " + std::to_string(i) + " repeats the transparent colour");
    return true;
  }

  // Pixels within one device pixel of the edge, on either side, may be clear or shown; there the
  // rounding of the drawing decides.
  void checkShape() {
    int outsideShown = 0, insideClear = 0;
    std::string firstOutside, firstInside;
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) {
        const double d = edgeDistance(x, y);
        // The counter is raised last in the condition, so it counts only pixels that failed the
        // tests before it, and the first of them also leaves its position for the message.
        if (d > 1.0 && !clear(x, y) && outsideShown++ == 0)
          firstOutside = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        if (d < -1.0 && clear(x, y) && insideClear++ == 0)
          firstInside = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    if (outsideShown)
      fail(std::to_string(outsideShown) +
           " pixels outside the shape are not transparent, first at " + firstOutside);
    if (insideClear)
      fail(std::to_string(insideClear) + " pixels of the shape are transparent, first at " +
           firstInside);
    // The corners lie far beyond the one-pixel margin, about 9.8 pixels from the disc at natural
    // size, so a shown corner is also in the count above; here it is named by position.
    for (auto [x, y] : {std::pair{0, 0}, {W() - 1, 0}, {0, H() - 1}, {W() - 1, H() - 1}})
      if (!clear(x, y))
        fail("corner (" + std::to_string(x) + "," + std::to_string(y) + ") is not transparent");
  }

  // The ring is the outer two pixels of the shape (four at double size).
  void checkRing() {
    // Two bands are examined. The fade test takes pixels from one natural pixel inside the edge to
    // one device pixel outside it. The colour test takes the ring without half a pixel at each
    // rim, where smoothing mixes in other colours: distances -1.5 to -0.5 at scale 1 and -3.5 to
    // -0.5 at scale 2.
    const double width = kRing * s_;
    int band = 0, exact = 0, strong = 0, notTowardWhite = 0, notGreen = 0;
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) {
        if (clear(x, y)) continue;
        const double d = edgeDistance(x, y);
        const QRgb c = at(x, y) | kBlack;
        if (e_.ring) {
          // Toward the outside the ring may only fade to white, never to
          // the transparent colour, or it shows a dark fringe on the panel.
          if (d >= -s_ && d <= 1.0) {
            // A fading pixel may have any t, since each mixture of white and ring colour is
            // allowed; what counts is how far it strays from that line.
            const Blend b = blendFromWhite(c, *e_.ring);
            if (b.off > 18.0) ++notTowardWhite;
          }
          if (d >= -width + 0.5 && d <= -0.5) {
            ++band;
            if (c == (*e_.ring | kBlack)) ++exact;
            const Blend b = blendFromWhite(c, *e_.ring);
            // Strong means at least 60 percent of the way to the ring's colour and close to the
            // line from white, so a pixel altered slightly by the colour table still counts where
            // exact does not.
            if (b.t >= 0.6 && b.off <= 18.0) ++strong;
          }
        } else if (d >= -width + 0.5 && d <= -0.5) {
          // With no fixed ring colour there is no line to measure against, so the band is judged
          // by isGreen alone.
          ++band;
          if (isGreen(c))
            ++strong;
          else
            ++notGreen;
        }
      }
    // With an empty band the proportions below would compare zero with zero and pass, so this case
    // is reported by itself.
    if (band == 0) {
      fail("no ring");
      return;
    }
    if (e_.ring) {
      if (notTowardWhite)
        fail(std::to_string(notTowardWhite) +
             " pixels at the ring's outer edge do not fade toward white");
      // At least half the band must have the exact colour: of 100 pixels, 50 pass and 49 fail.
      if (exact * 2 < band)
        fail("only " + std::to_string(exact) + " of " + std::to_string(band) + " ring pixels are " +
             hex(*e_.ring));
      // At least 95 of 100 band pixels must be strong. The products keep the test in whole
      // numbers.
      if (strong * 100 < band * 95) fail("ring pixels stray from " + hex(*e_.ring));
    } else if (notGreen * 20 > band) {
      // Reached when more than one pixel in twenty is not green: of 100, 5 are accepted and 6 are
      // not.
      fail("the ring is not green all round (" + std::to_string(notGreen) + " of " +
           std::to_string(band) + " pixels)");
    }
  }

  // ---- glyph keys -------------------------------------------------------

  // The face inside the ring and its inner smoothing.
  bool onFace(int x, int y) const { return edgeDistance(x, y) < -(kRing * s_ + 1.0); }

  // Gives each pixel its share of ink, from 0 to 1, row by row at index y * W() + x. Pixels off
  // the face or transparent stay 0, so the ring, whose colour is near the ink's, does not count as
  // part of the glyph.
  std::vector<double> inkMap() const {
    std::vector<double> ink(static_cast<std::size_t>(W()) * H(), 0.0);
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x)
        if (!clear(x, y) && onFace(x, y)) {
          const Blend b = blendFromWhite(at(x, y) | kBlack, e_.ink);
          // A colour far from the line between white and ink is counted as no ink, however dark it
          // is. Otherwise black, which projects to full ink, would pass for the glyph.
          ink[static_cast<std::size_t>(y) * W() + x] = b.off <= 40.0 ? b.t : 0.0;
        }
    return ink;
  }

  // Draws a glyph at the picture's scale so that each pixel's alpha is the glyph's coverage there,
  // comparable with inkMap once divided by 255.
  QImage referenceCoverage(Glyph glyph, const QTransform& mirror) const {
    QImage image(W(), H(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s_, s_);
    // The clip is set before the mirror is applied, so it stays on the glyph's own box whatever
    // the mirror does. It comes after the scaling because the box is in natural-size pixels.
    p.setClipRect(artwork::glyphBox(glyph));
    // true combines the mirror with the scale already set; without it the scale would be replaced
    // and the glyph drawn at natural size.
    p.setTransform(mirror, true);
    p.fillPath(artwork::glyphPath(glyph), Qt::white);
    return image;
  }

  // QTransform applies the last call to a point first: the centre moves to the origin, the scaling
  // flips, and the centre moves back. With sx -1 and a centre at x 61, x 42 goes to -19, then 19,
  // then 80.
  static QTransform mirrorAbout(QPointF centre, double sx, double sy) {
    return QTransform::fromTranslate(centre.x(), centre.y())
        .scale(sx, sy)
        .translate(-centre.x(), -centre.y());
  }

  // Looks first at colour and position, pixel by pixel, then leaves to checkGlyphIdentity and
  // checkGlyphFeatures the question of which glyph it is.
  void checkGlyph() {
    // The table entry is compared whole, alpha included, so it must be stored as opaque.
    if (std::find(p_.palette.begin(), p_.palette.end(), e_.ink) == p_.palette.end())
      fail("the glyph colour " + hex(e_.ink) + " is not in the colour table");
    const std::vector<double> ink = inkMap();
    const QRect box = device(e_.box);
    // The box widened by two natural pixels on each side. In this frame a pixel must be pure
    // white, which is stricter than the limit of 0.2 ink used for the rest of the face.
    const QRect near = box.adjusted(-2 * s_, -2 * s_, 2 * s_, 2 * s_);

    int strayInk = 0, spill = 0, core = 0;
    // The limits start at impossible values, so the first inked pixel sets them all and a bottom
    // still at -1 means that none was found.
    int top = H(), bottom = -1, left = W(), right = -1;
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) {
        const double t = ink[static_cast<std::size_t>(y) * W() + x];
        const bool inBox = box.contains(x, y);
        if (!inBox && t >= 0.2) ++strayInk;
        // Pure white is asked for because even a faint smoothing pixel, too pale to count as stray
        // ink, means that the glyph reaches out of its box.
        if (!inBox && near.contains(x, y) && !clear(x, y) && (at(x, y) | kBlack) != 0xffffffffu)
          ++spill;
        // core counts pixels with the exact glyph colour. One is enough, but a glyph made up only
        // of paler mixtures fails.
        if (inBox && (at(x, y) | kBlack) == (e_.ink | kBlack)) ++core;
        if (t >= 0.5) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
      }
    if (strayInk) fail(std::to_string(strayInk) + " glyph pixels lie outside the glyph's box");
    if (spill)
      fail(std::to_string(spill) +
           " pixels round the glyph's box are not white: its smoothing spills");
    if (core == 0) fail("no pixel of the glyph has the glyph colour " + hex(e_.ink));
    // Without ink the limits still hold their starting values and the shape comparisons have
    // nothing to judge, so the check ends here.
    if (bottom < 0) {
      fail("no glyph");
      return;
    }
    // One natural-size pixel of play on each side, which is two device pixels at double size.
    const int tolerance = s_;
    if (std::abs(top - box.top()) > tolerance || std::abs(bottom - box.bottom()) > tolerance ||
        std::abs(left - box.left()) > tolerance || std::abs(right - box.right()) > tolerance) {
      std::ostringstream out;
      out << "the glyph fills columns " << left << "-" << right << ", rows " << top << "-" << bottom
          << " instead of " << box.left() << "-" << box.right() << ", " << box.top() << "-"
          << box.bottom();
      fail(out.str());
    }
    checkGlyphIdentity(ink);
    checkGlyphFeatures(ink);
  }

  // The glyph must look like its own figure more than like any other
  // figure of its kind, or like itself turned over.
  void checkGlyphIdentity(const std::vector<double>& ink) {
    // mirror is applied to the reference drawing and not to the picture, so a candidate stands for
    // what the picture would look like if it were drawn that way.
    struct Candidate {
      std::string label;
      Glyph glyph;
      QTransform mirror;
    };
    std::vector<Candidate> candidates;
    // The area of comparison must be wide enough for the rivals too; within the own box alone, the
    // parts by which a larger rival differs would go unseen.
    QRect region = device(e_.box);
    if (e_.glyph == Glyph::Delete || e_.glyph == Glyph::Check) {
      const QPointF c = artwork::glyphBox(e_.glyph).center();
      // The arrow is the same upside down; the check mark is not.
      candidates = {{"itself", e_.glyph, QTransform()},
                    {"itself mirrored", e_.glyph, mirrorAbout(c, -1, 1)},
                    {"the other wide key's glyph",
                     e_.glyph == Glyph::Delete ? Glyph::Check : Glyph::Delete, QTransform()}};
      if (e_.glyph == Glyph::Check)
        candidates.push_back({"itself upside down", e_.glyph, mirrorAbout(c, 1, -1)});
      // The union of both wide keys' boxes: columns 42 to 79 come from the delete glyph and rows
      // 11 to 35 from the check mark.
      region = region.united(device({42, 11, 79, 35}));
    } else {
      // All ten figures are entered, the key's own among them; isOwn sorts it out in the loop
      // below.
      for (int d = 0; d <= 9; ++d)
        candidates.push_back(
            {"the figure " + std::to_string(d), artwork::digitGlyph(d), QTransform()});
      candidates.push_back({"the comma", Glyph::Comma, QTransform()});
      // The common box of the figures, 14 x 22 pixels, which also encloses the narrower 1 and the
      // comma. Small glyphs are thus judged on the white around them as well.
      region = region.united(device({18, 14, 31, 35}));
    }
    // own takes the difference from the right glyph and best the smallest difference among the
    // rivals, so the starting values are ones that any real result replaces.
    double own = -1, best = 1e9;
    std::string bestLabel;
    for (const Candidate& c : candidates) {
      const QImage ref = referenceCoverage(c.glyph, c.mirror);
      double sum = 0;
      for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
          sum += std::abs(ink[static_cast<std::size_t>(y) * W() + x] -
                          qAlpha(ref.pixel(x, y)) / 255.0);
      // The mean over the region, so the limits below do not depend on the scale: 0 is a perfect
      // match, and 1 would mean that each pixel is fully wrong.
      const double error = sum / (region.width() * region.height());
      // The glyph's own mirrored forms are rivals, so a flipped picture is found out although the
      // glyph is the right one.
      const bool isOwn = c.glyph == e_.glyph && c.mirror.isIdentity();
      if (isOwn)
        own = error;
      else if (error < best)
        best = error, bestLabel = c.label;
    }
    if (own > 0.05)
      fail("the glyph differs from its shape (mean difference " + std::to_string(own) + ")");
    // The nearest rival must be at least twice as far off as the own shape, plus 0.01. With own at
    // 0.02 a rival at 0.04 is too close and one at 0.05 is accepted. The added 0.01 keeps the test
    // meaningful when own is 0.
    if (best < own * 2.0 + 0.01)
      fail("the glyph looks as much like " + bestLabel + " as like itself");
  }

  // Features of each glyph found without the reference shapes: the counters
  // (closed holes) of the figures, where the arrow's head and the check's
  // strokes are.
  void checkGlyphFeatures(const std::vector<double>& ink) {
    const QRect box = device(e_.box);
    // Uses the same half-ink limit as the extent test in checkGlyph.
    auto inked = [&](int x, int y) { return ink[static_cast<std::size_t>(y) * W() + x] >= 0.5; };
    if (e_.glyph == Glyph::Delete) {
      // The arrow is judged at its two ends. The box is 38 columns wide at scale 1, so quarter is
      // 9 and each end spans ten columns, both limits included.
      const int quarter = box.width() / 4;
      // Counts the rows that have at least one inked pixel between the two columns; the break
      // leaves a row at its first hit so that it is counted once.
      auto rowsInked = [&](int x0, int x1) {
        int rows = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
          for (int x = x0; x <= x1; ++x)
            if (inked(x, y)) {
              ++rows;
              break;
            }
        return rows;
      };
      // The head must reach 80 percent of the box's rows, at scale 1 at least 13 of 16.
      if (rowsInked(box.left(), box.left() + quarter) * 10 < box.height() * 8)
        fail("the arrow has no head at its left end");
      // The shaft may take up to 40 percent of the rows, at scale 1 at most 6 of 16. Together with
      // the test of the left end, this catches an arrow that points the wrong way.
      if (rowsInked(box.right() - quarter, box.right()) * 10 > box.height() * 4)
        fail("the arrow is not slim at its right end");
      return;
    }
    if (e_.glyph == Glyph::Check) {
      // y grows downwards, so the lowest point has the largest y. The strict comparisons keep the
      // first pixel met in the extreme row, which is its leftmost.
      int lowest = -1, lowestX = 0, highest = H(), highestX = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
          if (inked(x, y)) {
            if (y > lowest) lowest = y, lowestX = x;
            if (y < highest) highest = y, highestX = x;
          }
      // For columns 52 to 76 the middle is 52 + 12 = 64. The lowest point must lie left of it and
      // the highest right of it; a point exactly on it fails.
      const int middle = box.left() + box.width() / 2;
      if (lowestX >= middle || highestX <= middle)
        fail("the check mark does not rise from a low left to a high right");
      return;
    }
    // The comma has no counters to examine, and it has no entry in expectedHoles, where at() would
    // throw.
    if (e_.glyph == Glyph::Comma) return;

    // Holes: pale areas inside the figure that do not reach its box's rim.
    const QRect region = box.adjusted(-1, -1, 1, 1);
    // Marks visited pixels: -1 is not yet seen, 1 is seen. Inked pixels are tested separately and
    // keep -1.
    std::vector<int> label(static_cast<std::size_t>(W()) * H(), -1);
    struct Hole {
      double centreY;
    };
    std::vector<Hole> holes;
    // Each pale pixel not yet seen starts a flood fill of its area. The region is one pixel wider
    // than the box on each side, so the background round the figure touches the rim even where the
    // figure touches its box.
    for (int y0 = region.top(); y0 <= region.bottom(); ++y0)
      for (int x0 = region.left(); x0 <= region.right(); ++x0) {
        if (inked(x0, y0) || label[static_cast<std::size_t>(y0) * W() + x0] >= 0) continue;
        std::vector<std::pair<int, int>> stack{{x0, y0}}, members;
        // Pixels are marked when they are pushed and not when they are popped, so none enters the
        // stack twice.
        label[static_cast<std::size_t>(y0) * W() + x0] = 1;
        bool touchesRim = false;
        while (!stack.empty()) {
          auto [x, y] = stack.back();
          stack.pop_back();
          members.push_back({x, y});
          if (x == region.left() || x == region.right() || y == region.top() ||
              y == region.bottom())
            touchesRim = true;
          // Steps go to the four direct neighbours only. With diagonal steps the fill could slip
          // out of a counter between two inked pixels that meet at a corner.
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (!region.contains(nx, ny) || inked(nx, ny) ||
                label[static_cast<std::size_t>(ny) * W() + nx] >= 0)
              continue;
            label[static_cast<std::size_t>(ny) * W() + nx] = 1;
            stack.push_back({nx, ny});
          }
        }
        if (touchesRim) continue;
        // The half gives the height of the pixels' centres. members has at least the starting
        // pixel, so the division below is sound.
        double sumY = 0;
        for (auto [x, y] : members) sumY += y + 0.5;
        holes.push_back({sumY / members.size()});
      }
    // Counts for this drawing of the figures, where the 4 is closed at the top and has one
    // counter. They are written out here instead of being measured from the reference shapes,
    // which keeps this test independent of them.
    static const std::map<Glyph, int> expectedHoles = {
        {Glyph::Digit0, 1}, {Glyph::Digit1, 0}, {Glyph::Digit2, 0}, {Glyph::Digit3, 0},
        {Glyph::Digit4, 1}, {Glyph::Digit5, 0}, {Glyph::Digit6, 1}, {Glyph::Digit7, 0},
        {Glyph::Digit8, 2}, {Glyph::Digit9, 1}};
    const int want = expectedHoles.at(e_.glyph);
    if (static_cast<int>(holes.size()) != want) {
      fail("the figure has " + std::to_string(holes.size()) + " closed counters, its figure has " +
           std::to_string(want));
      // Stops here because the tests below read holes[0], which exists for the 6 and the 9 only
      // once the count has matched.
      return;
    }
    // Half the height below the box's top: rows 14 to 35 at scale 1 give 14 + 11 = 25. This tells
    // a 6 from a 9, which have the same number of counters.
    const double middle = box.top() + box.height() / 2.0;
    if (e_.glyph == Glyph::Digit6 && holes[0].centreY < middle)
      fail("the 6's counter is in its upper half");
    if (e_.glyph == Glyph::Digit9 && holes[0].centreY > middle)
      fail("the 9's counter is in its lower half");
  }

  // ---- stopwatch and globe ----------------------------------------------

  // Pixels along a direction from the disc's centre (degrees clockwise from
  // twelve o'clock), between two radii in natural-size pixels.
  std::vector<QRgb> alongRay(double angle, double from, double to) const {
    // Samples lie half a device pixel apart, so no stretch of the ray is skipped, but one pixel
    // may be taken more than once. Callers must keep the radii within the picture, as the
    // coordinates are not tested.
    std::vector<QRgb> out;
    const double a = angle * std::numbers::pi / 180.0;
    for (double r = from; r <= to; r += 0.5 / s_) {
      // Sine goes with x and cosine with y because angles start at twelve o'clock, and the cosine
      // is subtracted because y grows downwards. At 60 degrees and radius 10 on scale 1, the point
      // is (33.66, 19.5), so pixel (33,19) is read.
      const int x = static_cast<int>(std::floor((25.0 + r * std::sin(a)) * s_));
      const int y = static_cast<int>(std::floor((24.5 - r * std::cos(a)) * s_));
      out.push_back(at(x, y) | kBlack);
    }
    return out;
  }

  // An empty list gives 0, which fails a test for a minimum share instead of dividing by zero.
  static double share(const std::vector<QRgb>& pixels, const std::function<bool(QRgb)>& test) {
    return pixels.empty() ? 0.0
                          : static_cast<double>(std::count_if(pixels.begin(), pixels.end(), test)) /
                                pixels.size();
  }

  // Judged by the brightest channel, so a strong red or green does not count as dark however low
  // its luma is.
  static bool isDark(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 90; }
  static bool isRed(QRgb c) { return qRed(c) > 140 && qGreen(c) < 110 && qBlue(c) < 110; }

  // Hands are looked for along rays at 30 degrees to the hour, so -60 is ten o'clock, 60 is two
  // and 150 is five.
  void checkStopwatch() {
    const QRgb dial = qRgb(241, 241, 241);
    int face = 0, exactDial = 0;
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x)
        if (!clear(x, y) && onFace(x, y)) {
          ++face;
          if ((at(x, y) | kBlack) == dial) ++exactDial;
        }
    // At least a third of the face must have the exact dial colour: of 900 face pixels, 300 are
    // enough.
    if (exactDial * 3 < face) fail("the dial is not mostly " + hex(dial));
    // At scale 1 the radii 3.5 to 7.5 give 9 samples, of which 6 must be dark. The rays start away
    // from the centre, which has to be red, and this hand is followed less far out than the one
    // toward two o'clock.
    if (share(alongRay(-60, 3.5, 7.5), isDark) < 0.6) fail("no black hand toward ten o'clock");
    if (share(alongRay(60, 3.5, 11.0), isDark) < 0.6) fail("no black hand toward two o'clock");
    if (share(alongRay(150, 5.0, 14.0), isRed) < 0.6)
      fail("no red seconds hand toward five o'clock");
    // The disc's centre is at (25, 24.5), which falls in pixel (25,24) at scale 1 and (50,49) at
    // scale 2.
    if (!isRed(at(25 * s_, static_cast<int>(24.5 * s_)))) fail("the centre is not red");
    // The two black hands must not be the seconds hand's colour, and the
    // other hours must be free of hands.
    if (share(alongRay(180 + 45, 6.0, 12.0), isDark) > 0.2)
      fail("a hand points to half past seven");
  }

  // Goes over the face once and gathers the counts, then judges them as shares of the face or of
  // one side of it, so the limits hold at both scales.
  void checkGlobe() {
    const QRgb deep = qRgb(6, 112, 202), shallow = qRgb(4, 130, 214);
    int deepCount = 0, shallowCount = 0;
    int leftFace = 0, leftWhite = 0, rightFace = 0, rightWhite = 0, blue = 0, face = 0;
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) {
        if (clear(x, y) || !onFace(x, y)) continue;
        const QRgb c = at(x, y) | kBlack;
        ++face;
        // The two sea colours are compared exactly, and a single pixel of each is enough; the
        // share of sea is judged by the looser blue test.
        if (c == (deep | kBlack)) ++deepCount;
        if (c == (shallow | kBlack)) ++shallowCount;
        const bool white = std::min({qRed(c), qGreen(c), qBlue(c)}) >= 200;
        if (qBlue(c) >= qRed(c) + 80 && qBlue(c) >= qGreen(c)) ++blue;
        // Horizontal offset from the disc's centre in natural-size pixels. The strip from -4 to 3
        // belongs to neither side, so land in the middle cannot stand in for either side's
        // continents.
        const double u = (x + 0.5) / s_ - 25.0;
        if (u < -4.0) ++leftFace, leftWhite += white;
        if (u > 3.0) ++rightFace, rightWhite += white;
      }
    if (deepCount == 0) fail("no ocean in " + hex(deep));
    if (shallowCount == 0) fail("no ocean in " + hex(shallow));
    if (blue * 2 < face) fail("the globe is not mostly blue sea");
    // An eighth of the side must be white: of 400 pixels, 50 are enough.
    if (leftWhite * 8 < leftFace) fail("no white continents at the left");
    if (rightWhite * 8 < rightFace) fail("no white continents at the right");
  }

  // ---- the board ----------------------------------------------------------

  QRgb boardAt(double x, double y) const {
    return at(static_cast<int>(x * s_), static_cast<int>(y * s_)) | kBlack;
  }

  // Mean colour of a block given in natural-size pixels.
  std::array<double, 3> mean(const Box& b) const {
    // Averages each channel separately over the whole block. Averaging evens out dithering, whose
    // single pixels may differ from the colour that is meant.
    std::array<double, 3> sum{};
    const QRect r = device(b);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb c = at(x, y);
        sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
      }
    for (double& v : sum) v /= r.width() * r.height();
    return sum;
  }

  // Share of the block's pixels whose luma is below limit, from 0 to 1, so one limit serves for
  // both scales.
  double darkShare(const Box& b, double limit) const {
    const QRect r = device(b);
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) dark += luma(at(x, y)) < limit;
    return static_cast<double>(dark) / (r.width() * r.height());
  }

  void checkBoard() {
    const QRgb panel = qRgb(254, 254, 254) | kBlack;
    // The screen spans columns 12 to 432 and rows 18 to 678: the green part down to row 239 and
    // the white panel from row 240.
    const QRect screen = device({12, 18, 432, 678});
    const double r = 30.0 * s_;

    // Bezel: dark metal all round, never the screen's colours.
    std::vector<double> lumas;
    int screenColoured = 0;
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) {
        // Pixels within 1.5 device pixels of the outer edge are left out, since smoothing there
        // may mix in a lighter colour.
        if (screen.contains(x, y) || clear(x, y) || edgeDistance(x, y) > -1.5) continue;
        const QRgb c = at(x, y) | kBlack;
        lumas.push_back(luma(c));
        screenColoured += isGreen(c) || c == panel;
      }
    // Dark metal with thin highlights: most of it dark, little of it light.
    std::sort(lumas.begin(), lumas.end());
    // Once sorted, the value at half the length is the median and the one at nine tenths is
    // exceeded by about a tenth of the pixels. Of 1000 values these are entries 500 and 900. Thin
    // highlights may thus be bright without failing the bezel.
    const double median = lumas[lumas.size() / 2], upper = lumas[lumas.size() * 9 / 10];
    if (median > 100 || upper > 150) fail("the bezel is not dark");
    if (screenColoured)
      fail(std::to_string(screenColoured) + " bezel pixels have the screen's colours");

    if (darkShare({153, 5, 292, 6}, 45) < 0.5)
      fail("no dark speaker slot at columns 153-292, rows 5-6");
    // Counts how often neighbouring pixels in row 5 change between nearly black and lighter. A dot
    // has two sides, so 40 changes stand for about 20 dots, while an evenly dark slot passes the
    // share test above but gives none.
    int changes = 0;
    for (int x = 153 * s_ + 1; x <= 292 * s_; ++x)
      changes += (luma(at(x, 5 * s_)) < 20) != (luma(at(x - 1, 5 * s_)) < 20);
    if (changes < 40) fail("the speaker slot is not dotted");
    if (darkShare({60, 8, 389, 16}, 45) < 0.95) fail("no black strip at columns 60-389, rows 8-16");
    if (darkShare({60, 679, 384, 689}, 45) < 0.95)
      fail("no black strip along the bottom of the screen, rows 679-689");
    // The marks are looked for in bands wider than themselves, so their exact place along the edge
    // is left open.
    checkButtonMark({44, 1, 400, 3}, "top");
    checkButtonMark({60, 690, 384, 697}, "bottom");

    // Screen corners: bezel outside the 30-pixel rounding, screen inside it.
    struct Corner {
      double cx, cy;
      int sx, sy;
      bool green;
    };
    // The arcs' centres lie 30 pixels inside the screen's edges: 12 + 30 = 42, 433 - 30 = 403, 18
    // + 30 = 48 and 679 - 30 = 649. sx and sy point from the centre toward the corner. The upper
    // corners have green inside them, the lower ones the panel's colour.
    const Corner corners[] = {{42, 48, -1, -1, true},
                              {403, 48, 1, -1, true},
                              {42, 649, -1, 1, false},
                              {403, 649, 1, 1, false}};
    for (const Corner& c : corners) {
      int wrong = 0;
      for (int y = screen.top(); y <= screen.bottom(); ++y)
        for (int x = screen.left(); x <= screen.right(); ++x) {
          // Offset of the pixel's centre from the arc's centre, in device pixels like r.
          const double dx = (x + 0.5) - c.cx * s_, dy = (y + 0.5) - c.cy * s_;
          // Keeps only the quarter that faces this corner. Elsewhere the distance from this centre
          // says nothing about the screen's outline.
          if (dx * c.sx <= 0 || dy * c.sy <= 0) continue;
          const double d = std::hypot(dx, dy);
          const QRgb px = at(x, y) | kBlack;
          // One pixel on each side of the arc is left unjudged for smoothing. Beyond it no screen
          // colour may appear, and within it nothing but the screen's colour.
          if (d > r + 1.0 && (isGreen(px) || px == panel)) ++wrong;
          if (d < r - 1.0 && (c.green ? !isGreen(px) : px != panel)) ++wrong;
        }
      if (wrong)
        fail("the screen's corner at (" + std::to_string(int(c.cx)) + "," +
             std::to_string(int(c.cy)) + ") is not rounded to 30 pixels (" + std::to_string(wrong) +
             " pixels)");
    }

    // The green part, rows 18-239, away from its rounded corners.
    int notGreen = 0;
    std::set<QRgb> greens;
    for (int y = 18 * s_; y < 240 * s_; ++y)
      for (int x = screen.left(); x <= screen.right(); ++x) {
        // Leaves out the two upper corner squares, 30 x 30 natural-size pixels each, where bezel
        // shows and which the corner test has covered.
        if ((x < 42 * s_ || x >= 403 * s_) && y < 48 * s_) continue;
        const QRgb c = at(x, y) | kBlack;
        if (!isGreen(c)) ++notGreen;
        greens.insert(c);
      }
    if (notGreen) fail(std::to_string(notGreen) + " pixels of the green part are not green");
    if (greens.size() < 16)
      fail("the green part is not finely shaded (" + std::to_string(greens.size()) + " greens)");
    // Allows 8 levels of difference in each channel, as a mean over a dithered block seldom hits
    // the wanted colour exactly.
    const auto near = [](const std::array<double, 3>& m, QRgb want) {
      return std::abs(m[0] - qRed(want)) <= 8 && std::abs(m[1] - qGreen(want)) <= 8 &&
             std::abs(m[2] - qBlue(want)) <= 8;
    };
    if (!near(mean({44, 20, 63, 29}), qRgb(30, 140, 21)))
      fail("the green part does not start from RGB(30,140,21) at the upper left");
    if (!near(mean({403, 228, 422, 237}), qRgb(46, 212, 30)))
      fail("the green part does not reach RGB(46,212,30) at the lower right");
    // Six blocks of 10 x 10 go down from (50,24) to (400,224), the last still above row 240. Each
    // must have a higher mean green than the one before, so equal neighbours fail too. The start
    // at -1 lets the first block pass.
    double previous = -1;
    for (int i = 0; i <= 5; ++i) {
      const int x = 50 + i * 70, y = 24 + i * 40;
      const double g = mean({x, y, x + 9, y + 9})[1];
      if (g <= previous) fail("the green does not brighten along the diagonal");
      previous = g;
    }
    {
      // An 8 x 8 block is so small that a smooth gradient could show one single colour in it; two
      // or more are expected from dithering.
      std::set<QRgb> block;
      const QRect b = device({200, 120, 207, 127});
      for (int y = b.top(); y <= b.bottom(); ++y)
        for (int x = b.left(); x <= b.right(); ++x) block.insert(at(x, y) | kBlack);
      if (block.size() < 2) fail("the green is not dithered");
    }

    // The white panel from row 240, with green in its rounded upper corners.
    int notPanel = 0;
    // Covers the panel down to the screen's last row, row 678.
    for (int y = 240 * s_; y <= screen.bottom(); ++y)
      for (int x = screen.left(); x <= screen.right(); ++x) {
        const bool inCornerColumns = x < 42 * s_ || x >= 403 * s_;
        // In the outer 30 columns on each side, the first 30 rows and the last 30 from row 649 on
        // are left out, because the rounded corners show green or bezel there.
        if (inCornerColumns && (y < 270 * s_ || y >= 649 * s_)) continue;
        if ((at(x, y) | kBlack) != panel) ++notPanel;
      }
    if (notPanel)
      fail(std::to_string(notPanel) + " pixels of the white panel are not RGB(254,254,254)");
    // The same arcs as at the screen's corners, with their centres 30 rows below the panel's top:
    // 240 + 30 = 270.
    for (const Corner& c : {Corner{42, 270, -1, -1, true}, Corner{403, 270, 1, -1, true}}) {
      int wrong = 0, green = 0;
      for (int y = 240 * s_; y < 270 * s_; ++y)
        for (int x = screen.left(); x <= screen.right(); ++x) {
          const double dx = (x + 0.5) - c.cx * s_, dy = (y + 0.5) - c.cy * s_;
          if (dx * c.sx <= 0 || dy * c.sy <= 0) continue;
          const double d = std::hypot(dx, dy);
          const QRgb px = at(x, y) | kBlack;
          // Outside the arc the pixel must be green, where the screen's own corners ask for bezel.
          if (d > r + 1.0) {
            if (isGreen(px))
              ++green;
            else
              ++wrong;
          }
          if (d < r - 1.0 && px != panel) ++wrong;
        }
      // At least one green pixel is required outside the arc, so the corner does not pass merely
      // because nothing there was judged wrong.
      if (wrong || green == 0)
        fail("the panel's upper corner at column " + std::to_string(int(c.cx)) +
             " is not rounded to 30 pixels over green");
    }
  }

  // Seeks the longest unbroken run of grey within a single row of the band. A run is needed
  // because scattered highlights in the metal may be just as light.
  void checkButtonMark(const Box& band, const char* edge) {
    const QRect r = device(band);
    int longest = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      int run = 0;
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb c = at(x, y);
        // Grey here means fairly light, with red and blue less than 40 apart.
        const bool grey = !clear(x, y) && luma(c) > 100 && std::abs(qRed(c) - qBlue(c)) < 40;
        // Starts again at 0 at any pixel that is not grey, and run is declared per row, so runs do
        // not carry over from one row to the next.
        run = grey ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
    // 15 pixels at natural size, which is 30 at double size.
    if (longest < 15 * s_) fail(std::string("no grey button mark on the ") + edge + " edge");
  }
};

// Returns null for an unknown name, which checkPicture reports as a problem.
const Expected* expectationFor(const std::string& name) {
  for (const Expected& e : expectations())
    if (e.name == name) return &e;
  return nullptr;
}

// A path without a slash is returned whole; "out/board.gif" gives "board.gif".
std::string fileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- the icon -----------------------------------------------------------

std::vector<std::uint8_t> readAll(const std::string& path, bool* ok) {
  std::vector<std::uint8_t> bytes;
  // The deleter closes the file on each way out, and it is not called when fopen returned null.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  *ok = file != nullptr;
  // ok tells an unreadable path from an empty file, as both give an empty vector.
  if (!file) return bytes;
  std::uint8_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  return bytes;
}

// Reads little-endian values, low byte first: 0x28 0x00 is 40. The index is not tested, so callers
// must first make sure that the bytes exist.
unsigned u16(const std::vector<std::uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t u32(const std::vector<std::uint8_t>& b, size_t at) {
  // The top byte is widened before the shift because a byte of 128 or more shifted by 24 does not
  // fit a signed int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The icon's pixels: a palette index, or -1 where the mask makes it see-through.
bool decodeIco(const std::vector<std::uint8_t>& b, std::vector<std::string>& problems,
               std::array<int, 32 * 32>* pixels) {
  // Returns false so that return fail(...) both records the problem and gives up. Where
  // problems.push_back stands alone, the fault is noted and decoding goes on, so a true result may
  // still come with problems.
  auto fail = [&](const std::string& what) {
    problems.push_back(what);
    return false;
  };
  // 22 bytes are the 6-byte header and one 16-byte directory entry, all that the tests up to the
  // offset read.
  if (b.size() < 22) return fail("too short for an icon");
  if (u16(b, 0) != 0 || u16(b, 2) != 1) return fail("not an icon file");
  if (u16(b, 4) != 1) return fail("holds " + std::to_string(u16(b, 4)) + " images, not one");
  if (b[6] != 32 || b[7] != 32) return fail("the image is not 32 x 32");
  if (b[8] != 16) problems.push_back("the directory does not say 16 colours");
  if (u16(b, 12) != 4) problems.push_back("the directory does not say 4 bits per pixel");
  const std::uint32_t size = u32(b, 14), offset = u32(b, 18);
  // The sum is made in 64 bits so that a huge offset cannot wrap round to a small number. The
  // minimum is the 40-byte header, 16 palette entries of 4 bytes, 32 rows of 16 bytes at two
  // pixels per byte, and 32 mask rows of 4 bytes: 744 in all.
  if (offset + static_cast<std::uint64_t>(size) > b.size() || size < 40 + 64 + 512 + 128)
    return fail("the image lies beyond the file or is too small");
  const size_t h = offset;
  if (u32(b, h) != 40) return fail("the bitmap header is not the 40-byte one");
  // An icon's bitmap gives twice its real height, because the mask's rows are counted with the
  // colour rows.
  if (static_cast<std::int32_t>(u32(b, h + 4)) != 32 ||
      static_cast<std::int32_t>(u32(b, h + 8)) != 64)
    return fail("the bitmap is not 32 wide and 32 + 32 (mask) high");
  if (u16(b, h + 12) != 1 || u16(b, h + 14) != 4) return fail("the bitmap is not 4 bits per pixel");
  if (u32(b, h + 16) != 0) return fail("the bitmap is compressed");
  // Zero is accepted because in a bitmap header it means the full table for the depth, 16 entries
  // at 4 bits.
  const std::uint32_t used = u32(b, h + 32);
  if (used != 0 && used != 16) return fail("the bitmap's palette is not 16 colours");
  for (int i = 0; i < 16; ++i) {
    // Entries are stored as blue, green, red and a spare byte, so the channels are read in reverse
    // for qRgb.
    const size_t e = h + 40 + 4 * i;
    if (qRgb(b[e + 2], b[e + 1], b[e]) != kStandardPalette[i])
      return fail("palette entry " + std::to_string(i) + " is not the standard colour");
  }
  const size_t colours = h + 40 + 64, mask = colours + 32 * 16;
  int clearCount = 0;
  for (int row = 0; row < 32; ++row) {
    const int y = 31 - row;  // bottom-up
    for (int x = 0; x < 32; ++x) {
      // Each byte holds two pixels, the left one in the high half. For x = 5 that is byte 2, low
      // half.
      const std::uint8_t pair = b[colours + row * 16 + x / 2];
      const int index = x % 2 ? pair & 0x0f : pair >> 4;
      // The mask has one bit per pixel with the leftmost in the top bit: x = 5 is bit 0x04 of the
      // row's first byte.
      const bool see = b[mask + row * 4 + x / 8] & (0x80 >> (x % 8));
      // Under a set mask bit, drawing an icon combines the colour with the background by XOR, so
      // any index but black would tint the see-through part.
      if (see && index != 0)
        problems.push_back("a see-through pixel is not black in the colour bitmap");
      clearCount += see;
      (*pixels)[y * 32 + x] = see ? -1 : index;
    }
  }
  if (clearCount == 0 || clearCount == 32 * 32) return fail("the mask is empty or full");
  return true;
}

}  // namespace

// The names in the order of expectations, which is also the order in which checkDirectory reports
// them.
const std::vector<std::string>& pictureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Expected& e : expectations()) list.push_back(e.name);
    return list;
  }();
  return names;
}

// Faults of the container are collected first, and pixels are examined only when the file could be
// read and has the right size. A wrong table size or a local table does not prevent the look at
// the pixels.
Result checkPicture(const std::string& path, const std::string& name, int scale) {
  Result result{fileName(path), {}};
  const Expected* e = expectationFor(name);
  if (!e) {
    result.problems.push_back("no such picture: " + name);
    return result;
  }
  artwork::GifFileFacts facts;
  std::string error;
  if (!artwork::readGif(path, &facts, &error)) {
    result.problems.push_back(error);
    return result;
  }
  auto& problems = result.problems;
  if (facts.signature != "GIF89a") problems.push_back("not GIF89a");
  if (facts.frameCount != 1)
    problems.push_back(std::to_string(facts.frameCount) + " frames, not one");
  if (facts.globalTableSize != e->tableSize)
    problems.push_back("global colour table of " + std::to_string(facts.globalTableSize) +
                       " colours, not " + std::to_string(e->tableSize));
  if (facts.frameHasLocalTable) problems.push_back("the frame has a local colour table");
  if (facts.frameInterlaced) problems.push_back("the frame is interlaced");
  if (!facts.hasControlExtension) problems.push_back("no graphic control extension");
  // Returns on a wrong size because Checker reads at fixed places that would lie outside a smaller
  // picture.
  if (facts.screenWidth != e->width * scale || facts.screenHeight != e->height * scale) {
    problems.push_back(
        std::to_string(facts.screenWidth) + " x " + std::to_string(facts.screenHeight) + ", not " +
        std::to_string(e->width * scale) + " x " + std::to_string(e->height * scale));
    return result;
  }
  // facts stays alive to the end of this function, as the checker refers to the picture inside it.
  Checker checker(*e, facts.picture, scale);
  checker.run();
  problems.insert(problems.end(), checker.problems.begin(), checker.problems.end());
  return result;
}

// Judges the .ico by itself first, then uses its decoded pixels as the standard for app_icon.png,
// so a fault in the .ico that stops the decoding ends the check.
Result checkIcon(const std::string& dir) {
  Result result{"app_icon.ico", {}};
  bool readable = false;
  const std::vector<std::uint8_t> bytes = readAll(dir + "/app_icon.ico", &readable);
  if (!readable) {
    result.problems.push_back("missing");
    return result;
  }
  std::array<int, 32 * 32> pixels{};
  if (!decodeIco(bytes, result.problems, &pixels)) return result;

  // What it shows: a yellow 7 over the left and the top, a globe with a dark
  // blue edge, green land and blue-green sea at the lower right.
  int yellow = 0, lowerRight[16] = {};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int i = pixels[y * 32 + x];
      if (i == 11) ++yellow;
      // The test i >= 0 comes first because see-through pixels hold -1, which would index before
      // the array.
      if (i >= 0 && x >= 16 && y >= 16) ++lowerRight[i];
    }
  // An eighth of the picture, 128 of its 1024 pixels.
  if (yellow < 32 * 32 / 8) result.problems.push_back("too little yellow for the large 7");
  // Two sample points, (4,3) near the top left and (10,26) low on the left; the index is row * 32
  // + column.
  if (pixels[3 * 32 + 4] != 11 || pixels[26 * 32 + 10] != 11)
    result.problems.push_back("the 7 does not fill the top and the left");
  // The counts are per palette entry within the lower right 16 x 16 quarter, and each colour of
  // the globe has its own minimum.
  if (lowerRight[4] < 10 || lowerRight[2] < 5 || lowerRight[6] < 10)
    result.problems.push_back("no globe at the lower right");

  const QImage png(QString::fromStdString(dir + "/app_icon.png"));
  if (png.isNull() || png.size() != QSize(32, 32)) {
    result.problems.push_back("app_icon.png is missing or not 32 x 32");
    return result;
  }
  int differ = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb c = png.pixel(x, y);
      const int i = pixels[y * 32 + x];
      // A see-through pixel needs alpha 0 and its colour does not matter; any other must be fully
      // opaque and have the exact palette colour.
      if (i < 0 ? qAlpha(c) != 0 : (qAlpha(c) != 255 || (c | kBlack) != kStandardPalette[i]))
        ++differ;
    }
  if (differ)
    result.problems.push_back("app_icon.png differs from the icon in " + std::to_string(differ) +
                              " pixels");

  // The double-size icon for the desktop, where there is one: the same
  // sixteen colours, hard-edged.
  const QString twicePath = QString::fromStdString(dir + "/app_icon@2x.png");
  // This file may be absent without a problem being recorded; once it exists, it has to be right.
  if (QFile::exists(twicePath)) {
    const QImage twice(twicePath);
    if (twice.isNull() || twice.width() != 64 || twice.height() != 64) {
      result.problems.push_back("app_icon@2x.png is not 64 x 64");
      return result;
    }
    int stray = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const QRgb c = twice.pixel(x, y);
        if (qAlpha(c) == 0) continue;
        const bool standard = std::find(std::begin(kStandardPalette), std::end(kStandardPalette),
                                        c | kBlack) != std::end(kStandardPalette);
        // Half-transparent pixels count as stray even in a standard colour, since they would mean
        // smoothed edges.
        stray += qAlpha(c) != 255 || !standard;
      }
    if (stray)
      result.problems.push_back("app_icon@2x.png has " + std::to_string(stray) +
                                " pixels outside the sixteen colours");
  }
  return result;
}

namespace {

// One image of a 32-bit icon, decoded: a 32-bit bitmap with its AND mask
// (which must be set exactly where the alpha is 0), or a PNG.
QImage decodeIcoImage(const std::vector<std::uint8_t>& b, std::uint32_t offset,
                      std::uint32_t length, int side, std::vector<std::string>& problems) {
  // Prefix for the messages, so that a fault can be traced to one of the icon's images.
  const std::string at = std::to_string(side) + " px: ";
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The two kinds are told apart by the eight bytes of the PNG signature. The caller has made sure
  // that offset + length lies within the file.
  if (length >= 8 && std::equal(kPng, kPng + 8, b.begin() + offset)) {
    QImage png;
    if (!png.loadFromData(b.data() + offset, static_cast<int>(length), "PNG")) {
      problems.push_back(at + "the PNG does not decode");
      return {};
    }
    if (!png.hasAlphaChannel() || png.depth() != 32)
      problems.push_back(at + "the PNG is not 32-bit colour with alpha");
    return png.convertToFormat(QImage::Format_ARGB32);
  }
  // Mask rows are padded to whole groups of 32 bits: a side of 20 gives 4 bytes per row, and 40
  // gives 8.
  const std::uint32_t maskRow = ((side + 31) / 32) * 4;
  // Header, four bytes per pixel and the mask must all fit, at 16 pixels 40 + 1024 + 64 = 1128
  // bytes. The reads below depend on this test.
  if (length < 40 + 4u * side * side + maskRow * side) {
    problems.push_back(at + "the image is too small for its size");
    return {};
  }
  if (u32(b, offset) != 40 || static_cast<std::int32_t>(u32(b, offset + 4)) != side ||
      static_cast<std::int32_t>(u32(b, offset + 8)) != 2 * side) {
    problems.push_back(at + "the bitmap is not " + std::to_string(side) + " wide and twice high");
    return {};
  }
  if (u16(b, offset + 14) != 32 || u32(b, offset + 16) != 0) {
    problems.push_back(at + "the bitmap is not uncompressed 32-bit colour");
    return {};
  }
  QImage image(side, side, QImage::Format_ARGB32);
  const std::size_t colours = offset + 40, mask = colours + 4u * side * side;
  int wrongMask = 0;
  for (int row = 0; row < side; ++row) {
    // The file stores its bottom row first, so file row 0 is the image's last row.
    const int y = side - 1 - row;
    for (int x = 0; x < side; ++x) {
      const std::size_t p = colours + 4u * (row * side + x);
      // Bytes are stored as blue, green, red, alpha, which qRgba takes in the order red, green,
      // blue, alpha.
      const QRgb c = qRgba(b[p + 2], b[p + 1], b[p], b[p + 3]);
      image.setPixel(x, y, c);
      const bool see = b[mask + row * maskRow + x / 8] & (0x80 >> (x % 8));
      // Counts a pixel when mask and alpha disagree. Partly transparent pixels must have a clear
      // mask bit, since only alpha 0 counts as see-through.
      wrongMask += see != (qAlpha(c) == 0);
    }
  }
  if (wrongMask)
    problems.push_back(at + "the mask differs from the alpha in " + std::to_string(wrongMask) +
                       " pixels");
  return image;
}

// How far two drawings of one size are apart: the mean difference of their
// premultiplied channels, 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
  // Premultiplying makes the colour of a fully transparent pixel zero, so hidden colours add no
  // difference. Both images must have the same size, as the loops run over the first one's.
  const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
    }
  // Divides by four channels per pixel. If just one channel differs by 40 throughout, the result
  // is 10.
  return sum / (4.0 * x.width() * x.height());
}

}  // namespace

// Reads the directory and decodes what it can, then compares the list of sizes, and last compares
// each decoded image with the icon theme's PNGs in the same directory. A broken entry is skipped
// so that the others are still examined.
Result checkWindowsIcon(const std::string& dir) {
  Result result{"app_icon_windows.ico", {}};
  auto& problems = result.problems;
  bool readable = false;
  const std::vector<std::uint8_t> b = readAll(dir + "/app_icon_windows.ico", &readable);
  if (!readable) {
    problems.push_back("missing");
    return result;
  }
  // The checker's own list, kept apart from the drawing tool's on purpose:
  // what Windows asks of a program's icon, from the small icons of the
  // shell at 100 % to 200 % to Explorer's largest view.
  static const std::vector<int> kSizes{16, 20, 24, 32, 40, 48, 64, 256};
  if (b.size() < 6 || u16(b, 0) != 0 || u16(b, 2) != 1) {
    problems.push_back("not an icon file");
    return result;
  }
  const unsigned count = u16(b, 4);
  // Each directory entry takes 16 bytes after the 6-byte header, so eight entries need 134 bytes.
  // The loop below reads them without further tests.
  if (b.size() < 6 + 16u * count) {
    problems.push_back("the directory lies beyond the file");
    return result;
  }
  std::vector<int> sizes;
  std::map<int, QImage> images;
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t e = 6 + 16u * i;
    // A size has one byte in the directory, so 256 does not fit and is written as 0.
    const int width = b[e] ? b[e] : 256, height = b[e + 1] ? b[e + 1] : 256;
    sizes.push_back(width);
    const std::string at = std::to_string(width) + " px: ";
    if (width != height) problems.push_back(at + "not square");
    if (u16(b, e + 6) != 32) problems.push_back(at + "not 32 bits per pixel");
    const std::uint32_t length = u32(b, e + 8), offset = u32(b, e + 12);
    // Added in 64 bits, as two large 32-bit values could otherwise wrap round and seem to lie
    // within the file. decodeIcoImage depends on this test.
    if (offset + static_cast<std::uint64_t>(length) > b.size()) {
      problems.push_back(at + "the image lies beyond the file");
      continue;
    }
    QImage image = decodeIcoImage(b, offset, length, width, problems);
    // A null image means that decodeIcoImage has already recorded the reason.
    if (image.isNull()) continue;
    // Matters for PNG images, which carry a size of their own; a bitmap is built with the side
    // given in its entry.
    if (image.size() != QSize(width, width)) {
      problems.push_back(at + "the image is not the size its entry says");
      continue;
    }
    images[width] = image;
  }
  // The order counts as well as the sizes. Sizes are noted before decoding, so an image that fails
  // to decode is not also reported as missing, and a size listed twice shows here although images
  // keeps one of the two.
  if (sizes != kSizes) {
    std::string said;
    for (int size : sizes) said += (said.empty() ? "" : " ") + std::to_string(size);
    problems.push_back("holds the sizes " + (said.empty() ? std::string("none") : said) +
                       ", not 16 20 24 32 40 48 64 256");
  }
  // The same drawing as the icon theme's: equal to its PNG where the theme
  // has that size, and close to its largest one scaled down elsewhere.
  const QImage largest(QString::fromStdString(dir + "/app_icon_256.png"));
  // Goes over the images that decoded, by rising size.
  for (const auto& [size, image] : images) {
    const std::string at = std::to_string(size) + " px: ";
    int opaque = 0, clear = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        opaque += qAlpha(image.pixel(x, y)) == 255;
        clear += qAlpha(image.pixel(x, y)) == 0;
      }
    // At least a quarter of the pixels must be opaque and an eighth fully clear: at 16 pixels, 64
    // and 32 of the 256. A blank image or a filled square fails.
    if (opaque < size * size / 4 || clear < size * size / 8)
      problems.push_back(at + "not a drawing with see-through corners");
    const QString themePath =
        QString::fromStdString(dir + "/app_icon_" + std::to_string(size) + ".png");
    if (QFile::exists(themePath)) {
      // Converted to ARGB32, the format the decoded images have, so that the comparison is between
      // like formats and demands equal pixels.
      const QImage theme = QImage(themePath).convertToFormat(QImage::Format_ARGB32);
      if (theme != image) problems.push_back(at + "differs from app_icon_" + std::to_string(size) + ".png");
    } else if (!largest.isNull()) {
      const QImage scaled =
          largest.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      // Scaling down 256 pixels does not give the same pixels as drawing at the small size, so
      // here a mean difference of up to 12 levels is accepted instead of equality.
      const double difference = meanDifference(scaled, image);
      if (difference > 12)
        problems.push_back(at + "does not look like app_icon_256.png scaled down (differs by " +
                           std::to_string(int(difference)) + " of 255)");
    } else {
      problems.push_back("app_icon_256.png is missing");
    }
  }
  return result;
}

// Gives one result per file whether or not it has problems: 16 pictures at two scales and the two
// icons, 34 in all. A file that is absent still gets its result, with the reading error as its
// problem.
std::vector<Result> checkDirectory(const std::string& dir) {
  std::vector<Result> results;
  for (const std::string& name : pictureNames())
    for (int scale : {1, 2}) {
      // The file name is put together here from the checker's own list, so a file the drawing tool
      // named otherwise shows up as unreadable.
      const std::string file = name + (scale == 2 ? "@2x" : "") + ".gif";
      results.push_back(checkPicture(dir + "/" + file, name, scale));
    }
  results.push_back(checkIcon(dir));
  results.push_back(checkWindowsIcon(dir));
  return results;
}

}  // namespace assetcheck
