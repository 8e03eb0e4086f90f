// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/GIFDecoder.h"

#include <QFile>
#include <QList>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace gif {
namespace {

// Turns the bytes of a one-frame GIF into an image through giflib, and ends in EInvalidGraphic on
// whatever it refuses. Decode moves strictly forward through one MemoryReader: open, extensions,
// frame header, colour table, pixels, then the records up to the terminator. Each step leaves the
// giflib handle where the next one starts reading, so the steps cannot be reordered or repeated.
// Peek takes only the first two steps and yields an outline, which CheckDoubleSize compares with
// another.
[[noreturn]] void Fail(const QString& why) {
  throw EInvalidGraphic(QStringLiteral("invalid GIF picture: %1").arg(why).toStdString());
}

// GifErrorString returns null for a code it does not know, hence the fallback text.
[[noreturn]] void FailWithGiflib(int error, const char* during) {
  const char* text = GifErrorString(error);
  Fail(QStringLiteral("%1 (%2)").arg(QLatin1String(during),
                                     text ? QLatin1String(text) : QLatin1String("unknown error")));
}

struct MemoryReader {
  const QByteArray& data;
  qsizetype position = 0;
};

// giflib's read callback. At the end of the data it returns fewer bytes than wanted, which giflib
// treats as a read error, so truncation surfaces through Check: with 10 bytes left and 255 wanted
// it copies 10.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  if (wanted <= 0) return 0;
  const qsizetype left = reader->data.size() - reader->position;
  // The minimum is taken in qsizetype, before narrowing, since what is left may exceed an int; the
  // result never exceeds wanted.
  const int count = int(std::min<qsizetype>(wanted, left));
  std::memcpy(buffer, reader->data.constData() + reader->position, size_t(count));
  reader->position += count;
  return count;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    // The close error is dropped: the deleter may run while an exception unwinds, where throwing
    // another would end the program.
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// The reader must outlive the handle: giflib reads through it until closed.
GifHandle Open(MemoryReader& reader) {
  if (reader.data.isEmpty()) Fail(QStringLiteral("no data"));
  int error = 0;
  // DGifOpen already reads the screen descriptor, so a bad signature fails here. There is then no
  // handle to hold the error, which is why it comes back through a separate variable.
  GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) FailWithGiflib(error, "cannot read the header");
  return gif;
}

void Check(GifFileType* gif, int result, const char* during) {
  if (result == GIF_ERROR) FailWithGiflib(gif->Error, during);
}

// giflib sets block to null at the empty block that ends an extension. Stopping earlier would
// leave NextRecord reading extension data as a record type.
void SkipExtensionBlocks(GifFileType* gif, GifByteType* block) {
  while (block) Check(gif, DGifGetExtensionNext(gif, &block), "damaged extension block");
}

GifRecordType NextRecord(GifFileType* gif) {
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  Check(gif, DGifGetRecordType(gif, &record), "truncated or damaged record");
  return record;
}

// What the file says before its frame: the picture's size and the
// transparent index of the graphic control extension, if any.
struct Header {
  QSize size;
  int transparentIndex = NO_TRANSPARENT_COLOR;
  GifRecordType next = UNDEFINED_RECORD_TYPE;  // the record after the extensions
};

Header ReadHeader(GifFileType* gif) {
  Header header{QSize(gif->SWidth, gif->SHeight)};
  if (header.size.width() <= 0 || header.size.height() <= 0)
    Fail(QStringLiteral("the picture is %1 x %2 pixels").arg(gif->SWidth).arg(gif->SHeight));
  // Checked before an image is allocated: at the limit, 4096 x 4096 takes 16 MiB as indices and 64
  // MiB as 32-bit pixels.
  if (header.size.width() > kMaxSide || header.size.height() > kMaxSide)
    Fail(QStringLiteral("the picture claims %1 x %2 pixels, more than %3 on a side")
             .arg(gif->SWidth)
             .arg(gif->SHeight)
             .arg(kMaxSide));
  // Reading a record's type consumes it, so the one that ends the loop is kept in the header for
  // Decode to judge.
  while ((header.next = NextRecord(gif)) == EXTENSION_RECORD_TYPE) {
    int code = 0;
    GifByteType* block = nullptr;
    Check(gif, DGifGetExtension(gif, &code, &block), "damaged extension");
    if (code == GRAPHICS_EXT_FUNC_CODE) {
      GraphicsControlBlock control{};
      // The block starts with its length, so the fields begin at block + 1. A null block is an
      // extension without data.
      if (!block || DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR)
        Fail(QStringLiteral("damaged graphic control extension"));
      // If several graphic control extensions precede the frame, the last one decides, even when
      // it names no transparent colour.
      header.transparentIndex = control.TransparentColor;
    }
    SkipExtensionBlocks(gif, block);
  }
  return header;
}

// The frame's descriptor, checked against the picture it lies in.
QRect ReadFrameHeader(GifFileType* gif, QSize picture) {
  // Also fills gif->Image, from which ReadIndices takes the interlace flag and Decode the frame's
  // own colour table.
  Check(gif, DGifGetImageDesc(gif), "truncated or damaged frame header");
  const GifImageDesc& d = gif->Image;
  if (d.Width <= 0 || d.Height <= 0)
    Fail(QStringLiteral("the frame is %1 x %2 pixels").arg(d.Width).arg(d.Height));
  // ReadPixels writes rows at the frame's offset without further checks, so the frame must fit
  // here. In a picture 10 wide, a frame at 4 may be 6 wide (columns 4 to 9) but not 7.
  const QRect frame(d.Left, d.Top, d.Width, d.Height);
  if (d.Left < 0 || d.Top < 0 || !QRect(QPoint(), picture).contains(frame))
    Fail(QStringLiteral("the frame (%1, %2, %3 x %4) lies outside the %5 x %6 picture")
             .arg(d.Left)
             .arg(d.Top)
             .arg(d.Width)
             .arg(d.Height)
             .arg(picture.width())
             .arg(picture.height()));
  return frame;
}

// The colour table, with every entry of the transparent colour at 0: by
// colour, not by index, so the same colour stored twice in the table is
// see-through under both indices.
QList<QRgb> ColourTable(const ColorMapObject& map, std::optional<QRgb> seeThrough) {
  QList<QRgb> table(map.ColorCount);
  for (int i = 0; i < map.ColorCount; ++i) {
    const GifColorType& c = map.Colors[i];
    // qRgb sets alpha to 255, so even black is 0xff000000 and 0 can stand for see-through alone.
    const QRgb rgb = qRgb(c.Red, c.Green, c.Blue);
    table[i] = (seeThrough && rgb == *seeThrough) ? 0 : rgb;
  }
  return table;
}

// Reads the frame's indices into the picture's rows (interlaced frames are
// stored in four passes and put back in screen order), refusing an index
// that names no colour.
void ReadIndices(GifFileType* gif, const QRect& frame, int colours,
                 const std::function<uchar*(int y)>& row) {
  // Each call takes the next line of the compressed stream, so calls must follow stored order; y
  // says only where that line goes.
  auto readRow = [&](int y) {
    uchar* line = row(frame.top() + y);
    Check(gif, DGifGetLine(gif, line, frame.width()), "truncated or damaged picture data");
    for (int x = 0; x < frame.width(); ++x)
      if (line[x] >= colours)
        Fail(QStringLiteral("a pixel names colour %1 of a table of %2").arg(line[x]).arg(colours));
  };
  if (gif->Image.Interlace) {
    // For a height of 10 the passes fill rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
    // 9.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < frame.height(); y += kStep[pass]) readRow(y);
  } else {
    for (int y = 0; y < frame.height(); ++y) readRow(y);
  }
}

// The frame's pixels. Outside the frame the picture is see-through; with
// an index free after the table that is one more entry, otherwise the
// picture is kept as 32-bit pixels.
QImage ReadPixels(GifFileType* gif, QSize size, const QRect& frame, const QList<QRgb>& table) {
  const int colours = int(table.size());
  const bool whole = frame == QRect(QPoint(), size);
  if (whole || colours < 256) {
    QImage image(size, QImage::Format_Indexed8);
    QList<QRgb> entries = table;
    if (!whole) {
      entries.append(0);
      // With a table of 128 colours, index 128 becomes the see-through entry. ReadIndices still
      // gets the file's count, so a pixel in the file cannot use it.
      image.fill(uint(colours));
    }
    image.setColorTable(entries);
    ReadIndices(gif, frame, colours, [&](int y) { return image.scanLine(y) + frame.left(); });
    return image;
  }
  // A full table and a frame smaller than the picture: no index is left for
  // what lies outside the frame.
  QImage indices(frame.size(), QImage::Format_Indexed8);
  indices.setColorTable(table);
  // This image is only as large as the frame, so the frame is moved to 0, 0; its old top would
  // address rows past the end.
  ReadIndices(gif, frame.translated(-frame.topLeft()), colours,
              [&](int y) { return indices.scanLine(y); });
  const QImage pixels = indices.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, and the copy below covers only the frame.
  image.fill(Qt::transparent);
  for (int y = 0; y < frame.height(); ++y)
    std::memcpy(image.scanLine(frame.top() + y) + frame.left() * 4, pixels.constScanLine(y),
                size_t(frame.width()) * 4);
  return image;
}

// Nothing but extensions may follow the one frame.
void ReadToEnd(GifFileType* gif) {
  // A file that stops before its terminator fails in NextRecord, even if its pixels were all read.
  for (GifRecordType record; (record = NextRecord(gif)) != TERMINATE_RECORD_TYPE;) {
    if (record == IMAGE_DESC_RECORD_TYPE)
      Fail(QStringLiteral("more than one frame; only still pictures are drawn"));
    if (record != EXTENSION_RECORD_TYPE) Fail(QStringLiteral("unknown record"));
    int code = 0;
    GifByteType* block = nullptr;
    Check(gif, DGifGetExtension(gif, &code, &block), "damaged extension");
    SkipExtensionBlocks(gif, block);
  }
}

}  // namespace

Decoded Decode(const QByteArray& data) {
  // Declared before the handle so that it is destroyed after it. It refers to the caller's bytes
  // without copying them.
  MemoryReader reader{data};
  const GifHandle gif = Open(reader);
  const Header header = ReadHeader(gif.get());
  if (header.next == TERMINATE_RECORD_TYPE) Fail(QStringLiteral("no frame"));
  if (header.next != IMAGE_DESC_RECORD_TYPE) Fail(QStringLiteral("unknown record"));

  Decoded result;
  result.frame = ReadFrameHeader(gif.get(), header.size);
  // The frame's own table takes precedence over the one shared by the whole file.
  const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  if (!map || map->ColorCount <= 0 || !map->Colors) Fail(QStringLiteral("no colour table"));
  if (header.transparentIndex >= map->ColorCount)
    Fail(QStringLiteral("the transparent colour is entry %1 of a table of %2")
             .arg(header.transparentIndex)
             .arg(map->ColorCount));
  std::optional<QRgb> seeThrough;
  // NO_TRANSPARENT_COLOR is negative, so it passes the range check above and leaves the colour
  // unset here.
  if (header.transparentIndex >= 0) {
    const GifColorType& c = map->Colors[header.transparentIndex];
    seeThrough = qRgb(c.Red, c.Green, c.Blue);
    result.transparent = QColor(*seeThrough);
  }
  result.masked = ReadPixels(gif.get(), header.size, result.frame, ColourTable(*map, seeThrough));
  ReadToEnd(gif.get());
  return result;
}

// The transparent flag agrees with Decode's, as both follow from the same index. Damage in the
// pixels shows only in Decode.
Outline Peek(const QByteArray& data) {
  MemoryReader reader{data};
  const GifHandle gif = Open(reader);
  const Header header = ReadHeader(gif.get());
  return {header.size, header.transparentIndex != NO_TRANSPARENT_COLOR};
}

// Sizes must match exactly: 24 x 20 needs 48 x 40. As both pictures obey kMaxSide, only one of at
// most 2048 on a side can have a double.
void CheckDoubleSize(Outline single, Outline twice) {
  if (twice.size != single.size * 2)
    Fail(QStringLiteral("the double-size picture is %1 x %2, not %3 x %4")
             .arg(twice.size.width())
             .arg(twice.size.height())
             .arg(single.size.width() * 2)
             .arg(single.size.height() * 2));
  if (twice.transparent != single.transparent)
    Fail(twice.transparent
             ? QStringLiteral(
                   "the double-size picture has a transparent colour but the picture has none")
             : QStringLiteral(
                   "the double-size picture has no transparent colour but the picture has one"));
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EInvalidGraphic(QStringLiteral("cannot open the picture %1: %2")
                              .arg(path, file.errorString())
                              .toStdString());
  // readAll returns empty bytes for a failed read as well, so that also ends in the exception
  // below.
  QByteArray data = file.readAll();
  if (data.isEmpty())
    throw EInvalidGraphic(QStringLiteral("the picture %1 is empty").arg(path).toStdString());
  return data;
}

}  // namespace gif
