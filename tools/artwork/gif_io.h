// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <string>
#include <vector>

// One-frame GIF pictures with a global colour table and a transparent index,
// which is all the window's pictures are.
namespace artwork {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<QRgb> palette;         // the global colour table, opaque colours
  std::vector<std::uint8_t> pixels;  // row by row, indices into palette
  int transparentIndex = -1;

  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  QRgb colourAt(int x, int y) const { return palette[at(x, y)]; }
  bool transparentAt(int x, int y) const { return at(x, y) == transparentIndex; }

  // Transparent pixels come out with alpha 0, the others opaque.
  QImage toImage() const;
};

// Writes a GIF89a file: the palette as the global table (its size must be a
// power of two from 2 to 256), one frame covering the screen, not interlaced,
// and a graphic control extension naming transparentIndex.
bool writeGif(const std::string& path, const IndexedPicture& picture, std::string* error);

// What a file holds, as far as the window's pictures care.
struct GifFileFacts {
  std::string signature;  // the first six bytes, "GIF89a" or "GIF87a"
  int screenWidth = 0;
  int screenHeight = 0;
  int globalTableSize = 0;  // 0 when there is no global table
  int frameCount = 0;
  bool frameCoversScreen = false;
  bool frameHasLocalTable = false;
  bool frameInterlaced = false;
  bool hasControlExtension = false;
  int transparentIndex = -1;  // -1 when the extension's flag is clear
  IndexedPicture picture;     // the first frame on the global table
};

bool readGif(const std::string& path, GifFileFacts* facts, std::string* error);

}  // namespace artwork
