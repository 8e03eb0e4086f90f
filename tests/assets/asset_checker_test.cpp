// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The checker must fail each picture that breaks one of its properties. Each
// case takes a committed asset, breaks one thing in a copy and expects the
// checker to name it; the baseline shows an unbroken copy passes.

#include "asset_check.h"
#include "gif_io.h"
#include "tests/support/gif_writer.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using artwork::IndexedPicture;

namespace {

// Feeds damaged copies of the committed pictures and icons to the checker and looks for the
// expected complaint in what it reports. Three tables drive three parameterised suites, for the
// GIF pictures, the small icon with its PNGs, and the Windows icon. In each, a row's callback
// changes the data in memory after it is read and before it is written to a scratch folder, where
// the checker then runs. Further tests cover unbroken, truncated and missing files, and one runs
// the checker as a separate program. The committed folder is only read. Scratch folders are keyed
// by name, so two cases that share a name would wipe each other's files.
const std::string kAssets = KRAMELIT_ASSET_DIR;

// Empties the folder before handing it out, so nothing from an earlier run can satisfy or upset a
// test. A second call with the same name deletes what the first caller wrote there. The copying
// tests rely on the emptiness too, since fs::copy and fs::copy_file without options fail on a
// target that exists.
std::string scratchDir(const std::string& name) {
  const fs::path dir = fs::path(KRAMELIT_SCRATCH_DIR) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

// A failed read is recorded as a test failure, but the function still returns and the caller goes
// on with whatever picture the reader left. ASSERT_TRUE is not possible here, as it needs a
// function returning void.
IndexedPicture load(const std::string& file) {
  artwork::GifFileFacts facts;
  std::string error;
  EXPECT_TRUE(artwork::readGif(kAssets + "/" + file, &facts, &error)) << file << ": " << error;
  return facts.picture;
}

// How a broken copy is written, beyond its pixels and palette.
struct WriteOptions {
  // The defaults describe a well-formed file, so a case sets just the one field it wants wrong,
  // and WriteOptions{} gives an unbroken copy.
  bool gif89 = true;
  bool controlExtension = true;
  bool transparentFlag = true;
  bool interlaced = false;
  bool localTable = false;
  int frames = 1;
  int tableSize = 0;  // 0: the palette's own size
};

// The copy goes through the tests' own GIF writer, not the drawing tool's,
// so that a fault of the tool's writer cannot hide in the checker's tests.
void writeVariant(const std::string& path, const IndexedPicture& picture,
                  const WriteOptions& options) {
  GifRecipe recipe;
  recipe.width = picture.width;
  recipe.height = picture.height;
  recipe.palette = picture.palette;
  // The table only grows, and the filler goes at the end, so the pixels' indices keep their
  // colours. With tableSize 64 and a palette of 32 entries, 32 fillers are added; with 0, the test
  // is false and the palette stays as it is.
  if (static_cast<int>(recipe.palette.size()) < options.tableSize)
    recipe.palette.resize(static_cast<size_t>(options.tableSize), qRgb(1, 2, 3));
  recipe.pixels = picture.pixels;
  // Only the declaration of transparency is dropped. The pixels keep their index and the palette
  // its colour, so the missing flag is the one difference in the file.
  recipe.transparentIndex = options.transparentFlag ? picture.transparentIndex : -1;
  recipe.controlBlock = options.controlExtension;
  recipe.interlaced = options.interlaced;
  recipe.localColourTable = options.localTable;
  recipe.frames = options.frames;
  recipe.gif89 = options.gif89;
  const QByteArray bytes = WriteGif(recipe);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.constData(), bytes.size());
  // ASSERT_TRUE returns from this helper alone. The calling test is marked as failed but carries
  // on to run the checker.
  ASSERT_TRUE(out.good()) << path;
}

// Puts one problem on each line, so that a single search finds the expected text in whichever
// problem holds it, and a failure message can show them all.
std::string joined(const assetcheck::Result& result) {
  std::string all;
  for (const std::string& p : result.problems) all += p + "\n";
  return all;
}

// Measures plain distance in RGB. The transparent entry never qualifies, because choosing it would
// punch a hole instead of drawing a colour. On a tie the lower index wins, and -1 comes back when
// no entry is left to choose from.
int nearestIndex(const IndexedPicture& p, QRgb wanted, int skip = -1) {
  int best = -1;
  double bestDistance = 1e9;
  for (int i = 0; i < static_cast<int>(p.palette.size()); ++i) {
    if (i == skip || i == p.transparentIndex) continue;
    const double d = std::hypot(
        std::hypot(qRed(p.palette[i]) - qRed(wanted), qGreen(p.palette[i]) - qGreen(wanted)),
        qBlue(p.palette[i]) - qBlue(wanted));
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// Wants an exact match and takes the first one if the colour is repeated. If the colour is absent,
// the test is marked as failed and the result is the palette's size, which is no entry's index.
int entryOf(const IndexedPicture& p, QRgb colour) {
  const auto it = std::find(p.palette.begin(), p.palette.end(), colour);
  EXPECT_NE(it, p.palette.end());
  return static_cast<int>(it - p.palette.begin());
}

// Pixels are stored row by row, one byte each holding a palette index. There is no range check, so
// x, y and index must fit the picture, and the index must name an entry that exists.
void setPixel(IndexedPicture& p, int x, int y, int index) {
  p.pixels[static_cast<size_t>(y) * p.width + x] = static_cast<std::uint8_t>(index);
}

// Mirrors the columns [left, right] of every row.
void mirrorColumns(IndexedPicture& p, int left, int right) {
  // A pixel in column x moves to column left + right - x. For the check mark's columns 52 to 76,
  // 52 and 76 change places and 64 stays. The + 1 is there because std::reverse excludes its end.
  for (int y = 0; y < p.height; ++y)
    std::reverse(p.pixels.begin() + static_cast<long>(y) * p.width + left,
                 p.pixels.begin() + static_cast<long>(y) * p.width + right + 1);
}

// The source and the name it is checked under differ in the cases that pass one picture off as
// another, and the scale can be wrong on purpose too. In those cases the mismatch is the whole
// corruption and the callback does nothing.
struct Corruption {
  const char* label;
  const char* source;   // the committed file
  const char* checkAs;  // the picture it is checked as
  int scale;
  std::function<void(IndexedPicture&, WriteOptions&)> breakIt;
  const char* expected;  // part of the problem the checker must report
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const Corruption& c, std::ostream* os) { *os << c.label; }

// The coordinates and colours below are tied to the committed drawings. If an asset is redrawn, a
// case may hit another part of the picture and no longer produce its expected message. That text
// has to match the checker's wording exactly, as a substring.
const Corruption kCorruptions[] = {
    {"transparent_colour_changed", "key_5.gif", "key_5", 1,
     [](IndexedPicture& p, WriteOptions&) { p.palette[p.transparentIndex] = qRgb(8, 8, 8); },
     "transparent colour is RGB(8,8,8)"},
    {"transparent_colour_repeated", "board.gif", "board", 1,
     [](IndexedPicture& p, WriteOptions&) {
       // Overwrites the entry after the transparent one. The remainder wraps to entry 0 when the
       // transparent entry is the last, which keeps the index inside the palette.
       p.palette[(p.transparentIndex + 1) % p.palette.size()] = qRgb(238, 30, 38);
     },
     "repeats the transparent colour"},
    {"corner_drawn", "key_check.gif", "key_check", 1,
     [](IndexedPicture& p, WriteOptions&) { setPixel(p, 0, 0, entryOf(p, qRgb(255, 255, 255))); },
     "corner (0,0) is not transparent"},
    {"hole_in_the_shape", "key_2@2x.gif", "key_2", 2,
     [](IndexedPicture& p, WriteOptions&) { setPixel(p, 50, 10, p.transparentIndex); },
     "pixels of the shape are transparent"},
    {"bezel_corner_see_through", "board.gif", "board", 1,
     [](IndexedPicture& p, WriteOptions&) {
       // Clears a block of 40 by 40 pixels at the top left, 1600 in all, by index alone. The
       // palette is untouched, so no colour check is disturbed.
       for (int y = 0; y < 40; ++y)
         for (int x = 0; x < 40; ++x) setPixel(p, x, y, p.transparentIndex);
     },
     "pixels of the shape are transparent"},
    {"glyph_outside_its_box", "key_0.gif", "key_0", 1,
     [](IndexedPicture& p, WriteOptions&) { setPixel(p, 12, 24, entryOf(p, qRgb(22, 102, 14))); },
     "outside the glyph's box"},
    {"smoothing_spills_from_the_box", "key_comma.gif", "key_comma", 1,
     [](IndexedPicture& p, WriteOptions&) {
       // White's own entry is skipped because it lies only about 7.7 from the wanted colour (the
       // root of 25 + 9 + 25) and could be chosen. The pixel would then be plain white, with no
       // smoothing to find.
       setPixel(p, 22, 30, nearestIndex(p, qRgb(250, 252, 250), entryOf(p, qRgb(255, 255, 255))));
     },
     "smoothing spills"},
    {"six_shown_as_nine", "key_6.gif", "key_9", 1, [](IndexedPicture&, WriteOptions&) {},
     "looks as much like the figure 6"},
    {"nine_shown_as_six", "key_9@2x.gif", "key_6", 2, [](IndexedPicture&, WriteOptions&) {},
     "looks as much like the figure 9"},
    {"three_shown_as_eight", "key_3.gif", "key_8", 1, [](IndexedPicture&, WriteOptions&) {},
     "closed counters"},
    {"check_mark_mirrored", "key_check.gif", "key_check", 1,
     [](IndexedPicture& p, WriteOptions&) { mirrorColumns(p, 52, 76); }, "itself mirrored"},
    {"arrow_turned_round", "key_delete@2x.gif", "key_delete", 2,
     [](IndexedPicture& p, WriteOptions&) { mirrorColumns(p, 84, 159); }, "itself mirrored"},
    {"ring_recoloured", "key_7.gif", "key_7", 1,
     [](IndexedPicture& p, WriteOptions&) {
       // Changing the entry recolours each pixel that uses it, without touching the pixel data.
       // Only blue moves, from 19 to 60.
       p.palette[entryOf(p, qRgb(30, 130, 19))] = qRgb(30, 130, 60);
     },
     "ring pixels are RGB(30,130,19)"},
    {"ring_fades_toward_black", "key_4.gif", "key_4", 1,
     [](IndexedPicture& p, WriteOptions&) {
       // Every light tint of the ring becomes a dark shade of it.
       for (QRgb& c : p.palette) {
         // t is the share of the ring's green (30,130,19) in a mix with white, read from the green
         // channel: 0 at 255 and 1 at 130. A half tint of about (142,192,137) gives t = 63 / 125 =
         // 0.504 and becomes (15,65,9), the same share mixed with black.
         const double t = (255.0 - qGreen(c)) / (255.0 - 130.0);
         // Limits the change to the in-between tints. White fails the red limit of 250, the full
         // ring colour fails the lower limit of 60, and the red transparent colour fails because
         // its green is not above its red.
         if (qRed(c) < 250 && qRed(c) > 60 && qGreen(c) > qRed(c) && t > 0.05 && t < 0.95)
           c = qRgb(static_cast<int>(30 * t), static_cast<int>(130 * t), static_cast<int>(19 * t));
       }
     },
     "do not fade toward white"},
    {"panel_not_254", "board.gif", "board", 1,
     [](IndexedPicture& p, WriteOptions&) {
       p.palette[entryOf(p, qRgb(254, 254, 254))] = qRgb(255, 255, 255);
     },
     "white panel are not RGB(254,254,254)"},
    {"screen_corner_square", "board@2x.gif", "board", 2,
     [](IndexedPicture& p, WriteOptions&) {
       // The index is sampled from the picture before any pixel changes, so the case does not
       // depend on the palette's order. The 24 by 24 block it fills covers the place named in the
       // expected message.
       const int green = p.at(200, 100);
       for (int y = 36; y < 60; ++y)
         for (int x = 24; x < 48; ++x) setPixel(p, x, y, green);
     },
     "corner at (42,48) is not rounded"},
    {"green_not_shaded", "board.gif", "board", 1,
     [](IndexedPicture& p, WriteOptions&) {
       const int green = p.at(200, 100);
       for (int y = 18; y < 240; ++y)
         for (int x = 0; x < p.width; ++x)
           if (qGreen(p.colourAt(x, y)) > qRed(p.colourAt(x, y)) + 60) setPixel(p, x, y, green);
     },
     "not finely shaded"},
    {"no_speaker_slot", "board.gif", "board", 1,
     [](IndexedPicture& p, WriteOptions&) {
       // Takes the replacement from elsewhere in the picture and paints it over 140 columns in two
       // rows, so the slot disappears without a new colour being added.
       const int metal = p.at(6, 300);
       for (int y = 5; y <= 6; ++y)
         for (int x = 153; x <= 292; ++x) setPixel(p, x, y, metal);
     },
     "speaker slot"},
    {"interlaced", "key_1.gif", "key_1", 1,
     [](IndexedPicture&, WriteOptions& o) { o.interlaced = true; }, "interlaced"},
    {"local_colour_table", "key_3.gif", "key_3", 1,
     [](IndexedPicture&, WriteOptions& o) { o.localTable = true; }, "local colour table"},
    {"two_frames", "key_8.gif", "key_8", 1, [](IndexedPicture&, WriteOptions& o) { o.frames = 2; },
     "2 frames"},
    {"gif87a", "key_9.gif", "key_9", 1, [](IndexedPicture&, WriteOptions& o) { o.gif89 = false; },
     "not GIF89a"},
    {"no_control_extension", "key_stopwatch.gif", "key_stopwatch", 1,
     [](IndexedPicture&, WriteOptions& o) { o.controlExtension = false; },
     "no graphic control extension"},
    {"transparent_flag_clear", "key_internet@2x.gif", "key_internet", 2,
     [](IndexedPicture&, WriteOptions& o) { o.transparentFlag = false; }, "no transparent colour"},
    {"table_too_large", "key_comma.gif", "key_comma", 1,
     [](IndexedPicture&, WriteOptions& o) { o.tableSize = 64; },
     "global colour table of 64 colours, not 32"},
    {"natural_size_as_double", "key_5.gif", "key_5", 2, [](IndexedPicture&, WriteOptions&) {},
     "not 100 x 98"},
    {"stopwatch_shown_as_globe", "key_stopwatch.gif", "key_internet", 1,
     [](IndexedPicture&, WriteOptions&) {}, "no ocean"},
    {"globe_shown_as_stopwatch", "key_internet.gif", "key_stopwatch", 1,
     [](IndexedPicture&, WriteOptions&) {}, "dial"},
    {"hands_gone", "key_stopwatch@2x.gif", "key_stopwatch", 2,
     [](IndexedPicture& p, WriteOptions&) {
       // Dark pixels are repainted in the dial's own colour, so the hands vanish into it rather
       // than leaving a hole.
       const int dial = entryOf(p, qRgb(241, 241, 241));
       // The brightest channel decides, so the dark greys of smoothed edges go along with black:
       // (80,80,80) is replaced, (100,0,0) is not. The loop variable is a reference, so assigning
       // to it edits the picture.
       for (auto& index : p.pixels)
         if (std::max({qRed(p.palette[index]), qGreen(p.palette[index]), qBlue(p.palette[index])}) <
                 90 &&
             index != p.transparentIndex)
           index = static_cast<std::uint8_t>(dial);
     },
     "no black hand"},
};

class BrokenPicture : public testing::TestWithParam<Corruption> {};

// The callback must run before the write, since it may change the picture, the options or both.
// The copy keeps its source's file name inside a folder named after the case; checkAs alone tells
// the checker what it should be.
TEST_P(BrokenPicture, IsCaught) {
  const Corruption& c = GetParam();
  IndexedPicture picture = load(c.source);
  WriteOptions options;
  c.breakIt(picture, options);
  const std::string path = scratchDir(c.label) + "/" + c.source;
  writeVariant(path, picture, options);
  const assetcheck::Result result = assetcheck::checkPicture(path, c.checkAs, c.scale);
  EXPECT_FALSE(result.ok());
  // Failing is not enough. A copy rejected for some unrelated reason would pass the check above,
  // so the expected problem must be among those reported. Additional problems are allowed.
  EXPECT_NE(joined(result).find(c.expected), std::string::npos) << "problems reported:\n"
                                                                << joined(result);
}

INSTANTIATE_TEST_SUITE_P(AssetChecker, BrokenPicture, testing::ValuesIn(kCorruptions),
                         [](const testing::TestParamInfo<Corruption>& info) {
                           // The label becomes part of the test's name, so it must be unique in
                           // its table and use only letters, digits and underscores.
                           return std::string(info.param.label);
                         });

// The copies above are written by the test's own writer; unbroken, they pass,
// so every failure above comes from its corruption.
TEST(AssetChecker, UnbrokenCopiesPass) {
  const std::string dir = scratchDir("unbroken");
  for (const std::string& name : assetcheck::pictureNames())
    for (int scale : {1, 2}) {
      const std::string file = name + (scale == 2 ? "@2x" : "") + ".gif";
      writeVariant(dir + "/" + file, load(file), WriteOptions{});
      const assetcheck::Result result = assetcheck::checkPicture(dir + "/" + file, name, scale);
      EXPECT_TRUE(result.ok()) << file << ":\n" << joined(result);
    }
}

// Keeps the first half of a real picture, so the file starts like a GIF and ends early. No message
// is asked for, only a failure.
TEST(AssetChecker, TruncatedFileFails) {
  const std::string dir = scratchDir("truncated");
  std::ifstream in(kAssets + "/key_5.gif", std::ios::binary);
  // The extra parentheses around the first iterator make this a variable. Without them the line
  // would declare a function.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
  // and the file closed before the checker opens it.
  std::ofstream(dir + "/key_5.gif", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  EXPECT_FALSE(assetcheck::checkPicture(dir + "/key_5.gif", "key_5", 1).ok());
}

// The checker must return a failing result for a picture that is not there, not just leave it out
// of the list.
TEST(AssetChecker, MissingPictureFails) {
  const std::string dir = scratchDir("missing");
  for (const auto& entry : fs::directory_iterator(kAssets)) fs::copy(entry.path(), dir);
  fs::remove(dir + "/key_4@2x.gif");
  // Counting guards both ways: 0 would mean the gap went unnoticed, and more than 1 that intact
  // pictures were blamed as well.
  int failed = 0;
  for (const assetcheck::Result& r : assetcheck::checkDirectory(dir)) {
    if (!r.ok()) {
      ++failed;
      EXPECT_EQ(r.file, "key_4@2x.gif");
    }
  }
  EXPECT_EQ(failed, 1);
}

// The status is what pclose returns, a wait status rather than the bare exit code, so the tests
// compare it only with 0. It stays -1 if the program could not be started.
struct RunResult {
  int status;
  std::string output;
};

RunResult runChecker(const std::string& dir) {
  // The single quotes keep a path with spaces in one piece, and 2>&1 adds the error stream to the
  // captured output.
  const std::string command = std::string("'") + KRAMELIT_ASSETCHECK + "' '" + dir + "' 2>&1";
  RunResult run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  // Must come after the output is read to its end: closing the pipe early could stop the program
  // while it is still writing, and the status would then reflect that.
  run.status = pclose(pipe);
  return run;
}

// The program itself, on a copy of the committed assets: it passes them, and
// once one picture's transparent colour is broken it names that picture and
// exits with failure.
TEST(AssetCheckerProgram, FailsOnceATransparentColourIsBroken) {
  const std::string dir = scratchDir("program");
  for (const auto& entry : fs::directory_iterator(kAssets)) fs::copy(entry.path(), dir);

  // The run before the change proves that the copied folder passes, so the failure of the second
  // run can be put down to the one replaced file.
  const RunResult intact = runChecker(dir);
  EXPECT_EQ(intact.status, 0) << intact.output;
  EXPECT_NE(intact.output.find("ok    key_5.gif"), std::string::npos) << intact.output;

  IndexedPicture key5 = load("key_5.gif");
  // Makes the transparent entry white while its index stays flagged as transparent, so only the
  // stored colour is wrong.
  key5.palette[key5.transparentIndex] = qRgb(255, 255, 255);
  writeVariant(dir + "/key_5.gif", key5, WriteOptions{});
  const RunResult broken = runChecker(dir);
  EXPECT_NE(broken.status, 0) << broken.output;
  EXPECT_NE(broken.output.find("FAIL  key_5.gif"), std::string::npos) << broken.output;
  // One broken picture must not stop the run or taint the others, so an untouched one still has to
  // be listed as ok.
  EXPECT_NE(broken.output.find("ok    key_6.gif"), std::string::npos) << broken.output;
}

// ---- the icon -------------------------------------------------------------

std::vector<unsigned char> readBytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, not an error, which is why the icon tests
  // assert the size before they index into the bytes.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The callback gets the icon and both PNGs because the checker also compares them with each other.
// A case changes one of the three and leaves the others as the reference.
struct IconCorruption {
  const char* label;
  // The icon's bytes, its PNG and its double-size PNG.
  std::function<void(std::vector<unsigned char>&, QImage&, QImage&)> breakIt;
  const char* expected;
};

void PrintTo(const IconCorruption& c, std::ostream* os) { *os << c.label; }

// Offsets in our one-image icon: the directory (6 + 16 bytes), the bitmap
// header (40), the palette (64), the colour rows (512), the mask rows (128).
constexpr size_t kHeader = 22, kPalette = kHeader + 40, kColours = kPalette + 64,
                 kMask = kColours + 512;

// In the icon format, byte 4 is the low byte of the image count, and byte 14 of the bitmap header
// is the low byte of the bits per pixel. Palette entries take four bytes with blue first, so entry
// 11's blue is at 62 + 44 = 106.
const IconCorruption kIconCorruptions[] = {
    {"two_images", [](auto& b, QImage&, QImage&) { b[4] = 2; }, "holds 2 images"},
    {"eight_bits", [](auto& b, QImage&, QImage&) { b[kHeader + 14] = 8; }, "not 4 bits per pixel"},
    {"palette_entry_changed", [](auto& b, QImage&, QImage&) { b[kPalette + 4 * 11] = 0x40; },
     "palette entry 11"},
    {"mask_empty",
     [](auto& b, QImage&, QImage&) { std::fill(b.begin() + kMask, b.begin() + kMask + 128, 0); },
     "mask is empty or full"},
    {"no_yellow",
     [](auto& b, QImage&, QImage&) {
       for (size_t i = kColours; i < kMask; ++i) {
         // Each byte holds two pixels, the left one in the high half, so both halves are tested
         // separately. Index 11 becomes 3: 0xb7 turns into 0x37, and 0xbb first into 0x3b and
         // then, on the next line, into 0x33.
         if ((b[i] >> 4) == 11) b[i] = static_cast<unsigned char>((b[i] & 0x0f) | (3 << 4));
         if ((b[i] & 0x0f) == 11) b[i] = static_cast<unsigned char>((b[i] & 0xf0) | 3);
       }
     },
     "too little yellow"},
    {"png_differs", [](auto&, QImage& png, QImage&) { png.setPixel(16, 3, qRgba(1, 2, 3, 255)); },
     "differs from the icon"},
    {"double_size_smoothed",
     [](auto&, QImage&, QImage& twice) {
       // Scaled with filtering, its edges get colours of their own.
       twice = twice.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
     },
     "app_icon@2x.png has"},
};

class BrokenIcon : public testing::TestWithParam<IconCorruption> {};

TEST_P(BrokenIcon, IsCaught) {
  const IconCorruption& c = GetParam();
  std::vector<unsigned char> ico = readBytes(kAssets + "/app_icon.ico");
  // The offsets hold only for a file of exactly 638 + 128 = 766 bytes. Any other size ends the
  // test here, before a callback could write outside the buffer or into the wrong field.
  ASSERT_EQ(ico.size(), kMask + 128);
  QImage png(QString::fromStdString(kAssets + "/app_icon.png"));
  // On an image with a colour table, setPixel takes an index instead of a colour. Converting first
  // lets the callbacks pass colours whatever format the PNG was stored in.
  png = png.convertToFormat(QImage::Format_ARGB32);
  QImage twice(QString::fromStdString(kAssets + "/app_icon@2x.png"));
  twice = twice.convertToFormat(QImage::Format_ARGB32);
  c.breakIt(ico, png, twice);
  const std::string dir = scratchDir(std::string("icon_") + c.label);
  // All three files are written, changed or not, so that none of the reported problems is merely a
  // missing file.
  writeBytes(dir + "/app_icon.ico", ico);
  ASSERT_TRUE(png.save(QString::fromStdString(dir + "/app_icon.png"), "PNG"));
  ASSERT_TRUE(twice.save(QString::fromStdString(dir + "/app_icon@2x.png"), "PNG"));
  const assetcheck::Result result = assetcheck::checkIcon(dir);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(joined(result).find(c.expected), std::string::npos) << "problems reported:\n"
                                                                << joined(result);
}

INSTANTIATE_TEST_SUITE_P(AssetChecker, BrokenIcon, testing::ValuesIn(kIconCorruptions),
                         [](const testing::TestParamInfo<IconCorruption>& info) {
                           return std::string(info.param.label);
                         });

// The counterpart of the broken icon cases: the committed files give no problem, so the checker
// does not simply reject every icon.
TEST(AssetChecker, CommittedIconPasses) {
  const assetcheck::Result result = assetcheck::checkIcon(kAssets);
  EXPECT_TRUE(result.ok()) << joined(result);
}

// ---- the Windows program's icon --------------------------------------------

// Where the image of the directory's entry `index` starts in the file.
size_t imageOffset(const std::vector<unsigned char>& b, int index) {
  // Skips the 6-byte directory header and the 16-byte entries before this one; the offset field
  // starts 12 bytes into the entry. For index 1 that is 6 + 16 + 12 = 34.
  const size_t e = 6 + 16 * static_cast<size_t>(index) + 12;
  // The four bytes are little-endian: 86 00 00 00 in hex gives 134. The top byte is widened before
  // the shift, because a value of 128 or more shifted by 24 does not fit an int.
  return b[e] | b[e + 1] << 8 | b[e + 2] << 16 | static_cast<size_t>(b[e + 3]) << 24;
}

// Entries in the committed icon: 16, 20, 24, 32, 40, 48, 64, 256 pixels.
constexpr int k20 = 1, k48 = 5;

// The callback gets the whole file, so it can edit single bytes or, as in the first case, replace
// the contents entirely.
struct WindowsIconCorruption {
  const char* label;
  std::function<void(std::vector<unsigned char>&)> breakIt;
  const char* expected;
};

void PrintTo(const WindowsIconCorruption& c, std::ostream* os) { *os << c.label; }

// Lowering the count in byte 4 to 7 hides the last entry, the 256-pixel one, while its bytes
// remain in the file. The bits per pixel are at byte 6 of an entry, so for the 48-pixel image at 6
// + 80 + 6 = 92.
const WindowsIconCorruption kWindowsIconCorruptions[] = {
    // The sixteen-colour 32-pixel icon in its place.
    {"one_32_pixel_image",
     [](auto& b) { b = readBytes(kAssets + "/app_icon.ico"); },
     "holds the sizes 32, not"},
    {"a_size_fewer", [](auto& b) { b[4] = 7; }, "holds the sizes 16 20 24 32 40 48 64, not"},
    {"eight_bits_in_the_entry", [](auto& b) { b[6 + 16 * k48 + 6] = 8; },
     "48 px: not 32 bits per pixel"},
    {"mask_bit_flipped",
     [](auto& b) {
       // The first mask byte of the 20-pixel image: its bottom row's left
       // corner, see-through.
       const size_t mask = imageOffset(b, k20) + 40 + 4 * 20 * 20;
       // The mask follows the 40-byte header and the 1600 bytes of colour. The high bit is the
       // leftmost pixel, and flipping it makes exactly one pixel disagree with the alpha, whatever
       // it was before.
       b[mask] ^= 0x80;
     },
     "20 px: the mask differs from the alpha in 1 pixels"},
    {"pixel_changed",
     [](auto& b) {
       // A pixel of the 48-pixel image's middle row made opaque red.
       const size_t p = imageOffset(b, k48) + 40 + 4 * (24 * 48 + 20);
       // The bytes of a pixel are in the order blue, green, red, alpha. Rows are stored from the
       // bottom up, so row 24 in the file is row 23 from the top.
       b[p] = 0, b[p + 1] = 0, b[p + 2] = 255, b[p + 3] = 255;
     },
     "48 px: differs from app_icon_48.png"},
    {"another_drawing_at_20",
     [](auto& b) {
       // The 20-pixel image turned upside down: opaque and clear pixels as
       // many as before, the mask kept true, the drawing not the icon's.
       const size_t colours = imageOffset(b, k20) + 40, row = 4 * 20;
       // Ten swaps turn all twenty rows, as row y changes places with row 19 - y; running to 20
       // would swap everything back.
       for (size_t y = 0; y < 10; ++y)
         std::swap_ranges(b.begin() + colours + y * row, b.begin() + colours + (y + 1) * row,
                          b.begin() + colours + (19 - y) * row);
       // A mask row has 20 bits padded to 4 bytes. It has to be turned along with the colours, or
       // the mask would disagree with the alpha and the case would break two things.
       const size_t mask = colours + 4 * 20 * 20;
       for (size_t y = 0; y < 10; ++y)
         std::swap_ranges(b.begin() + mask + y * 4, b.begin() + mask + (y + 1) * 4,
                          b.begin() + mask + (19 - y) * 4);
     },
     "20 px: does not look like app_icon_256.png scaled down"},
};

class BrokenWindowsIcon : public testing::TestWithParam<WindowsIconCorruption> {};

TEST_P(BrokenWindowsIcon, IsCaught) {
  const WindowsIconCorruption& c = GetParam();
  std::vector<unsigned char> ico = readBytes(kAssets + "/app_icon_windows.ico");
  // The directory with its eight entries takes 134 bytes. Requiring more keeps the callbacks'
  // edits to the entries, and the reads in imageOffset, inside the buffer.
  ASSERT_GT(ico.size(), 6u + 16 * 8);
  c.breakIt(ico);
  const std::string dir = scratchDir(std::string("windows_icon_") + c.label);
  writeBytes(dir + "/app_icon_windows.ico", ico);
  // The PNGs are copied unchanged to serve as the reference. There is none for 20 pixels, which is
  // why that size is judged against the 256-pixel picture scaled down.
  for (int size : {16, 24, 32, 48, 64, 256}) {
    const std::string png = "/app_icon_" + std::to_string(size) + ".png";
    fs::copy_file(kAssets + png, dir + png);
  }
  const assetcheck::Result result = assetcheck::checkWindowsIcon(dir);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(joined(result).find(c.expected), std::string::npos) << "problems reported:\n"
                                                                << joined(result);
}

INSTANTIATE_TEST_SUITE_P(AssetChecker, BrokenWindowsIcon,
                         testing::ValuesIn(kWindowsIconCorruptions),
                         [](const testing::TestParamInfo<WindowsIconCorruption>& info) {
                           return std::string(info.param.label);
                         });

// Shows that the committed Windows icon passes as it stands, so the failures above are due to the
// bytes the cases change.
TEST(AssetChecker, CommittedWindowsIconPasses) {
  const assetcheck::Result result = assetcheck::checkWindowsIcon(kAssets);
  EXPECT_TRUE(result.ok()) << joined(result);
}

}  // namespace
