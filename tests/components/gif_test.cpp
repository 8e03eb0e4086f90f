// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"
#include "tests/support/gif_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace {

using namespace small_gif;

QImage DrawnOver(const TGIFImage& picture, QRgb background, qreal ratio = 1,
                 bool transparent = true) {
  QImage canvas(int(picture.Width() * ratio), int(picture.Height() * ratio), QImage::Format_RGB32);
  canvas.setDevicePixelRatio(ratio);
  canvas.fill(background);
  QPainter p(&canvas);
  picture.Draw(p, {0, 0}, transparent);
  return canvas;
}

void WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  QFile file(dir.filePath(QString::fromLatin1(name)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(GifImage, ReadsSizeTransparentColourAndPixels) {
  const GifRecipe recipe = SmallRecipe();
  TGIFImage picture;
  EXPECT_TRUE(picture.Empty());
  picture.LoadFromData(WriteGif(recipe));
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Width(), 8);
  EXPECT_EQ(picture.Height(), 6);
  ASSERT_TRUE(picture.HasTransparentColor());
  EXPECT_EQ(picture.TransparentColor(), QColor(0, 0, 0));
  const QImage& image = picture.Image();
  EXPECT_EQ(image.format(), QImage::Format_ARGB32);
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) {
      const uint8_t index = recipe.pixels[size_t(y * recipe.width + x)];
      if (index == 0)
        EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
      else
        EXPECT_EQ(image.pixel(x, y), recipe.palette[index]) << x << "," << y;
    }
}

TEST(GifImage, TransparentColourIsMaskedUnderEveryIndexThatHoldsIt) {
  GifRecipe recipe = SmallRecipe();
  // Entry 3 is black too; the pixels stored under it are see-through as well.
  recipe.palette[3] = qRgb(0, 0, 0);
  TGIFImage picture;
  picture.LoadFromData(WriteGif(recipe));
  const QImage drawn = DrawnOver(picture, qRgb(10, 200, 30));
  int seeThroughUnderThree = 0;
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) {
      const uint8_t index = recipe.pixels[size_t(y * recipe.width + x)];
      if (index == 0 || index == 3) {
        EXPECT_EQ(drawn.pixel(x, y), qRgb(10, 200, 30)) << x << "," << y;
        seeThroughUnderThree += index == 3;
      } else {
        EXPECT_EQ(drawn.pixel(x, y), recipe.palette[index]);
      }
    }
  EXPECT_GT(seeThroughUnderThree, 0);
}

TEST(GifImage, TransparentColourComesFromTheIndexNotFromEntryZero) {
  GifRecipe recipe = SmallRecipe();
  recipe.transparentIndex = 2;  // green
  TGIFImage picture;
  picture.LoadFromData(WriteGif(recipe));
  EXPECT_EQ(picture.TransparentColor(), QColor(0, 255, 0));
  const QImage drawn = DrawnOver(picture, qRgb(200, 200, 200));
  EXPECT_EQ(drawn.pixel(0, 0), qRgb(0, 0, 0));  // black border drawn
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) {
      if (recipe.pixels[size_t(y * recipe.width + x)] == 2) {
        EXPECT_EQ(drawn.pixel(x, y), qRgb(200, 200, 200));
      }
    }
}

struct WholeCase {
  const char* name;
  bool controlBlock;
};

class DrawnWhole : public ::testing::TestWithParam<WholeCase> {};

TEST_P(DrawnWhole, WithoutTheFlagEveryPixelIsDrawn) {
  GifRecipe recipe = SmallRecipe();
  recipe.controlBlock = GetParam().controlBlock;
  recipe.transparentIndex = -1;
  TGIFImage picture;
  picture.LoadFromData(WriteGif(recipe));
  EXPECT_FALSE(picture.HasTransparentColor());
  const QImage drawn = DrawnOver(picture, qRgb(10, 200, 30));
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x)
      EXPECT_EQ(drawn.pixel(x, y), recipe.palette[recipe.pixels[size_t(y * recipe.width + x)]]);
}

INSTANTIATE_TEST_SUITE_P(GifImage, DrawnWhole,
                         ::testing::Values(WholeCase{"FlagClear", true},
                                           WholeCase{"NoControlBlock", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifImage, NotTransparentDrawsTheTransparentColourToo) {
  TGIFImage picture;
  picture.LoadFromData(WriteGif(SmallRecipe()));
  const QImage drawn = DrawnOver(picture, qRgb(10, 200, 30), 1, false);
  EXPECT_EQ(drawn.pixel(0, 0), qRgb(0, 0, 0));
}

struct LayoutCase {
  const char* name;
  bool interlaced;
  bool localTable;
};

class StoredLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StoredLayout, DecodesToTheSamePixels) {
  GifRecipe recipe = SmallRecipe();
  recipe.width = 5;
  recipe.height = 19;  // every interlace pass has rows
  recipe.pixels.clear();
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) recipe.pixels.push_back(uint8_t((y * 7 + x) % 4));
  recipe.interlaced = GetParam().interlaced;
  recipe.globalColourTable = !GetParam().localTable;
  recipe.localColourTable = GetParam().localTable;
  TGIFImage picture;
  picture.LoadFromData(WriteGif(recipe));
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) {
      const uint8_t index = recipe.pixels[size_t(y * recipe.width + x)];
      const QRgb got = picture.Image().pixel(x, y);
      if (index == 0)
        EXPECT_EQ(qAlpha(got), 0) << x << "," << y;
      else
        EXPECT_EQ(got, recipe.palette[index]) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(GifImage, StoredLayout,
                         ::testing::Values(LayoutCase{"Plain", false, false},
                                           LayoutCase{"Interlaced", true, false},
                                           LayoutCase{"LocalTable", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifImage, EveryTruncationIsRefused) {
  const QByteArray whole = WriteGif(SmallRecipe());
  for (qsizetype length = 0; length < whole.size(); ++length) {
    TGIFImage picture;
    EXPECT_THROW(picture.LoadFromData(whole.left(length)), EInvalidGraphic) << length;
    EXPECT_TRUE(picture.Empty()) << length;
  }
}

struct DamageCase {
  const char* name;
  std::function<QByteArray()> make;
  const char* says;  // a word the message must hold
};

QByteArray Small() { return WriteGif(SmallRecipe()); }

QByteArray Patched(std::function<void(QByteArray&)> patch) {
  QByteArray bytes = Small();
  patch(bytes);
  return bytes;
}

const DamageCase kDamage[] = {
    {"NotAGif", [] { return Patched([](QByteArray& b) { b.replace(0, 3, "PNG"); }); }, "header"},
    {"ZeroWidth",
     [] { return Patched([](QByteArray& b) { b[kScreenWidth] = b[kScreenWidth + 1] = 0; }); },
     "0 x"},
    {"HugeScreen",
     [] { return Patched([](QByteArray& b) { b.replace(kScreenWidth, 4, "\xff\xff\xff\xff"); }); },
     "65535"},
    {"FrameOutsideThePicture", [] { return Patched([](QByteArray& b) { b[kFrame + 1] = 3; }); },
     "outside"},
    {"ZeroSizeFrame",
     [] { return Patched([](QByteArray& b) { b[kFrame + 5] = b[kFrame + 6] = 0; }); }, "frame"},
    {"NoColourTable",
     [] {
       return Patched([](QByteArray& b) {
         b[kPacked] = char(uchar(b[kPacked]) & 0x7f);
         b.remove(kTable, kControl - kTable);
       });
     },
     "colour table"},
    {"TransparentIndexBeyondTheTable",
     [] { return Patched([](QByteArray& b) { b[kControl + 6] = char(200); }); }, "200"},
    {"DamagedControlBlock", [] { return Patched([](QByteArray& b) { b[kControl + 2] = 3; }); },
     "control"},
    {"CodeSizeTooLarge", [] { return Patched([](QByteArray& b) { b[kData] = 12; }); },
     "frame header"},
    {"GarbagePictureData",
     [] {
       return Patched([](QByteArray& b) {
         for (int i = kData + 2; i < b.size() - 2; ++i) b[i] = char(0xff);
       });
     },
     "picture data"},
    {"PixelBeyondTheTable",
     [] {
       GifRecipe recipe = SmallRecipe();
       recipe.palette.resize(2);  // indices 2 and 3 name no colour
       return WriteGif(recipe);
     },
     "table of 2"},
    {"TwoFrames",
     [] {
       GifRecipe recipe = SmallRecipe();
       recipe.frames = 2;
       return WriteGif(recipe);
     },
     "more than one frame"},
};

class Damaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, IsRefusedWithAClearMessageAndKeepsThePicture) {
  TGIFImage picture;
  GifRecipe green = SmallRecipe();
  green.palette[1] = green.palette[2] = green.palette[3] = qRgb(0, 255, 0);
  picture.LoadFromData(WriteGif(green));
  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  try {
    picture.LoadFromData(GetParam().make());
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("GIF"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(picture.Width(), 8);
  EXPECT_EQ(picture.Image().pixel(2, 2), qRgb(0, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(GifImage, Damaged, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

GifRecipe Solid(int width, int height, QRgb colour) {
  GifRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.palette = {qRgb(0, 0, 0), colour};
  recipe.transparentIndex = 0;
  recipe.pixels.assign(size_t(width * height), 1);
  recipe.pixels[0] = 0;  // a see-through top-left corner
  return recipe;
}

TEST(GifImage, DoubleSizePictureIsDrawnAtRatioTwoAtTheSameLogicalSize) {
  TGIFImage picture;
  picture.LoadFromData(WriteGif(Solid(4, 3, qRgb(255, 0, 0))),
                       WriteGif(Solid(8, 6, qRgb(0, 0, 255))));
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(picture.Height(), 3);
  EXPECT_TRUE(picture.HasDoubleSize());

  const QImage single = DrawnOver(picture, qRgb(255, 255, 255));
  EXPECT_EQ(single.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(single.pixel(0, 0), qRgb(255, 255, 255));

  const QImage twice = DrawnOver(picture, qRgb(255, 255, 255), 2);
  ASSERT_EQ(twice.size(), QSize(8, 6));
  EXPECT_EQ(twice.pixel(5, 4), qRgb(0, 0, 255));
  EXPECT_EQ(twice.pixel(7, 5), qRgb(0, 0, 255));
  // Only the 2x picture's own see-through pixel, not a doubled 1x one.
  EXPECT_EQ(twice.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(twice.pixel(1, 1), qRgb(0, 0, 255));
}

TEST(GifImage, WithoutADoubleSizePictureRatioTwoDoublesThePixels) {
  TGIFImage picture;
  picture.LoadFromData(WriteGif(Solid(4, 3, qRgb(255, 0, 0))));
  const QImage twice = DrawnOver(picture, qRgb(255, 255, 255), 2);
  EXPECT_EQ(twice.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(twice.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(twice.pixel(2, 2), qRgb(255, 0, 0));
}

TEST(GifImage, DoubleSizePictureOfTheWrongSizeIsRefused) {
  TGIFImage picture;
  EXPECT_THROW(picture.LoadFromData(WriteGif(Solid(4, 3, qRgb(255, 0, 0))),
                                    WriteGif(Solid(8, 5, qRgb(0, 0, 255)))),
               EInvalidGraphic);
  EXPECT_TRUE(picture.Empty());
}

TEST(GifImage, LoadsAFileWithItsDoubleSizeSibling) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [&](const char* name, const QByteArray& bytes) { WriteFile(dir, name, bytes); };
  write("key.gif", WriteGif(Solid(4, 3, qRgb(255, 0, 0))));
  write("key@2x.gif", WriteGif(Solid(8, 6, qRgb(0, 0, 255))));
  write("plain.gif", WriteGif(Solid(4, 3, qRgb(255, 0, 0))));
  write("broken.gif", "GIF89a");

  TGIFImage withSibling, alone, broken;
  withSibling.LoadFromResource(dir.filePath("key.gif"));
  EXPECT_TRUE(withSibling.HasDoubleSize());
  alone.LoadFromResource(dir.filePath("plain.gif"));
  EXPECT_FALSE(alone.HasDoubleSize());
  EXPECT_EQ(alone.Width(), 4);

  try {
    broken.LoadFromResource(dir.filePath("broken.gif"));
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("broken.gif"), std::string::npos) << e.what();
  }
  try {
    broken.LoadFromResource(dir.filePath("missing.gif"));
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("missing.gif"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(broken.Empty());
}

TEST(GifImage, PrefetchedPicturesAreTheSameAndKeepTheirErrors) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [&](const char* name, const QByteArray& bytes) { WriteFile(dir, name, bytes); };
  const GifRecipe recipe = SmallRecipe();
  write("key.gif", WriteGif(recipe));
  write("broken.gif", WriteGif(recipe).left(40));

  TGIFImage::Prefetch(
      {dir.filePath("key.gif"), dir.filePath("broken.gif"), dir.filePath("missing.gif")});
  TGIFImage prefetched, direct;
  prefetched.LoadFromResource(dir.filePath("key.gif"));
  direct.LoadFromData(WriteGif(recipe));
  EXPECT_EQ(prefetched.Image(), direct.Image());
  EXPECT_EQ(prefetched.TransparentColor(), direct.TransparentColor());

  for (const char* name : {"broken.gif", "missing.gif"}) {
    TGIFImage failed;
    try {
      failed.LoadFromResource(dir.filePath(name));
      ADD_FAILURE() << name << " accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
    EXPECT_TRUE(failed.Empty());
  }

  // A prefetched picture is used once: a later load reads the file again.
  write("key.gif", WriteGif(Solid(4, 3, qRgb(255, 0, 0))));
  TGIFImage later;
  later.LoadFromResource(dir.filePath("key.gif"));
  EXPECT_EQ(later.Width(), 4);
}

}  // namespace
