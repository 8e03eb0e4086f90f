// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gif_io.h"

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

struct PaletteRequest {
  int tableSize = 256;
  QRgb transparent = 0;
  // Colours that must be in the table exactly (ring, glyph, panel...).
  std::vector<QRgb> fixedColours;
};

// Maps a drawing to a colour table of exactly request.tableSize entries.
// `inside` holds one byte per pixel, non-zero for the pixels of the drawn
// shape; every other pixel gets the transparent entry, and no shape pixel
// does. No other entry of the table has the transparent colour.
bool quantize(const QImage& drawing, const std::vector<std::uint8_t>& inside,
              const PaletteRequest& request, IndexedPicture* out, std::string* error);

// A SHA-256 digest, in hex, of what quantize() is handed: the drawing's
// size, the shape's pixels and their colours, and the request. Two drawings
// with the same digest give the same picture from the same quantiser.
std::string inputDigest(const QImage& drawing, const std::vector<std::uint8_t>& inside,
                        const PaletteRequest& request);

// The quantiser that quantize() runs: "libimagequant 2.17.0 (liq_version
// 21600)", its release and the number the library loaded at run time gives.
std::string quantiserName();

}  // namespace artwork
