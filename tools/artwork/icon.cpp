// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon.h"

#include "standard_palette.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace artwork {
namespace {

enum Colour {
  Black = 0,
  Green = 2,
  Olive = 3,
  Navy = 4,
  Teal = 6,
  Silver = 7,
  Grey = 8,
  Lime = 10,
  Yellow = 11
};

QColor colour(Colour c) { return QColor::fromRgb(kStandardPalette[c]); }

// One shape of the icon's drawing on its 32 x 32 grid: a polygon or an
// ellipse, filled, and with an outline one unit wide where it has one.
struct Shape {
  QPolygonF polygon;  // empty for an ellipse
  QPointF centre;
  double rx = 0, ry = 0;
  Colour fill;
  std::optional<Colour> outline;
};

Shape polygon(std::initializer_list<QPointF> points, Colour fill,
              std::optional<Colour> outline = {}) {
  return Shape{QPolygonF(QList<QPointF>(points)), {}, 0, 0, fill, outline};
}

Shape ellipse(QPointF centre, double r, Colour fill) { return Shape{{}, centre, r, r, fill, {}}; }

// The one drawing that the .ico, the window's icon, the theme's icons and
// the scalable icon are all made from, in painting order.
std::vector<Shape> iconShapes() {
  std::vector<Shape> shapes;
  // The large 7, raised off the icon: a grey shadow, an olive side, a
  // yellow face.
  const QPolygonF seven = QPolygonF(
      QList<QPointF>({{1, 1}, {21, 1}, {21, 6.5}, {12.5, 30}, {5.5, 30}, {14, 8}, {1, 8}}));
  shapes.push_back(Shape{seven.translated(2, 2), {}, 0, 0, Grey, {}});
  shapes.push_back(Shape{seven.translated(1, 1), {}, 0, 0, Olive, {}});
  shapes.push_back(Shape{seven, {}, 0, 0, Yellow, {}});

  // The globe at the lower right: dark blue edge, sea in blue-green with its
  // far side grey, green land.
  const QPointF centre(23.5, 23.5);
  shapes.push_back(ellipse(centre, 8.5, Navy));
  shapes.push_back(ellipse(centre, 7.5, Grey));
  shapes.push_back(ellipse(centre + QPointF(-1.2, -1.2), 6.3, Teal));
  shapes.push_back(polygon(
      {{18, 19}, {21, 17}, {23, 18}, {22, 21}, {24, 23}, {22, 26}, {20, 24}, {18, 22}}, Green));
  shapes.push_back(polygon(
      {{25, 18}, {28, 19}, {29, 22}, {27, 24}, {28, 28}, {25, 29}, {24, 25}, {26, 22}}, Green));
  shapes.push_back(polygon({{19, 20}, {21, 19}, {21, 21}}, Lime));
  shapes.push_back(polygon({{26, 19}, {28, 20}, {27, 21}}, Lime));

  // The lightning bolt comes down from the upper right and strikes the globe.
  shapes.push_back(polygon(
      {{24.5, 0}, {31.5, 0}, {28.5, 4.5}, {31.5, 4.5}, {22.5, 18}, {24.5, 9.5}, {21.5, 9.5}},
      Yellow, Olive));
  return shapes;
}

void paint(QPainter& p) {
  for (const Shape& shape : iconShapes()) {
    p.setPen(shape.outline ? QPen(colour(*shape.outline), 1.0) : QPen(Qt::NoPen));
    p.setBrush(colour(shape.fill));
    if (shape.polygon.isEmpty())
      p.drawEllipse(shape.centre, shape.rx, shape.ry);
    else
      p.drawPolygon(shape.polygon);
  }
}

int paletteIndex(QRgb c) {
  for (int i = 0; i < 16; ++i)
    if (kStandardPalette[i] == (c | 0xff000000u)) return i;
  return -1;
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string hex(Colour c) {
  char text[8];
  const QRgb rgb = kStandardPalette[c];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(rgb), qGreen(rgb), qBlue(rgb));
  return text;
}

}  // namespace

QImage drawIcon(int scale) {
  QImage image(32 * scale, 32 * scale, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // Hard edges: every pixel stays one of the sixteen colours.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.scale(scale, scale);
  paint(p);
  p.end();
  return image;
}

const std::vector<int>& themeIconSizes() {
  static const std::vector<int> sizes{KRAMELIT_THEME_ICON_SIZES};
  return sizes;
}

QImage drawThemeIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size / 32.0, size / 32.0);
  paint(p);
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

std::string iconSvg() {
  // QPainter joins the outline's corners with a bevel; so does the SVG.
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 "
      "32\">\n";
  for (const Shape& shape : iconShapes()) {
    if (shape.polygon.isEmpty()) {
      svg += "  <ellipse cx=\"" + number(shape.centre.x()) + "\" cy=\"" + number(shape.centre.y()) +
             "\" rx=\"" + number(shape.rx) + "\" ry=\"" + number(shape.ry) + "\"";
    } else {
      svg += "  <polygon points=\"";
      for (qsizetype i = 0; i < shape.polygon.size(); ++i)
        svg += (i ? " " : "") + number(shape.polygon[i].x()) + "," + number(shape.polygon[i].y());
      svg += "\"";
    }
    svg += " fill=\"" + hex(shape.fill) + "\"";
    if (shape.outline)
      svg += " stroke=\"" + hex(*shape.outline) + "\" stroke-width=\"1\" stroke-linejoin=\"bevel\"";
    svg += "/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

bool writeIco(const std::string& path, const QImage& icon32, std::string* error) {
  if (icon32.size() != QSize(32, 32)) {
    *error = "the icon must be 32 x 32";
    return false;
  }
  const QImage image = icon32.convertToFormat(QImage::Format_ARGB32);
  constexpr int kSide = 32;
  constexpr std::uint32_t kHeaderSize = 40, kPaletteSize = 16 * 4;
  constexpr std::uint32_t kColourRow = kSide / 2,
                          kMaskRow = kSide / 8;  // both already 4-byte multiples
  constexpr std::uint32_t kImageSize =
      kHeaderSize + kPaletteSize + kColourRow * kSide + kMaskRow * kSide;

  std::vector<std::uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon
  put16(out, 1);  // one image
  out.push_back(kSide);
  out.push_back(kSide);
  out.push_back(16);  // colours
  out.push_back(0);
  put16(out, 1);  // planes
  put16(out, 4);  // bits per pixel
  put32(out, kImageSize);
  put32(out, 6 + 16);

  // The bitmap's height counts the colour rows and the mask rows.
  put32(out, kHeaderSize);
  put32(out, kSide);
  put32(out, kSide * 2);
  put16(out, 1);
  put16(out, 4);
  put32(out, 0);  // uncompressed
  put32(out, kColourRow * kSide + kMaskRow * kSide);
  put32(out, 0);
  put32(out, 0);
  put32(out, 16);
  put32(out, 0);
  for (QRgb c : kStandardPalette) {
    out.push_back(qBlue(c));
    out.push_back(qGreen(c));
    out.push_back(qRed(c));
    out.push_back(0);
  }

  // Rows run from the bottom up. See-through pixels are black in the colour
  // bitmap and set in the mask, so the screen shows through unchanged.
  for (int y = kSide - 1; y >= 0; --y)
    for (int x = 0; x < kSide; x += 2) {
      std::uint8_t pair = 0;
      for (int half = 0; half < 2; ++half) {
        const QRgb c = image.pixel(x + half, y);
        int index = 0;
        if (qAlpha(c) == 255) {
          index = paletteIndex(c);
          if (index < 0) {
            *error = "the icon has a colour outside the standard palette";
            return false;
          }
        } else if (qAlpha(c) != 0) {
          *error = "the icon has a half-transparent pixel";
          return false;
        }
        pair |= static_cast<std::uint8_t>(index << (half ? 0 : 4));
      }
      out.push_back(pair);
    }
  for (int y = kSide - 1; y >= 0; --y)
    for (int x = 0; x < kSide; x += 8) {
      std::uint8_t bits = 0;
      for (int i = 0; i < 8; ++i)
        if (qAlpha(image.pixel(x + i, y)) == 0) bits |= static_cast<std::uint8_t>(0x80 >> i);
      out.push_back(bits);
    }

  FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file && std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (!file || std::fclose(file) != 0 || !written) {
    *error = "cannot write the icon";
    return false;
  }
  return true;
}

const std::vector<int>& windowsIconSizes() {
  static const std::vector<int> sizes{KRAMELIT_WINDOWS_ICON_SIZES};
  return sizes;
}

bool writeWindowsIco(const std::string& path, std::string* error) {
  // Each image's bytes: a bitmap of height 2 x size (the colour rows, then
  // the mask's, both from the bottom up), or a PNG file.
  std::vector<std::vector<std::uint8_t>> images;
  for (int size : windowsIconSizes()) {
    if (size < 1 || size > 256) {
      *error = "an icon size is not 1 to 256 pixels";
      return false;
    }
    const QImage image = drawThemeIcon(size);
    std::vector<std::uint8_t> bytes;
    if (size == 256) {
      QByteArray png;
      QBuffer buffer(&png);
      if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        *error = "cannot make the 256-pixel PNG";
        return false;
      }
      bytes.assign(png.begin(), png.end());
    } else {
      const std::uint32_t maskRow = ((size + 31) / 32) * 4;
      put32(bytes, 40);
      put32(bytes, size);
      put32(bytes, 2 * size);
      put16(bytes, 1);
      put16(bytes, 32);
      put32(bytes, 0);  // uncompressed
      put32(bytes, 4 * size * size + maskRow * size);
      for (int i = 0; i < 4; ++i) put32(bytes, 0);
      for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
          const QRgb c = image.pixel(x, y);
          // Straight alpha; a see-through pixel is black, as in the mask.
          const bool clear = qAlpha(c) == 0;
          bytes.push_back(clear ? 0 : qBlue(c));
          bytes.push_back(clear ? 0 : qGreen(c));
          bytes.push_back(clear ? 0 : qRed(c));
          bytes.push_back(qAlpha(c));
        }
      for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x)
          if (qAlpha(image.pixel(x, y)) == 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        bytes.insert(bytes.end(), row.begin(), row.end());
      }
    }
    images.push_back(std::move(bytes));
  }

  std::vector<std::uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon
  put16(out, static_cast<unsigned>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = windowsIconSizes()[i];
    out.push_back(static_cast<std::uint8_t>(size & 0xff));  // 0 stands for 256
    out.push_back(static_cast<std::uint8_t>(size & 0xff));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<std::uint32_t>(images[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());

  FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file && std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (!file || std::fclose(file) != 0 || !written) {
    *error = "cannot write the icon";
    return false;
  }
  return true;
}

}  // namespace artwork
