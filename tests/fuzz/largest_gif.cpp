// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the costliest picture that TGIFImage accepts: kMaxSide on both
// sides, 256 colours with a transparent one, every pixel drawn at random so
// that LZW finds nothing to shorten. The fuzz run times the fuzzer on it and
// sets the fuzzer's hang limit above that.
//   usage: largest_gif <output file>

#include "components/GIFImage.h"
#include "tests/support/gif_writer.h"

#include <QFile>

#include <cstdio>
#include <random>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: largest_gif <output file>\n");
    return 2;
  }
  GifRecipe recipe;
  recipe.width = recipe.height = TGIFImage::kMaxSide;
  std::mt19937 random(4096);
  for (int i = 0; i < 256; ++i) recipe.palette.push_back(random() | 0xff000000u);
  recipe.pixels.resize(size_t(recipe.width) * size_t(recipe.height));
  for (auto& pixel : recipe.pixels) pixel = uint8_t(random());
  recipe.transparentIndex = 0;
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly) || out.write(WriteGif(recipe)) < 0) {
    std::fprintf(stderr, "largest_gif: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
