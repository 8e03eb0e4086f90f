// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any bytes handed to TGIFImage::LoadFromData either give a picture that is
// what it claims or an EInvalidGraphic; nothing else may come out: no crash,
// no other exception, no read outside the data, no picture half replaced.
// Every picture that both TGIFImage and Qt's own GIF reader accept must
// show the same pixels in both, up to the one rule in which they differ on
// purpose (CompareWithQt).

#include "components/GIFImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The smallest GIF89a there is: 1 x 1, two colours, entry 0 (black)
// see-through, the one pixel of entry 0.
const unsigned char kOnePixel[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                   0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                   0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "gif_fuzzer: %s\n", what);
  std::abort();
}

// Drawing touches every pixel of the copies made for painting; at scale 2
// it decodes the double-size picture, which is read only when first drawn.
void DrawAtBothScales(const TGIFImage& picture) {
  for (const qreal scale : {1.0, 2.0}) {
    QImage canvas(picture.Image().size() * scale, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.Draw(painter, QPoint(0, 0), true);
    picture.Draw(painter, QPoint(0, 0), false);
  }
}

// The first frame as the bytes describe it, found with a walk of their own:
// the picture class keeps its frame to itself, and the differential check
// must not learn it from the decoder it checks.
struct Frame {
  QRect box;
  bool interlaced = false;
  int codeSize = 0;  // LZW minimum code size
  QByteArray data;   // the LZW stream, sub-blocks joined
};

std::optional<Frame> FirstFrame(const QByteArray& gif) {
  const auto byte = [&](qsizetype at) { return std::uint8_t(gif[at]); };
  const auto word = [&](qsizetype at) { return byte(at) | byte(at + 1) << 8; };
  const auto subBlocks = [&](qsizetype& at, QByteArray* into) {
    while (at < gif.size() && byte(at) != 0) {
      if (into) into->append(gif.mid(at + 1, byte(at)));
      at += 1 + byte(at);
    }
    ++at;
  };
  if (gif.size() < 13) return std::nullopt;
  qsizetype at = 13;
  if (byte(10) & 0x80) at += 3 * (qsizetype(2) << (byte(10) & 7));
  while (at < gif.size()) {
    if (byte(at) == 0x2C) {
      if (at + 10 >= gif.size()) return std::nullopt;
      Frame frame;
      frame.box = QRect(word(at + 1), word(at + 3), word(at + 5), word(at + 7));
      const std::uint8_t flags = byte(at + 9);
      frame.interlaced = flags & 0x40;
      at += 10;
      if (flags & 0x80) at += 3 * (qsizetype(2) << (flags & 7));
      if (at >= gif.size()) return std::nullopt;
      frame.codeSize = byte(at++);
      subBlocks(at, &frame.data);
      return frame;
    }
    if (byte(at) != 0x21 || at + 2 >= gif.size()) return std::nullopt;
    at += 2;  // the introducer and the label
    subBlocks(at, nullptr);
  }
  return std::nullopt;
}

// How many pixels, in the order the stream holds them, come from codes
// that GIF defines. A code past the next free table entry, or a minimum
// code size outside 2 .. 8, is damage that each decoder papers over in its
// own way (giflib makes up pixels for it); the pixels from there on are
// nobody's to get right, so only those before are compared.
qsizetype DefinedPixels(const Frame& frame, qsizetype wanted) {
  if (frame.codeSize < 2 || frame.codeSize > 8) return 0;
  const int clear = 1 << frame.codeSize, end = clear + 1;
  std::vector<int> length(4096, 0);  // each entry's string length
  int next = 0, width = 0, previous = -1;
  const auto reset = [&] {
    for (int i = 0; i < clear; ++i) length[size_t(i)] = 1;
    next = clear + 2;
    width = frame.codeSize + 1;
    previous = -1;
  };
  reset();
  qsizetype pixels = 0, bit = 0;
  const qsizetype bits = frame.data.size() * 8;
  while (pixels < wanted && bit + width <= bits) {
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit)
      code |= ((std::uint8_t(frame.data[bit >> 3]) >> (bit & 7)) & 1) << i;
    if (code == clear) {
      reset();
      continue;
    }
    if (code == end) break;
    if (code > next || (code == next && previous < 0)) return pixels;
    const int produced = code == next ? length[size_t(previous)] + 1 : length[size_t(code)];
    if (previous >= 0 && next < 4096) {
      length[size_t(next)] = length[size_t(previous)] + 1;
      if (++next == 1 << width && width < 12) ++width;
    }
    pixels += produced;
    previous = code;
  }
  return std::min(pixels, wanted);
}

// The frame row that the stream's n-th row fills: interlaced frames hold
// every eighth row from 0, every eighth from 4, every fourth from 2, then
// every second from 1.
int ScreenRow(const Frame& frame, int n) {
  if (!frame.interlaced) return n;
  const int height = frame.box.height();
  static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows =
        height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (n < rows) return kStart[pass] + n * kStep[pass];
    n -= rows;
  }
  return -1;
}

// Qt's reader as the reference. The two readers differ in two things by
// design, and only there may the pixels differ:
//  - TGIFImage leaves see-through every pixel of the transparent colour,
//    whatever index names it; Qt only the transparent index. So a pixel
//    that Qt draws in the transparent colour may be see-through here.
//  - Outside the frame TGIFImage is see-through; Qt paints the background
//    colour there when the picture has no transparent index.
// Every other pixel that well-formed codes describe is the same colour in
// both, and see-through in both.
void CompareWithQt(const QByteArray& gif, const TGIFImage& picture) {
  QBuffer buffer;
  buffer.setData(gif);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  QImage reference = reader.read();
  if (reference.isNull()) return;  // Qt refuses it: nothing to compare with
  const std::optional<Frame> frame = FirstFrame(gif);
  if (!frame) Broken("a picture that was taken has no frame a walk of the bytes can find");
  const QImage& ours = picture.Image();
  if (reference.size() != ours.size()) {
    std::fprintf(stderr, "gif_fuzzer: Qt reads %d x %d, TGIFImage %d x %d\n", reference.width(),
                 reference.height(), ours.width(), ours.height());
    Broken("the two readers disagree on the picture's size");
  }
  reference = reference.convertToFormat(QImage::Format_ARGB32);
  const bool seeThrough = picture.HasTransparentColor();
  const QRgb transparent = picture.TransparentColor().rgb();
  const auto disagree = [&](int x, int y, const char* what) {
    std::fprintf(stderr,
                 "gif_fuzzer: pixel (%d, %d) of %d x %d (frame %d, %d, %d x %d%s): TGIFImage "
                 "%08x, Qt %08x\n",
                 x, y, ours.width(), ours.height(), frame->box.x(), frame->box.y(),
                 frame->box.width(), frame->box.height(), frame->interlaced ? ", interlaced" : "",
                 ours.pixel(x, y), reference.pixel(x, y));
    Broken(what);
  };
  for (int y = 0; y < ours.height(); ++y) {
    const auto* mine = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
    for (int x = 0; x < ours.width(); ++x)
      if (!frame->box.contains(x, y) && qAlpha(mine[x]) != 0)
        disagree(x, y, "a pixel outside the frame is drawn");
  }
  const QRect& box = frame->box;
  const qsizetype defined = DefinedPixels(*frame, qsizetype(box.width()) * box.height());
  for (qsizetype n = 0; n < defined; n += box.width()) {
    const int y = box.top() + ScreenRow(*frame, int(n / box.width()));
    const auto* mine = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
    const auto* theirs = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
    for (int x = box.left(); x < box.left() + int(std::min<qsizetype>(box.width(), defined - n));
         ++x) {
      const QRgb m = mine[x], t = theirs[x];
      const bool agree = qAlpha(t) == 0 ? qAlpha(m) == 0
                                        : m == t || (qAlpha(m) == 0 && seeThrough &&
                                                     (t | 0xff000000u) == transparent);
      if (!agree) disagree(x, y, "the two readers disagree on a pixel");
    }
  }
}

void CheckPicture(const TGIFImage& picture) {
  if (picture.Empty()) Broken("a picture loaded without an error is empty");
  if (picture.Width() < 1 || picture.Height() < 1 || picture.Width() > TGIFImage::kMaxSide ||
      picture.Height() > TGIFImage::kMaxSide)
    Broken("a loaded picture has a size outside 1 .. kMaxSide");
  const QImage& image = picture.Image();
  if (image.format() != QImage::Format_ARGB32) Broken("a loaded picture is not ARGB32");
  const bool seeThrough = picture.HasTransparentColor();
  const QRgb transparent = picture.TransparentColor().rgb();
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(row[x]);
      if (alpha != 0 && alpha != 255) Broken("a pixel is neither opaque nor see-through");
      if (alpha == 255 && seeThrough && row[x] == transparent)
        Broken("a pixel of the transparent colour is drawn");
    }
  }
  DrawAtBothScales(picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Copied so that a read past the end lands outside the heap block and the
  // address sanitizer sees it.
  const QByteArray gif(reinterpret_cast<const char*>(data), qsizetype(size));
  TGIFImage picture;
  picture.LoadFromData(QByteArray(reinterpret_cast<const char*>(kOnePixel), sizeof kOnePixel));
  try {
    picture.LoadFromData(gif);
  } catch (const EInvalidGraphic&) {
    if (picture.Width() != 1 || picture.Height() != 1 || !picture.HasTransparentColor() ||
        picture.TransparentColor() != QColor(0, 0, 0))
      Broken("a picture that failed to load did not keep what it had");
    return 0;
  }
  CheckPicture(picture);
  CompareWithQt(gif, picture);

  // The same bytes as the double-size picture of the one-pixel picture: only
  // a 2 x 2 picture with a transparent colour is taken, and a refusal leaves
  // the picture empty, as it was. One that is taken is decoded when it is
  // first drawn at scale 2, where damage must not end the program either.
  TGIFImage twice;
  try {
    twice.LoadFromData(QByteArray(reinterpret_cast<const char*>(kOnePixel), sizeof kOnePixel), gif);
  } catch (const EInvalidGraphic&) {
    if (!twice.Empty()) Broken("a refused double-size picture left a picture behind");
    return 0;
  }
  if (!twice.HasDoubleSize() || picture.Width() != 2 || picture.Height() != 2 ||
      !picture.HasTransparentColor())
    Broken("a double-size picture that does not match was taken");
  DrawAtBothScales(twice);
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A double-size picture that fails to decode while drawing says so on the
  // console; a million of those would drown the fuzzer's own report.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}
