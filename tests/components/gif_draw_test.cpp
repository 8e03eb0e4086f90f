// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture drawn under a clip, as every partial repaint draws it, must put
// down the same pixels as the painter drawing the picture's 32-bit image
// itself under the same clip: no pixel shifted at a clip's edge, none
// missing, none outside the clip, at both sizes.

#include "components/GIFImage.h"
#include "tests/support/gif_writer.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRegion>

#include <vector>

namespace {

using namespace small_gif;

// Every index of a full table a colour of its own, and a see-through one,
// so that a pixel taken from the wrong place shows.
GifRecipe Numbered(int width, int height, int salt) {
  GifRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  for (int i = 0; i < 256; ++i) recipe.palette.push_back(qRgb(i, 255 - i, (i * 37) & 255));
  recipe.transparentIndex = 5;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) recipe.pixels.push_back(uint8_t((x * 7 + y * 13 + salt) % 256));
  return recipe;
}

struct ClipCase {
  const char* name;
  std::vector<QRect> clip;  // logical pixels; none: no clip
  QPoint at;                // where the picture is drawn
};

const ClipCase kClips[] = {
    {"NoClip", {}, {0, 0}},
    {"OddCorner", {{3, 2, 4, 3}}, {0, 0}},
    {"OneRow", {{0, 4, 9, 1}}, {0, 0}},
    {"OneColumn", {{8, 0, 1, 7}}, {0, 0}},
    {"TwoPieces", {{0, 0, 2, 2}, {5, 4, 4, 3}}, {0, 0}},
    {"PartlyOutside", {{-2, -2, 5, 5}}, {0, 0}},
    {"ElsewhereOnTheCanvas", {{4, 3, 5, 4}}, {3, 1}},
};

class ClippedDraw : public ::testing::TestWithParam<std::tuple<ClipCase, qreal>> {};

TEST_P(ClippedDraw, PutsDownWhatThePainterPutsDownForTheImage) {
  const auto& [c, ratio] = GetParam();
  TGIFImage picture;
  picture.LoadFromData(WriteGif(Numbered(9, 7, 0)), WriteGif(Numbered(18, 14, 100)));
  const QImage drawing = ratio > 1 ? picture.DoubleSizeImage() : picture.Image();
  ASSERT_FALSE(drawing.isNull());

  auto canvas = [&](auto draw) {
    QImage image(int(14 * ratio), int(10 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(qRgb(10, 200, 30));
    QPainter p(&image);
    if (!c.clip.empty()) {
      QRegion region;
      for (const QRect& r : c.clip) region += r.translated(c.at);
      p.setClipRegion(region);
    }
    draw(p);
    return image;
  };
  const QImage drawn = canvas([&](QPainter& p) { picture.Draw(p, c.at, true); });
  const QImage expected = canvas([&](QPainter& p) {
    p.drawImage(QRect(c.at, QSize(picture.Width(), picture.Height())), drawing);
  });
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      ASSERT_EQ(drawn.pixel(x, y), expected.pixel(x, y)) << "at device pixel " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(GifImage, ClippedDraw,
                         ::testing::Combine(::testing::ValuesIn(kClips),
                                            ::testing::Values(qreal(1), qreal(2))),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_at" +
                                  std::to_string(int(std::get<1>(info.param)));
                         });

}  // namespace
