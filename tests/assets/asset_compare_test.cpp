// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The comparison of a fresh drawing with the committed assets. Each case
// builds a committed folder and a fresh one from real committed pictures,
// changes one thing in the fresh one, and expects the comparison's mode and
// the files it names. A picture re-encoded with its colour table shuffled
// stands in for another quantiser: the same picture in other bytes.

#include "asset_compare.h"
#include "drawn_record.h"
#include "gif_io.h"
#include "tests/support/gif_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using artwork::GifFileFacts;
using artwork::IndexedPicture;
using assetcompare::Mode;

namespace {

const std::string kAssets = KRAMELIT_ASSET_DIR;
const std::vector<std::string> kFiles = {"key_5.gif", "key_5@2x.gif", "app_icon.png"};
const std::string kOldQuantiser = "libimagequant 2.17.0 (liq_version 21600)";
const std::string kNewQuantiser = "libimagequant 2.18.0 (liq_version 21800)";

std::string scratchDir(const std::string& name) {
  const fs::path dir = fs::path(KRAMELIT_SCRATCH_DIR) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

GifFileFacts readCommitted(const std::string& file) {
  GifFileFacts facts;
  std::string error;
  EXPECT_TRUE(artwork::readGif(kAssets + "/" + file, &facts, &error)) << file << ": " << error;
  return facts;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

// Through the tests' own GIF writer, so that the drawing tool's writer
// cannot make both sides of a comparison wrong alike.
void writePicture(const std::string& path, const IndexedPicture& p) {
  GifRecipe recipe;
  recipe.width = p.width;
  recipe.height = p.height;
  recipe.palette = p.palette;
  recipe.pixels = p.pixels;
  recipe.transparentIndex = p.transparentIndex;
  const QByteArray bytes = WriteGif(recipe);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.constData(), bytes.size());
  ASSERT_TRUE(out.good()) << path;
}

// The same picture with its colour table reversed: other bytes, the same
// colour at every pixel, as another quantiser's choice of order would give.
IndexedPicture reordered(IndexedPicture p) {
  const int last = static_cast<int>(p.palette.size()) - 1;
  std::reverse(p.palette.begin(), p.palette.end());
  for (auto& index : p.pixels) index = static_cast<std::uint8_t>(last - index);
  p.transparentIndex = last - p.transparentIndex;
  return p;
}

std::uint8_t& pixel(IndexedPicture& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>(y) * p.width + x];
}

// Moves the box [left, right] x [top, bottom] one pixel to the right, as a
// glyph drawn one pixel off would be.
void shiftRight(IndexedPicture& p, int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y)
    for (int x = right; x > left; --x) pixel(p, x, y) = pixel(p, x - 1, y);
}

// Moves the colour of the entry that the pixel (x, y) shows `by` away in red,
// so every pixel of that entry changes by `by`; returns the first of them.
std::pair<int, int> recolourEntryAt(IndexedPicture& p, int x, int y, int by) {
  const int index = p.at(x, y);
  const QRgb c = p.palette[index];
  const int red = qRed(c) + by <= 255 ? qRed(c) + by : qRed(c) - by;
  EXPECT_GE(red, 0) << "no red " << by << " away from " << qRed(c);
  p.palette[index] = qRgb(red, qGreen(c), qBlue(c));
  const auto first = std::find(p.pixels.begin(), p.pixels.end(), index) - p.pixels.begin();
  return {static_cast<int>(first % p.width), static_cast<int>(first / p.width)};
}

// The two folders of one case: the committed pictures and records, and a
// fresh drawing that the case then changes.
struct Folders {
  std::string committed, fresh;
};

std::string record(const std::string& quantiser, const std::string& digestOfKey5) {
  return "quantiser " + quantiser + "\nkey_5.gif " + digestOfKey5 + "\nkey_5@2x.gif 2222\n";
}

Folders makeFolders(const std::string& name) {
  Folders f{scratchDir(name + "/committed"), scratchDir(name + "/fresh")};
  for (const std::string& file : kFiles) {
    fs::copy_file(kAssets + "/" + file, f.committed + "/" + file);
    fs::copy_file(kAssets + "/" + file, f.fresh + "/" + file);
  }
  writeText(f.committed + "/" + artwork::kDrawnRecord, record(kOldQuantiser, "1111"));
  writeText(f.fresh + "/" + artwork::kDrawnRecord, record(kOldQuantiser, "1111"));
  return f;
}

// The box of key_5.gif's glyph, from the checker's description of the key.
constexpr int kGlyphLeft = 18, kGlyphTop = 14, kGlyphRight = 31, kGlyphBottom = 35;

void moveGlyph(IndexedPicture& p) { shiftRight(p, kGlyphLeft, kGlyphTop, kGlyphRight, kGlyphBottom); }

struct Case {
  const char* label;
  std::function<void(const Folders&)> change;  // to the fresh folder
  bool forceDecoded;
  Mode mode;
  std::vector<std::string> stale;  // empty: every file agrees
  const char* said = "";           // part of a line the comparison must print
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

void newQuantiser(const Folders& f) {
  writeText(f.fresh + "/" + artwork::kDrawnRecord, record(kNewQuantiser, "1111"));
}

void rewrite(const Folders& f, const std::string& file,
             const std::function<void(IndexedPicture&)>& change) {
  IndexedPicture p = readCommitted(file).picture;
  change(p);
  writePicture(f.fresh + "/" + file, p);
}

const Case kCases[] = {
    {"same_quantiser_same_files", [](const Folders&) {}, false, Mode::Bytes, {}, "same bytes"},
    {"same_quantiser_other_table_order",
     [](const Folders& f) { rewrite(f, "key_5.gif", [](IndexedPicture& p) { p = reordered(p); }); },
     false, Mode::Bytes, {"key_5.gif"}, "key_5.gif: bytes differ"},
    {"asked_for_decoded_other_table_order",
     [](const Folders& f) { rewrite(f, "key_5.gif", [](IndexedPicture& p) { p = reordered(p); }); },
     true, Mode::Decoded, {}, "key_5.gif: same drawing; largest colour difference 0"},
    {"other_quantiser_other_table_order",
     [](const Folders& f) {
       newQuantiser(f);
       rewrite(f, "key_5.gif", [](IndexedPicture& p) { p = reordered(p); });
       rewrite(f, "key_5@2x.gif", [](IndexedPicture& p) { p = reordered(p); });
     },
     false, Mode::Decoded, {}, "this build's with libimagequant 2.18.0"},
    {"other_quantiser_colour_at_the_bound",
     [](const Folders& f) {
       newQuantiser(f);
       rewrite(f, "key_5.gif",
               [](IndexedPicture& p) { recolourEntryAt(p, 25, 24, assetcompare::kColourBound); });
     },
     false, Mode::Decoded, {}, "key_5.gif: same drawing; largest colour difference 96 at"},
    {"other_quantiser_colour_beyond_the_bound",
     [](const Folders& f) {
       newQuantiser(f);
       rewrite(f, "key_5.gif",
               [](IndexedPicture& p) { recolourEntryAt(p, 25, 24, assetcompare::kColourBound + 1); });
     },
     false, Mode::Decoded, {"key_5.gif"}, "largest colour difference 97 at"},
    {"other_quantiser_glyph_moved",
     [](const Folders& f) {
       newQuantiser(f);
       rewrite(f, "key_5.gif", moveGlyph);
     },
     false, Mode::Decoded, {"key_5.gif"}, ", beyond 96"},
    {"asked_for_decoded_glyph_moved",
     [](const Folders& f) {
       rewrite(f, "key_5.gif", moveGlyph);
     },
     true, Mode::Decoded, {"key_5.gif"}, ", beyond 96"},
    {"other_quantiser_pixel_made_transparent",
     [](const Folders& f) {
       newQuantiser(f);
       rewrite(f, "key_5@2x.gif", [](IndexedPicture& p) {
         p = reordered(p);
         pixel(p, 50, 48) = static_cast<std::uint8_t>(p.transparentIndex);
       });
     },
     false, Mode::Decoded, {"key_5@2x.gif"}, "1 pixel(s) transparent in one and not the other, "
                                             "the first at (50,48)"},
    {"other_quantiser_other_size",
     [](const Folders& f) {
       newQuantiser(f);
       fs::copy_file(kAssets + "/key_check.gif", f.fresh + "/key_5.gif",
                     fs::copy_options::overwrite_existing);
     },
     false, Mode::Decoded, {"key_5.gif"}, "size 120x49, committed 50x49"},
    {"other_quantiser_other_table_size",
     [](const Folders& f) {
       newQuantiser(f);
       rewrite(f, "key_5.gif", [](IndexedPicture& p) { p.palette.resize(64, qRgb(1, 2, 3)); });
     },
     false, Mode::Decoded, {"key_5.gif"}, "colour table of 64 entries, committed 32"},
    {"other_quantiser_drawing_changed",
     [](const Folders& f) {
       writeText(f.fresh + "/" + artwork::kDrawnRecord, record(kNewQuantiser, "1112"));
     },
     false, Mode::Decoded, {"key_5.gif"}, "key_5.gif: the drawing differs"},
    {"same_quantiser_drawing_changed",
     [](const Folders& f) {
       writeText(f.fresh + "/" + artwork::kDrawnRecord, record(kOldQuantiser, "1112"));
     },
     false, Mode::Bytes, {"drawn.txt"}, "drawn.txt: bytes differ"},
    {"other_quantiser_icon_changed",
     [](const Folders& f) {
       newQuantiser(f);
       std::fstream png(f.fresh + "/app_icon.png", std::ios::in | std::ios::out | std::ios::binary);
       png.seekg(40);
       const char byte = static_cast<char>(png.get());
       png.seekp(40);
       png.put(static_cast<char>(~byte));
     },
     false, Mode::Decoded, {"app_icon.png"}, "app_icon.png: bytes differ"},
    {"other_quantiser_picture_missing",
     [](const Folders& f) {
       newQuantiser(f);
       fs::remove(f.fresh + "/key_5@2x.gif");
     },
     false, Mode::Decoded, {"key_5@2x.gif"}, "key_5@2x.gif: same drawing; cannot read"},
};

class Comparison : public testing::TestWithParam<Case> {};

TEST_P(Comparison, SaysWhatDiffers) {
  const Case& c = GetParam();
  const Folders folders = makeFolders(c.label);
  c.change(folders);
  const assetcompare::Outcome outcome =
      assetcompare::compareFolders(folders.fresh, folders.committed, kFiles, c.forceDecoded);
  ASSERT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.mode, c.mode) << outcome.why;
  EXPECT_EQ(outcome.stale, c.stale);
  EXPECT_EQ(outcome.ok(), c.stale.empty());
  std::string lines = outcome.why + "\n";
  for (const std::string& line : outcome.lines) lines += line + "\n";
  EXPECT_NE(lines.find(c.said), std::string::npos) << lines;
  // Every file is compared, and the record too when bytes are.
  EXPECT_EQ(outcome.compared, static_cast<int>(kFiles.size()) + (c.mode == Mode::Bytes ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(AssetCompare, Comparison, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.label; });

// Without a record on either side, or an empty list, nothing is compared,
// and that is a failure, not a pass.
TEST(AssetCompare, NothingComparedFails) {
  struct Broken {
    const char* label;
    std::function<void(const Folders&)> change;
    std::vector<std::string> files;
    const char* error;
  };
  const Broken cases[] = {
      {"no_committed_record",
       [](const Folders& f) { fs::remove(f.committed + "/" + artwork::kDrawnRecord); }, kFiles,
       "cannot read"},
      {"no_fresh_record", [](const Folders& f) { fs::remove(f.fresh + "/" + artwork::kDrawnRecord); },
       kFiles, "cannot read"},
      {"record_without_quantiser",
       [](const Folders& f) {
         writeText(f.committed + "/" + artwork::kDrawnRecord, "key_5.gif 1111\n");
       },
       kFiles, "does not begin with the quantiser's name"},
      {"record_with_a_bare_name",
       [](const Folders& f) {
         writeText(f.fresh + "/" + artwork::kDrawnRecord, "quantiser x\nkey_5.gif\n");
       },
       kFiles, "not a picture and its digest: \"key_5.gif\""},
      {"no_files", [](const Folders&) {}, {}, "no files to compare"},
  };
  for (const Broken& c : cases) {
    const Folders folders = makeFolders(std::string("broken_") + c.label);
    c.change(folders);
    const assetcompare::Outcome outcome =
        assetcompare::compareFolders(folders.fresh, folders.committed, c.files, true);
    EXPECT_FALSE(outcome.ok()) << c.label;
    EXPECT_NE(outcome.error.find(c.error), std::string::npos) << c.label << ": " << outcome.error;
  }
}

// The colour difference is measured where the pixels are, whatever the
// entries' order: a reordered copy differs by nothing, and an entry moved
// off by some amount differs by exactly that amount, at its first pixel.
TEST(AssetCompare, DecodedDifferenceIsThePixels) {
  const GifFileFacts committed = readCommitted("key_5@2x.gif");
  GifFileFacts other = committed;
  other.picture = reordered(committed.picture);
  EXPECT_EQ(assetcompare::compareDecoded(other, committed).largest, 0);
  for (const int by : {1, 40, 97}) {
    other.picture = reordered(committed.picture);
    const auto [x, y] = recolourEntryAt(other.picture, 60, 30, by);
    const assetcompare::PictureDifference d = assetcompare::compareDecoded(other, committed);
    EXPECT_EQ(d.problem, "");
    EXPECT_EQ(d.largest, by);
    EXPECT_EQ(d.x, x);
    EXPECT_EQ(d.y, y);
  }
}

}  // namespace
