// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <vector>

// Small GIF files written with giflib's encoder, to feed what reads GIF
// files: the component library's decoder and the asset checker. Each field
// can be set to what a real picture never is, so that a test can see the
// reader refuse it.
struct GifRecipe {
  int width = 8;
  int height = 6;
  std::vector<QRgb> palette;    // 2, 4, ... 256 entries
  std::vector<uint8_t> pixels;  // the frame's indices, top row first
  // Where the one frame lies in the picture; empty: it covers the picture,
  // and pixels holds width * height indices.
  QRect frame;
  int transparentIndex = -1;  // -1: the control block's flag is clear
  bool controlBlock = true;   // write a graphic control extension at all
  bool interlaced = false;
  bool globalColourTable = true;  // the palette as the screen's table
  bool localColourTable = false;  // the palette as the frame's own table
  int frames = 1;
  bool gif89 = true;  // false: the older GIF87a signature
};

// The frame's place in the picture: recipe.frame, or the whole picture.
QRect FrameOf(const GifRecipe& recipe);

// The whole file; throws std::runtime_error where giflib refuses the recipe.
QByteArray WriteGif(const GifRecipe& recipe);

// 8 x 6 pixels, four colours (black, red, green, blue) in a global table,
// black transparent; the border is black, the inside a pattern of the rest.
GifRecipe SmallRecipe();

// Byte offsets in a file written from SmallRecipe().
namespace small_gif {
constexpr int kScreenWidth = 6;
constexpr int kPacked = 10;
constexpr int kTable = 13;
constexpr int kControl = kTable + 4 * 3;  // 21 F9 04 flags delay delay index 00
constexpr int kFrame = kControl + 8;      // 2C left top width height flags
constexpr int kData = kFrame + 10;        // LZW code size, then sub-blocks
}  // namespace small_gif
