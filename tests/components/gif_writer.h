#pragma once

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <vector>

// Small GIF files written with giflib's encoder, to feed the decoder.
struct GifSpec {
  int width = 8;
  int height = 6;
  std::vector<QRgb> palette;      // 2, 4, ... 256 entries
  std::vector<uint8_t> pixels;    // width * height indices, top row first
  int transparentIndex = -1;      // -1: the control block's flag is clear
  bool controlBlock = true;       // write a graphic control extension at all
  bool interlaced = false;
  bool localColourTable = false;  // the frame's own table instead of the global one
  int frames = 1;
};

QByteArray WriteGif(const GifSpec& spec);

// 8 x 6 pixels, four colours (black, red, green, blue) in a global table,
// black transparent; the border is black, the inside a pattern of the rest.
GifSpec SmallSpec();

// Byte offsets in a file written from SmallSpec().
namespace small_gif {
constexpr int kScreenWidth = 6;
constexpr int kPacked = 10;
constexpr int kTable = 13;
constexpr int kControl = kTable + 4 * 3;  // 21 F9 04 flags delay delay index 00
constexpr int kFrame = kControl + 8;      // 2C left top width height flags
constexpr int kData = kFrame + 10;        // LZW code size, then sub-blocks
}  // namespace small_gif
