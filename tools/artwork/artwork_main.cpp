// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// kramelit-artwork <outdir>
//   draws the window's sixteen pictures (and their double-size twins) and
//   the program's icon (the .ico, the Windows program's .ico, the window's
//   PNGs, the icon theme's sizes and a scalable SVG) into <outdir>, and
//   says in <outdir>/drawn.txt which quantiser made the pictures' colour
//   tables and what each picture's drawing was (drawn_record.h).
// kramelit-artwork --contact-sheet <png> <assetdir>
// kramelit-artwork --preview <png> <assetdir>
//   lay the drawn pictures out for a person to look at.

#include "drawn_record.h"
#include "gif_io.h"
#include "icon.h"
#include "palette.h"
#include "pictures.h"
#include "sheet.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Returns 2 so that a wrong call can be told from a failed run, for which main returns 1.
int usage() {
  std::fprintf(stderr,
               "usage: kramelit-artwork <outdir>\n"
               "       kramelit-artwork --contact-sheet <png> <assetdir>\n"
               "       kramelit-artwork --preview <png> <assetdir>\n");
  return 2;
}

// Draws everything it can: apart from a directory that cannot be made, a failure is printed,
// clears ok and lets the next output go ahead, so one run reports as many faults as it meets.
bool drawAll(const std::string& dir) {
  if (!QDir().mkpath(QString::fromStdString(dir))) {
    std::fprintf(stderr, "kramelit-artwork: cannot make %s\n", dir.c_str());
    return false;
  }
  bool ok = true;
  std::string digests;
  for (const std::string& name : artwork::pictureNames()) {
    for (int scale : {1, 2}) {
      const std::string file = dir + "/" + artwork::pictureFileName(name, scale);
      const artwork::Drawing drawing = artwork::drawPicture(name, scale);
      artwork::IndexedPicture picture;
      std::string error;
      // The digest is taken from the drawing before quantize runs, so a picture that fails to
      // quantise or to be written still gets its line in the record.
      digests += artwork::pictureFileName(name, scale) + " " +
                 artwork::inputDigest(drawing.colour, drawing.inside, drawing.palette) + "\n";
      // The || chain skips writeGif when quantize fails, so no half-made picture is written and
      // error holds the message of the step that failed.
      if (!artwork::quantize(drawing.colour, drawing.inside, drawing.palette, &picture, &error) ||
          !artwork::writeGif(file, picture, &error)) {
        std::fprintf(stderr, "kramelit-artwork: %s: %s\n", file.c_str(), error.c_str());
        ok = false;
      }
    }
  }
  std::string error;
  if (!artwork::writeIco(dir + "/app_icon.ico", artwork::drawIcon(1), &error)) {
    std::fprintf(stderr, "kramelit-artwork: app_icon.ico: %s\n", error.c_str());
    ok = false;
  }
  if (!artwork::writeWindowsIco(dir + "/app_icon_windows.ico", &error)) {
    std::fprintf(stderr, "kramelit-artwork: app_icon_windows.ico: %s\n", error.c_str());
    ok = false;
  }
  for (int scale : {1, 2}) {
    const std::string file = dir + (scale == 2 ? "/app_icon@2x.png" : "/app_icon.png");
    if (!artwork::drawIcon(scale).save(QString::fromStdString(file), "PNG")) {
      std::fprintf(stderr, "kramelit-artwork: cannot write %s\n", file.c_str());
      ok = false;
    }
  }
  for (int size : artwork::themeIconSizes()) {
    const std::string file = dir + "/app_icon_" + std::to_string(size) + ".png";
    if (!artwork::drawThemeIcon(size).save(QString::fromStdString(file), "PNG")) {
      std::fprintf(stderr, "kramelit-artwork: cannot write %s\n", file.c_str());
      ok = false;
    }
  }
  QFile svg(QString::fromStdString(dir + "/app_icon.svg"));
  const std::string text = artwork::iconSvg();
  // A write counts as done only when the number of bytes taken equals the text's size; a short
  // write is reported like a failed open.
  if (!svg.open(QIODevice::WriteOnly) ||
      svg.write(text.data(), qint64(text.size())) != qint64(text.size())) {
    std::fprintf(stderr, "kramelit-artwork: cannot write %s/app_icon.svg\n", dir.c_str());
    ok = false;
  }
  QFile record(QString::fromStdString(dir + "/" + artwork::kDrawnRecord));
  // The quantiser's line comes first, then one line per picture file in drawing order, the natural
  // size before its double.
  const std::string lines = "quantiser " + artwork::quantiserName() + "\n" + digests;
  if (!record.open(QIODevice::WriteOnly) ||
      record.write(lines.data(), qint64(lines.size())) != qint64(lines.size())) {
    std::fprintf(stderr, "kramelit-artwork: cannot write %s/%s\n", dir.c_str(),
                 artwork::kDrawnRecord);
    ok = false;
  }
  return ok;
}

// The contact sheet is a single image. The preview is made twice, at scales 1 and 2, and the two
// are joined side by side before saving.
bool layOut(const char* option, const std::string& png, const std::string& assets) {
  QImage image;
  std::string error;
  const bool made = std::strcmp(option, "--contact-sheet") == 0
                        ? artwork::makeContactSheet(assets, &image, &error)
                        : artwork::makeWindowPreview(assets, 1, &image, &error);
  if (!made) {
    std::fprintf(stderr, "kramelit-artwork: %s\n", error.c_str());
    return false;
  }
  if (std::strcmp(option, "--preview") == 0) {
    QImage twice;
    if (!artwork::makeWindowPreview(assets, 2, &twice, &error)) {
      std::fprintf(stderr, "kramelit-artwork: %s\n", error.c_str());
      return false;
    }
    // The canvas takes its height from the double-size preview, so the first preview must be no
    // taller than that. The rows are copied as raw bytes, which needs both previews to have four
    // bytes per pixel, like Format_RGB32.
    QImage both(image.width() + twice.width(), twice.height(), QImage::Format_RGB32);
    // The smaller preview leaves a part below it that no row copy reaches; without the fill it
    // would hold uninitialised memory.
    both.fill(Qt::gray);
    for (int y = 0; y < image.height(); ++y)
      std::memcpy(both.scanLine(y), image.constScanLine(y),
                  static_cast<std::size_t>(image.bytesPerLine()));
    // The first preview's row length in bytes is the offset at which the second one's row begins.
    for (int y = 0; y < twice.height(); ++y)
      std::memcpy(both.scanLine(y) + image.bytesPerLine(), twice.constScanLine(y),
                  static_cast<std::size_t>(twice.bytesPerLine()));
    image = both;
  }
  if (!image.save(QString::fromStdString(png), "PNG")) {
    std::fprintf(stderr, "kramelit-artwork: cannot write %s\n", png.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A single argument that starts with a dash falls through to usage, so a mistyped option does
  // not become the name of a new directory.
  if (argc == 2 && argv[1][0] != '-') return drawAll(argv[1]) ? 0 : 1;
  if (argc == 4 &&
      (std::strcmp(argv[1], "--contact-sheet") == 0 || std::strcmp(argv[1], "--preview") == 0))
    return layOut(argv[1], argv[2], argv[3]) ? 0 : 1;
  return usage();
}
