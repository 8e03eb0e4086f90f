// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gif_io.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Whether the committed assets are what the artwork tool draws today.
//
// Drawn with the quantiser that made the committed pictures, a fresh drawing
// must match them byte for byte. Another quantiser (another release of
// libimagequant) may choose other colour tables for the same drawing, so then
// the comparison is in two parts, both of which must hold for each GIF:
//  - the drawing: its digest in the fresh record (drawn_record.h) is the one
//    in the committed record, which no quantiser changes;
//  - the picture: decoded, the same size and colour-table size, exactly the
//    same transparent pixels, and every other pixel's colour within
//    kColourBound of the committed one in each channel.
// Files that no quantiser touches (the icons) are compared by bytes either
// way.
namespace assetcompare {

// Between the pictures drawn with libimagequant 2.17.0 and the same drawings
// with 2.18.0, the largest difference of one colour channel at one pixel was
// 76 (key_internet.gif, whose sixteen colours leave the globe's shading
// coarse; the 32- and 256-colour pictures differ by 42 at most). The bound
// leaves room for a quantiser that strays a little further. A changed
// drawing that it lets through still fails on its digest.
inline constexpr int kColourBound = 96;

struct PictureDifference {
  // Empty when the sizes, colour tables and transparent pixels agree;
  // otherwise what differs, and the colours were not compared.
  std::string problem;
  int largest = 0;     // the largest channel difference over the opaque pixels
  int x = -1, y = -1;  // where it is; -1 when every colour agrees
};

PictureDifference compareDecoded(const artwork::GifFileFacts& fresh,
                                 const artwork::GifFileFacts& committed);

// A folder's drawn.txt: the quantiser and each GIF's drawing digest.
struct DrawnRecord {
  std::string quantiser;
  std::map<std::string, std::string> digests;
};

// Nothing when the file is missing or not of that form.
std::optional<DrawnRecord> readDrawnRecord(const std::string& dir, std::string* error);

enum class Mode { Bytes, Decoded };

struct Outcome {
  Mode mode = Mode::Bytes;
  std::string why;                 // the sentence that says why this mode
  std::vector<std::string> lines;  // one per file compared
  std::vector<std::string> stale;  // files that differ, or could not be read
  std::string error;               // set when nothing could be compared
  int largest = 0;                 // Decoded: over every GIF
  int compared = 0;                // how many files were compared

  bool ok() const { return error.empty() && stale.empty() && compared > 0; }
};

// Compares `files` (names within both folders) of a fresh drawing in
// `freshDir` with the committed ones in `committedDir`: by bytes when both
// records name the same quantiser and `forceDecoded` is false, otherwise as
// above. The record itself is compared too: by bytes, or its digests.
Outcome compareFolders(const std::string& freshDir, const std::string& committedDir,
                       const std::vector<std::string>& files, bool forceDecoded);

}  // namespace assetcompare
