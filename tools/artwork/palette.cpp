// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "palette.h"

#include <libimagequant.h>

#include <QByteArrayView>
#include <QCryptographicHash>

#include <algorithm>
#include <limits>
#include <memory>

namespace artwork {
namespace {

// Reduces a 32-bit drawing and its shape mask to an indexed picture with a fixed-size colour
// table, using libimagequant, and hashes the same inputs so that equal work can be recognised.
// quantize() lets the library choose and map the colours, then repairs the result: it makes the
// transparent entry exact and unique, checks the fixed colours, pads the table and reassigns
// pixels. The small helpers convert, compare and shift colours for those repairs. inputDigest()
// must cover whatever quantize() takes into account, so a change to one may need a change to the
// other.
liq_color toLiq(QRgb c) {
  return liq_color{static_cast<unsigned char>(qRed(c)), static_cast<unsigned char>(qGreen(c)),
                   static_cast<unsigned char>(qBlue(c)), 255};
}

// Squared RGB distance, alpha ignored; the largest value, 3 * 255 * 255 = 195075, fits an int.
int distance2(QRgb a, QRgb b) {
  const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
  return dr * dr + dg * dg + db * db;
}

// Linear search in which the lowest index wins a tie. A skip of -1 excludes nothing; the result is
// -1 if no entry is left to compare.
int nearestEntry(const std::vector<QRgb>& palette, QRgb colour, int skip) {
  int best = -1, bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    if (i == skip) continue;
    const int d = distance2(palette[i], colour);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// A colour one step away from `c`, used where a shape colour would otherwise
// read as the transparent one.
QRgb nudged(QRgb c) {
  const int r = qRed(c), g = qGreen(c), b = qBlue(c);
  // A channel at 255 steps down rather than overflow: (255, 0, 10) becomes (254, 1, 11). Every
  // channel changes, so the result never equals c.
  return qRgb(r < 255 ? r + 1 : r - 1, g < 255 ? g + 1 : g - 1, b < 255 ? b + 1 : b - 1);
}

struct LiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};

}  // namespace

bool quantize(const QImage& drawing, const std::vector<std::uint8_t>& inside,
              const PaletteRequest& request, IndexedPicture* out, std::string* error) {
  const int width = drawing.width(), height = drawing.height();
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // Checked first because the loops below index the mask by pixel number.
  if (inside.size() != count) {
    *error = "shape mask does not match the drawing";
    return false;
  }

  // The pixels outside the shape carry the transparent colour and weigh
  // nothing, so the quantiser spends the table on the shape alone.
  std::vector<liq_color> rgba(count);
  std::vector<unsigned char> importance(count);
  for (int y = 0; y < height; ++y) {
    // The cast needs an image with 32 bits per pixel.
    const QRgb* row = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      rgba[i] = toLiq(inside[i] ? row[x] : request.transparent);
      importance[i] = inside[i] ? 255 : 0;
    }
  }

  std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
  liq_set_max_colors(attr.get(), request.tableSize);
  liq_set_speed(attr.get(), 1);
  liq_set_quality(attr.get(), 0, 100);
  // The library reads rgba in place, so the vector has to outlive the image and stay unchanged
  // until the remap.
  std::unique_ptr<liq_image, LiqDeleter> image(
      liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
  if (!image) {
    *error = "libimagequant refused the drawing";
    return false;
  }
  liq_image_set_importance_map(image.get(), importance.data(), importance.size(), LIQ_COPY_PIXELS);
  // Pixels of zero weight would not earn the transparent colour an entry, so it is pinned like the
  // fixed colours.
  liq_image_add_fixed_color(image.get(), toLiq(request.transparent));
  for (QRgb c : request.fixedColours) liq_image_add_fixed_color(image.get(), toLiq(c));

  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) {
    *error = "libimagequant could not build a palette";
    return false;
  }
  std::unique_ptr<liq_result, LiqDeleter> result(raw);
  liq_set_dithering_level(result.get(), 0.0f);
  std::vector<unsigned char> mapped(count);
  if (liq_write_remapped_image(result.get(), image.get(), mapped.data(), mapped.size()) != LIQ_OK) {
    *error = "libimagequant could not map the drawing";
    return false;
  }
  // Read after the remap, which may still adjust the entries. The result owns this palette, hence
  // the copy.
  const liq_palette* liqPalette = liq_get_palette(result.get());

  std::vector<QRgb> palette;
  for (unsigned i = 0; i < liqPalette->count; ++i)
    palette.push_back(
        qRgb(liqPalette->entries[i].r, liqPalette->entries[i].g, liqPalette->entries[i].b));

  // The closest entry is overwritten with the exact colour, and any other entry equal to it is
  // nudged away.
  const int transparentIndex = nearestEntry(palette, request.transparent, -1);
  palette[transparentIndex] = request.transparent;
  for (int i = 0; i < static_cast<int>(palette.size()); ++i)
    if (i != transparentIndex && palette[i] == request.transparent) palette[i] = nudged(palette[i]);

  // The comparison includes alpha, which is 255 in these entries, so fixed colours must be opaque
  // QRgb values to match.
  for (QRgb c : request.fixedColours)
    if (std::find(palette.begin(), palette.end(), c) == palette.end()) {
      *error = "a fixed colour is missing from the palette";
      return false;
    }

  // Unused entries fill the table to its stated size; they must not read as
  // the transparent colour either.
  const QRgb filler = palette[transparentIndex == 0 && palette.size() > 1 ? 1 : 0];
  // With 20 entries and a tableSize of 32, this appends 12 copies of the filler.
  while (static_cast<int>(palette.size()) < request.tableSize)
    palette.push_back(filler == request.transparent ? nudged(filler) : filler);

  // Shape pixels that were mapped to the transparent entry move to the nearest other one, so that
  // index ends up marking outside pixels only.
  for (std::size_t i = 0; i < count; ++i) {
    if (!inside[i]) {
      mapped[i] = static_cast<unsigned char>(transparentIndex);
    } else if (mapped[i] == transparentIndex) {
      const QRgb wanted = qRgb(rgba[i].r, rgba[i].g, rgba[i].b);
      mapped[i] = static_cast<unsigned char>(nearestEntry(palette, wanted, transparentIndex));
    }
  }

  // Reached only on success; a failed call leaves *out untouched.
  out->width = width;
  out->height = height;
  out->palette = std::move(palette);
  out->pixels.assign(mapped.begin(), mapped.end());
  out->transparentIndex = transparentIndex;
  return true;
}

std::string inputDigest(const QImage& drawing, const std::vector<std::uint8_t>& inside,
                        const PaletteRequest& request) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const auto add = [&hash](std::uint32_t value) {
    // Low byte first whatever the host's byte order: 0x01020304 is hashed as 04 03 02 01.
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    hash.addData(QByteArrayView(bytes, 4));
  };
  add(std::uint32_t(drawing.width()));
  add(std::uint32_t(drawing.height()));
  add(std::uint32_t(request.tableSize));
  add(request.transparent & 0xffffffu);
  // The count goes before the list, so a fixed colour cannot be confused with the pixel data after
  // it.
  add(std::uint32_t(request.fixedColours.size()));
  for (QRgb c : request.fixedColours) add(c & 0xffffffu);
  // A pixel outside the shape counts only as outside: quantize() paints it
  // the transparent colour whatever was drawn there.
  for (int y = 0; y < drawing.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
    for (int x = 0; x < drawing.width(); ++x) {
      // Pixels beyond the end of a short mask count as outside.
      const bool in = static_cast<std::size_t>(y) * drawing.width() + x < inside.size() &&
                      inside[static_cast<std::size_t>(y) * drawing.width() + x];
      // Masked colours have a zero top byte, so the outside marker differs from every one of them,
      // black included.
      add(in ? (row[x] & 0xffffffu) : 0xff000000u);
    }
  }
  return hash.result().toHex().toStdString();
}

std::string quantiserName() {
  // The release comes from the header: libimagequant 2.17.0's liq_version()
  // still says 21600, as 2.16.0's does. The library loaded at run time adds
  // its own number, so a library swapped under the tool shows too.
  return "libimagequant " LIQ_VERSION_STRING " (liq_version " + std::to_string(liq_version()) +
         ")";
}

}  // namespace artwork
