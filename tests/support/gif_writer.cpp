// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/gif_writer.h"

#include <gif_lib.h>

#include <stdexcept>
#include <string>

namespace {

// Builds a GIF in memory. EGifOpen keeps the address of WriteGif's QByteArray as UserData, and
// giflib hands every piece it encodes to this callback, which appends it there. Returning count
// reports a complete write; a smaller number would count as a failure.
int Append(GifFileType* gif, const GifByteType* bytes, int count) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
  return count;
}

// Reads the reason from gif->Error, so it can only be used while the handle is still open.
void Check(int result, GifFileType* gif, const char* what) {
  if (result == GIF_ERROR)
    throw std::runtime_error(std::string("writing the test GIF failed at ") + what + ": " +
                             GifErrorString(gif->Error));
}

}  // namespace

QRect FrameOf(const GifRecipe& recipe) {
  return recipe.frame.isEmpty() ? QRect(0, 0, recipe.width, recipe.height) : recipe.frame;
}

QByteArray WriteGif(const GifRecipe& recipe) {
  QByteArray bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, Append, &error);
  if (!gif) throw std::runtime_error("EGifOpen failed");
  std::vector<GifColorType> colours;
  for (QRgb c : recipe.palette)
    colours.push_back({GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
  // Returns null unless the number of colours is a power of two. giflib copies the map into the
  // screen and frame descriptions, so this one stays ours to free.
  ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
  if (!map) throw std::runtime_error("the palette size must be a power of two");
  // Must come before EGifPutScreenDesc, which writes the signature.
  EGifSetGifVersion(gif, recipe.gif89);
  Check(EGifPutScreenDesc(gif, recipe.width, recipe.height, 8, 0,
                          recipe.globalColourTable ? map : nullptr),
        gif, "screen");
  for (int count = 0; count < recipe.frames; ++count) {
    if (recipe.controlBlock) {
      GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, recipe.transparentIndex};
      GifByteType extension[4];
      const size_t length = EGifGCBToExtension(&control, extension);
      Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), gif,
            "control block");
    }
    const QRect frame = FrameOf(recipe);
    Check(EGifPutImageDesc(gif, frame.left(), frame.top(), frame.width(), frame.height(),
                           recipe.interlaced, recipe.localColourTable ? map : nullptr),
          gif, "frame");
    std::vector<int> rows;
    if (recipe.interlaced) {
      // giflib stores lines in the order they arrive, so the four interlace passes are laid out
      // here: steps of 8, 8, 4 and 2. A height of 6 gives rows 0, 4, 2, 1, 3, 5.
      for (int start : {0, 4, 2, 1})
        for (int y = start; y < frame.height(); y += (start == 0 || start == 4 ? 8 : start * 2))
          rows.push_back(y);
    } else {
      for (int y = 0; y < frame.height(); ++y) rows.push_back(y);
    }
    for (int y : rows) {
      // EGifPutLine takes a writable buffer and may mask the indices in place, hence a copy of the
      // row.
      std::vector<GifPixelType> line(recipe.pixels.begin() + y * frame.width(),
                                     recipe.pixels.begin() + (y + 1) * frame.width());
      Check(EGifPutLine(gif, line.data(), frame.width()), gif, "line");
    }
  }
  GifFreeMapObject(map);
  // Closing writes the trailer through Append, so bytes is complete only after this.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) throw std::runtime_error("EGifCloseFile failed");
  return bytes;
}

GifRecipe SmallRecipe() {
  GifRecipe recipe;
  recipe.palette = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  recipe.transparentIndex = 0;
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) {
      const bool border = x == 0 || y == 0 || x == recipe.width - 1 || y == recipe.height - 1;
      // Indices 1 to 3 run along the diagonals: (1,1) gets 3, (2,1) gets 1, (3,1) gets 2, so
      // inside neighbours always differ.
      recipe.pixels.push_back(border ? 0 : uint8_t(1 + (x + y) % 3));
    }
  return recipe;
}
