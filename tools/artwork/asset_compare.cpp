// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "asset_compare.h"

#include "drawn_record.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace assetcompare {
namespace {

// Compares freshly drawn artwork in one folder with the committed copies in another and lists the
// files that have gone stale. Each folder's record is read first, because the quantiser names in
// the two records decide how the files are compared. With equal names every file is compared by
// bytes; with different names, or on request, GIFs are judged by drawing digest and decoded
// pixels, and other files still by bytes. An unreadable record or an empty file list ends the run
// with an error, while trouble with a single file marks that file stale and the run goes on.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Case matters, and a bare ".gif" does not count. The length test also keeps the subtraction from
// wrapping on short names.
bool isGif(const std::string& file) {
  return file.size() > 4 && file.compare(file.size() - 4, 4, ".gif") == 0;
}

std::string at(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Takes the largest of the three channel gaps, not their sum, and ignores alpha: (10,20,30)
// against (12,15,30) gives 5.
int channelDifference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

// Stops at a size or table mismatch. A colour difference never sets `problem`; it is only
// measured, and the caller holds it against kColourBound.
PictureDifference compareDecoded(const artwork::GifFileFacts& fresh,
                                 const artwork::GifFileFacts& committed) {
  PictureDifference result;
  const artwork::IndexedPicture &a = fresh.picture, &b = committed.picture;
  // Sizes must agree before the pixel loop, which uses one picture's width and height to index
  // both.
  if (a.width != b.width || a.height != b.height) {
    result.problem = "size " + std::to_string(a.width) + "x" + std::to_string(a.height) +
                     ", committed " + std::to_string(b.width) + "x" + std::to_string(b.height);
    return result;
  }
  if (fresh.globalTableSize != committed.globalTableSize) {
    result.problem = "colour table of " + std::to_string(fresh.globalTableSize) +
                     " entries, committed " + std::to_string(committed.globalTableSize);
    return result;
  }
  int maskDiffers = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const bool clearA = a.transparentAt(x, y), clearB = b.transparentAt(x, y);
      if (clearA != clearB) {
        // Only the first mismatch in row order is kept for the message; later ones just raise the
        // count.
        if (maskDiffers++ == 0) firstX = x, firstY = y;
        continue;
      }
      // Both pixels are transparent here, so their stored colours do not matter.
      if (clearA) continue;
      const int d = channelDifference(a.colourAt(x, y), b.colourAt(x, y));
      // The strict comparison keeps the first pixel that reaches the largest difference.
      if (d > result.largest) result.largest = d, result.x = x, result.y = y;
    }
  if (maskDiffers)
    result.problem = std::to_string(maskDiffers) +
                     " pixel(s) transparent in one and not the other, the first at " +
                     at(firstX, firstY);
  return result;
}

// Expects a "quantiser " line with a name, then one "file digest" line per picture. `error` is
// written only on failure.
std::optional<DrawnRecord> readDrawnRecord(const std::string& dir, std::string* error) {
  const std::string path = dir + "/" + artwork::kDrawnRecord;
  const std::optional<std::string> text = readFile(path);
  if (!text) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  DrawnRecord record;
  std::istringstream lines(*text);
  std::string line;
  const std::string prefix = "quantiser ";
  if (!std::getline(lines, line) || line.compare(0, prefix.size(), prefix) != 0 ||
      line.size() == prefix.size()) {
    *error = path + " does not begin with the quantiser's name";
    return std::nullopt;
  }
  record.quantiser = line.substr(prefix.size());
  while (std::getline(lines, line)) {
    // Splits at the first space, so a file name cannot contain one. Blank lines, a missing half
    // and a repeated file name all reject the whole record.
    const std::size_t space = line.find(' ');
    if (space == 0 || space == std::string::npos || space + 1 == line.size() ||
        !record.digests.emplace(line.substr(0, space), line.substr(space + 1)).second) {
      *error = path + ": not a picture and its digest: \"" + line + "\"";
      return std::nullopt;
    }
  }
  return record;
}

Outcome compareFolders(const std::string& freshDir, const std::string& committedDir,
                       const std::vector<std::string>& files, bool forceDecoded) {
  Outcome outcome;
  // On these early returns the stale list is empty too, so a caller must look at `error` before
  // taking that as a match.
  const std::optional<DrawnRecord> freshRecord = readDrawnRecord(freshDir, &outcome.error);
  if (!freshRecord) return outcome;
  const std::optional<DrawnRecord> committedRecord = readDrawnRecord(committedDir, &outcome.error);
  if (!committedRecord) return outcome;
  if (files.empty()) {
    outcome.error = "no files to compare";
    return outcome;
  }
  const std::string& committedQuantiser = committedRecord->quantiser;
  if (freshRecord->quantiser == committedQuantiser && !forceDecoded) {
    outcome.mode = Mode::Bytes;
    outcome.why = "comparing bytes: the committed pictures and this build's are both drawn with " +
                  committedQuantiser;
  } else {
    outcome.mode = Mode::Decoded;
    outcome.why =
        "comparing drawings and decoded pictures (the same drawing digest; the same "
        "size and transparent pixels, colours within " +
        std::to_string(kColourBound) + " per channel; other files by bytes): ";
    outcome.why += freshRecord->quantiser == committedQuantiser
                       ? "asked for, both drawn with " + committedQuantiser
                       : "the committed pictures are drawn with " + committedQuantiser +
                             ", this build's with " + freshRecord->quantiser;
  }

  std::vector<std::string> all = files;
  // The record is itself compared in byte mode. In decoded mode it is left out, since its first
  // line may name a different quantiser.
  if (outcome.mode == Mode::Bytes) all.push_back(artwork::kDrawnRecord);
  for (const std::string& file : all) {
    ++outcome.compared;
    const std::string freshPath = freshDir + "/" + file, committedPath = committedDir + "/" + file;
    if (outcome.mode == Mode::Decoded && isGif(file)) {
      const auto freshDigest = freshRecord->digests.find(file);
      const auto committedDigest = committedRecord->digests.find(file);
      std::string line = file + ": ";
      bool stale = false;
      // A changed digest makes the file stale even if the pixels are within the bound. The decoded
      // check still runs, so the report line shows both findings.
      if (freshDigest == freshRecord->digests.end() ||
          committedDigest == committedRecord->digests.end()) {
        line += std::string("no digest in the ") +
                (freshDigest == freshRecord->digests.end() ? "fresh" : "committed") + " record";
        stale = true;
      } else if (freshDigest->second != committedDigest->second) {
        line += "the drawing differs";
        stale = true;
      } else {
        line += "same drawing";
      }
      artwork::GifFileFacts fresh, committed;
      std::string error;
      // If the fresh file fails, the committed one is not read, so `error` describes the first
      // failure.
      if (!artwork::readGif(freshPath, &fresh, &error) ||
          !artwork::readGif(committedPath, &committed, &error)) {
        line += "; cannot read: " + error;
        stale = true;
      } else if (const PictureDifference d = compareDecoded(fresh, committed); !d.problem.empty()) {
        line += "; " + d.problem;
        stale = true;
      } else {
        outcome.largest = std::max(outcome.largest, d.largest);
        line += "; largest colour difference " + std::to_string(d.largest);
        if (d.largest > 0) line += " at " + at(d.x, d.y);
        // A difference equal to the bound still passes.
        if (d.largest > kColourBound) {
          line += ", beyond " + std::to_string(kColourBound);
          stale = true;
        }
      }
      outcome.lines.push_back(line);
      // Listed once, however many of the checks failed.
      if (stale) outcome.stale.push_back(file);
      continue;
    }
    const std::optional<std::string> fresh = readFile(freshPath),
                                     committed = readFile(committedPath);
    // When neither copy can be read, the message names the fresh folder.
    if (!fresh || !committed) {
      outcome.lines.push_back(file + ": missing from " + (fresh ? committedDir : freshDir));
      outcome.stale.push_back(file);
    } else if (*fresh != *committed) {
      outcome.lines.push_back(file + ": bytes differ");
      outcome.stale.push_back(file);
    } else {
      outcome.lines.push_back(file + ": same bytes");
    }
  }
  return outcome;
}

}  // namespace assetcompare
