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

}  // namespace artwork
