// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"
#include "tests/support/gif_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace small_gif;

// The canvas is measured in device pixels: a 4 x 3 picture at ratio 2 gives an 8 x 6 canvas, and
// callers read pixels in those coordinates. RGB32 holds no alpha, so pixel() can be compared with
// plain qRgb values.
QImage DrawnOver(const TGIFImage& picture, QRgb background, qreal ratio = 1,
                 bool transparent = true) {
  QImage canvas(int(picture.Width() * ratio), int(picture.Height() * ratio), QImage::Format_RGB32);
  // Set before the painter opens, so that the painter works in logical units and the picture drawn
  // at 0, 0 fills the canvas at either ratio.
  canvas.setDevicePixelRatio(ratio);
  canvas.fill(background);
  QPainter p(&canvas);
  picture.Draw(p, {0, 0}, transparent);
  return canvas;
}

// The ASSERT macros leave only the function they stand in, which must return void; after a failure
// here the calling test is marked failed but runs on. The file is closed when the function ends,
// so a load after the call finds all the bytes.
void WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  QFile file(dir.filePath(QString::fromLatin1(name)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A recipe changed for one case, and the palette indices whose pixels must
// come out see-through. One checker reads every pixel three ways: the
// decoded picture, the picture drawn see-through over a background, and the
// picture drawn opaque over it.
struct PixelCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::function<void(GifRecipe&)> change;
  // Each index listed must be stored in some pixel of the recipe, or the check at the end of the
  // test fails.
  std::vector<int> seeThrough;
};

// 5 x 19 pixels of all four colours: every interlace pass has rows.
void MakeTall(GifRecipe& recipe) {
  recipe.width = 5;
  recipe.height = 19;
  // The starting recipe brings pixels of its own, and the loop below appends, so they have to go
  // first.
  recipe.pixels.clear();
  // Rows 0 to 3 begin with 0, 3, 2 and 1, so a row put down one, two or three places off shows;
  // rows four apart are alike.
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) recipe.pixels.push_back(uint8_t((y * 7 + x) % 4));
}

// A frame of 4 x 3 inside the 8 x 6 picture, off every edge.
void MakeFrameSmaller(GifRecipe& recipe) {
  // The frame covers columns 2 to 5 and rows 1 to 3. The pixels run row by row within the frame,
  // so there are 12 of them, not one for each pixel of the picture.
  recipe.frame = QRect(2, 1, 4, 3);
  recipe.pixels = {0, 1, 2, 3, 3, 2, 1, 0, 1, 0, 3, 2};
}

const PixelCase kPixelCases[] = {
    {"TransparentEntryZero", [](GifRecipe&) {}, {0}},
    // Entry 3 is black too: the transparent colour goes by colour, not index.
    {"SameColourUnderTwoIndices", [](GifRecipe& r) { r.palette[3] = qRgb(0, 0, 0); }, {0, 3}},
    {"TransparentIndexIsNotEntryZero", [](GifRecipe& r) { r.transparentIndex = 2; }, {2}},
    {"FlagClear", [](GifRecipe& r) { r.transparentIndex = -1; }, {}},
    {"NoControlBlock",
     [](GifRecipe& r) {
       // A GIF keeps its transparent index in the control block, so without the block there can be
       // none.
       r.controlBlock = false;
       r.transparentIndex = -1;
     },
     {}},
    {"Tall", MakeTall, {0}},
    {"Interlaced",
     [](GifRecipe& r) {
       MakeTall(r);
       // Interlacing changes only the order of rows in the file. The recipe's pixels stay in
       // top-to-bottom order, so the checker expects the same picture as for Tall.
       r.interlaced = true;
     },
     {0}},
    {"LocalTable",
     [](GifRecipe& r) {
       MakeTall(r);
       r.globalColourTable = false;
       r.localColourTable = true;
     },
     {0}},
    // Outside the frame the picture is see-through, drawn opaque or not.
    {"FrameSmallerThanThePicture", MakeFrameSmaller, {0}},
    // With all 256 entries taken, no index is left over for the outside of
    // the frame: the decoder keeps such a picture in 32-bit pixels.
    {"FrameSmallerWithAFullTable",
     [](GifRecipe& r) {
       // Run first because it replaces the pixels, one of which is changed again below.
       MakeFrameSmaller(r);
       r.palette.clear();
       for (int i = 0; i < 256; ++i) r.palette.push_back(qRgb(i, 255 - i, 128));
       // Entry 0 is the transparent one. The others all have blue 128, so no second entry shares
       // its black and only index 0 comes out see-through.
       r.palette[0] = qRgb(0, 0, 0);
       // Puts the last entry of the table to use, at picture pixel 3, 2: second row, second column
       // of the frame.
       r.pixels[5] = 255;
     },
     {0}},
};

// googletest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const PixelCase& c, std::ostream* out) { *out << c.name; }

class Pixels : public ::testing::TestWithParam<PixelCase> {};

// The expected value of each pixel is worked out from the recipe alone, then compared with the
// decoded image and with both drawings, so a fault in decoding can be told from one in drawing.
TEST_P(Pixels, AreSeeThroughOrTheirPaletteColour) {
  GifRecipe recipe = SmallRecipe();
  GetParam().change(recipe);
  const std::vector<int>& seeThrough = GetParam().seeThrough;
  TGIFImage picture;
  picture.LoadFromData(WriteGif(recipe));
  ASSERT_EQ(picture.Width(), recipe.width);
  ASSERT_EQ(picture.Height(), recipe.height);
  const int transparentIndex = recipe.controlBlock ? recipe.transparentIndex : -1;
  ASSERT_EQ(picture.HasTransparentColor(), transparentIndex >= 0);
  // The 0 is never compared with a pixel: the cases without a transparent index list no
  // see-through indices.
  const QRgb transparentColour = transparentIndex >= 0 ? recipe.palette[transparentIndex] : 0;
  if (transparentIndex >= 0) {
    EXPECT_EQ(picture.TransparentColor(), QColor(transparentColour));
  }

  // This must not be a colour of the recipe's palette, or a pixel left undrawn could pass for a
  // drawn one.
  const QRgb under = qRgb(10, 200, 30);
  const QImage image = picture.Image();
  EXPECT_EQ(image.format(), QImage::Format_ARGB32);
  const QImage masked = DrawnOver(picture, under);
  const QImage opaque = DrawnOver(picture, under, 1, false);
  const QRect frame = FrameOf(recipe);
  std::vector<int> seen;
  for (int y = 0; y < recipe.height; ++y)
    for (int x = 0; x < recipe.width; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      // No pixel is stored here, so there is no colour to put down, and even the opaque drawing
      // must leave the background alone.
      if (!frame.contains(x, y)) {
        EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << "outside the frame";
        EXPECT_EQ(masked.pixel(x, y), under) << "outside the frame";
        EXPECT_EQ(opaque.pixel(x, y), under) << "outside the frame, drawn opaque";
        continue;
      }
      // The pixels count from the frame's corner, not the picture's. With the frame at 2, 1 and 4
      // wide, picture pixel 3, 2 is entry (2 - 1) * 4 + 3 - 2 = 5.
      const int index = recipe.pixels[size_t((y - frame.top()) * frame.width() + x - frame.left())];
      if (std::find(seeThrough.begin(), seeThrough.end(), index) != seeThrough.end()) {
        seen.push_back(index);
        EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << "index " << index;
        EXPECT_EQ(masked.pixel(x, y), under) << "index " << index;
        // Drawn opaque, a see-through pixel shows the transparent entry's own colour. That holds
        // for index 3 of SameColourUnderTwoIndices too, as both entries are black.
        EXPECT_EQ(opaque.pixel(x, y), transparentColour) << "index " << index << ", drawn opaque";
      } else {
        EXPECT_EQ(image.pixel(x, y), recipe.palette[size_t(index)]) << "index " << index;
        EXPECT_EQ(masked.pixel(x, y), recipe.palette[size_t(index)]) << "index " << index;
        EXPECT_EQ(opaque.pixel(x, y), recipe.palette[size_t(index)]) << "index " << index;
      }
    }
  // Without this, a recipe that never stores a listed index would pass with nothing see-through
  // checked.
  for (int index : seeThrough)
    EXPECT_NE(std::find(seen.begin(), seen.end(), index), seen.end())
        << "no pixel stored under see-through index " << index;
}

INSTANTIATE_TEST_SUITE_P(GifImage, Pixels, ::testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers each length from the empty file to one byte short of the whole. A new picture each time
// makes Empty() show that the failed load left nothing behind.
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
  // A function, so that the file is built when its test runs and not while the table is being
  // initialised.
  std::function<QByteArray()> make;
  const char* says;  // a word the message must hold
};

QByteArray Small() { return WriteGif(SmallRecipe()); }

// Starts from a new copy each time, so cases cannot affect one another. The offsets used in the
// patches are those of the SmallRecipe file; a patch that removes bytes moves all that follows.
QByteArray Patched(std::function<void(QByteArray&)> patch) {
  QByteArray bytes = Small();
  patch(bytes);
  return bytes;
}

// Sizes in a GIF are two bytes, low byte first, and the screen height follows the width. Zeroing
// two bytes therefore gives a width of 0, and four bytes of 0xff make both sizes 65535.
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
         // The top bit of the packed byte announces the global table. The table's bytes go as
         // well, so that the control block follows the header directly and the missing table is
         // all that is wrong.
         b[kPacked] = char(uchar(b[kPacked]) & 0x7f);
         b.remove(kTable, kControl - kTable);
       });
     },
     "colour table"},
    {"TransparentIndexAtTheTableSize",
     [] {
       GifRecipe recipe = SmallRecipe();
       // A table of 4 has entries 0 to 3, so 4 is the first index out of range.
       recipe.transparentIndex = 4;
       return WriteGif(recipe);
     },
     "entry 4 of a table of 4"},
    {"TransparentIndexBeyondTheTable",
     [] { return Patched([](QByteArray& b) { b[kControl + 6] = char(200); }); }, "200"},
    {"DamagedControlBlock", [] { return Patched([](QByteArray& b) { b[kControl + 2] = 3; }); },
     "control"},
    {"CodeSizeTooLarge", [] { return Patched([](QByteArray& b) { b[kData] = 12; }); },
     "frame header"},
    {"GarbagePictureData",
     [] {
       return Patched([](QByteArray& b) {
         // Keeps the code size, the first block's length byte and the last two bytes of the file,
         // so the damage falls on the packed data.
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
    // giflib's writer keeps at least two bits a pixel, so with a table of 2
    // index 2 reaches the file as it is.
    {"PixelAtTheTableSize",
     [] {
       GifRecipe recipe = SmallRecipe();
       recipe.palette.resize(2);
       // Folds the pixels into the two entries that exist, so that the single 2 set below is the
       // only index out of range and the one the message must name.
       for (uint8_t& index : recipe.pixels) index = index == 0 ? 0 : 1;
       recipe.pixels[9] = 2;
       return WriteGif(recipe);
     },
     "colour 2 of a table of 2"},
    {"TwoFrames",
     [] {
       GifRecipe recipe = SmallRecipe();
       recipe.frames = 2;
       return WriteGif(recipe);
     },
     "more than one frame"},
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class Damaged : public ::testing::TestWithParam<DamageCase> {};

// A failed load must leave the old picture whole and must not call OnChange, so each case loads a
// good picture first and looks at it again afterwards.
TEST_P(Damaged, IsRefusedWithAClearMessageAndKeepsThePicture) {
  TGIFImage picture;
  GifRecipe green = SmallRecipe();
  // With each entry but 0 made green, the pixel checked at the end is green whichever of the three
  // it uses.
  green.palette[1] = green.palette[2] = green.palette[3] = qRgb(0, 255, 0);
  picture.LoadFromData(WriteGif(green));
  int changes = 0;
  // Set after the good load, so that only a call made by the refused one is counted.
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

// Index 0 is black and transparent, index 1 is the given colour. Both sizes must be at least 1, as
// the first pixel is written without a check. Setting transparentIndex to -1 afterwards gives an
// opaque picture with a black corner.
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

// The single picture is red and the double one blue, so the colour of a pixel tells which of the
// two was drawn.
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
  // The last device pixel: the double picture must reach the far corner of the canvas.
  EXPECT_EQ(twice.pixel(7, 5), qRgb(0, 0, 255));
  // Only the 2x picture's own see-through pixel, not a doubled 1x one.
  EXPECT_EQ(twice.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(twice.pixel(1, 1), qRgb(0, 0, 255));
}

TEST(GifImage, WithoutADoubleSizePictureRatioTwoDoublesThePixels) {
  TGIFImage picture;
  picture.LoadFromData(WriteGif(Solid(4, 3, qRgb(255, 0, 0))));
  const QImage twice = DrawnOver(picture, qRgb(255, 255, 255), 2);
  // The one see-through pixel covers device pixels 0 to 1 both ways, and 2, 2 is already pure red:
  // the doubling must not blend neighbours.
  EXPECT_EQ(twice.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(twice.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(twice.pixel(2, 2), qRgb(255, 0, 0));
}

// The double-size picture must be the picture at twice the size, see-through
// where it is; the message says in plain words how it differs.
TEST(GifImage, DoubleSizePictureThatDoesNotFitIsRefused) {
  // Has the right size for a 4 x 3 picture, so the transparent colour is the only thing that can
  // be refused.
  GifRecipe opaque = Solid(8, 6, qRgb(0, 0, 255));
  opaque.transparentIndex = -1;
  GifRecipe opaqueSingle = Solid(4, 3, qRgb(255, 0, 0));
  opaqueSingle.transparentIndex = -1;
  const struct {
    const char* name;
    GifRecipe single, twice;
    const char* message;
  } cases[] = {
      {"WrongSize", Solid(4, 3, qRgb(255, 0, 0)), Solid(8, 5, qRgb(0, 0, 255)),
       "the double-size picture is 8 x 5, not 8 x 6"},
      {"NoTransparentColour", Solid(4, 3, qRgb(255, 0, 0)), opaque,
       "the double-size picture has no transparent colour but the picture has one"},
      {"TransparentColourOfItsOwn", opaqueSingle, Solid(8, 6, qRgb(0, 0, 255)),
       "the double-size picture has a transparent colour but the picture has none"},
  };
  for (const auto& c : cases) {
    TGIFImage picture;
    try {
      picture.LoadFromData(WriteGif(c.single), WriteGif(c.twice));
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.name << " accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The single picture is good by itself, yet it must not be kept when its double is refused.
    EXPECT_TRUE(picture.Empty()) << c.name;
  }
}

// Only the plain name is passed to the load; the @2x file beside it must be found from that name,
// and its absence is no error.
TEST(GifImage, LoadsAFileWithItsDoubleSizeSibling) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [&](const char* name, const QByteArray& bytes) { WriteFile(dir, name, bytes); };
  write("key.gif", WriteGif(Solid(4, 3, qRgb(255, 0, 0))));
  write("key@2x.gif", WriteGif(Solid(8, 6, qRgb(0, 0, 255))));
  write("plain.gif", WriteGif(Solid(4, 3, qRgb(255, 0, 0))));
  // Only the six signature bytes, so the file opens but cannot be decoded, unlike missing.gif,
  // which cannot be opened at all.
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
  // The same object went through both failed loads and must still hold nothing.
  EXPECT_TRUE(broken.Empty());
}

TEST(GifImage, PrefetchedPicturesAreTheSameAndKeepTheirErrors) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [&](const char* name, const QByteArray& bytes) { WriteFile(dir, name, bytes); };
  const GifRecipe recipe = SmallRecipe();
  write("key.gif", WriteGif(recipe));
  write("broken.gif", WriteGif(recipe).left(40));

  // Has to come before the loads that are to use its results. Bad files must not make this call
  // throw; their errors are expected from the later load of the same path.
  TGIFImage::Prefetch(
      {dir.filePath("key.gif"), dir.filePath("broken.gif"), dir.filePath("missing.gif")});
  TGIFImage prefetched, direct;
  prefetched.LoadFromResource(dir.filePath("key.gif"));
  // Decodes the same bytes without any prefetching, as the standard to compare with.
  direct.LoadFromData(WriteGif(recipe));
  EXPECT_EQ(prefetched.Image(), direct.Image());
  EXPECT_EQ(prefetched.TransparentColor(), direct.TransparentColor());

  // An error kept from the prefetch must still name its file and leave the picture empty, as in a
  // direct load.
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
  // The new file is 4 wide and the prefetched one 8, so a result used twice would show here.
  EXPECT_EQ(later.Width(), 4);
}

}  // namespace
