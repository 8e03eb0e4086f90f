// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/GIFImage.h"

#include <QFile>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <gif_lib.h>

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A picture as read from its file. Where the colour table leaves room the
// image keeps the file's indices (Format_Indexed8, a quarter of the memory
// of 32-bit pixels: the double-size board alone is 1.2 MiB instead of
// 4.7); otherwise it is premultiplied ARGB. Either way a see-through pixel
// is 0 and every other one opaque.
struct Decoded {
  QImage masked;
  QRect frame;
  std::optional<QColor> transparent;
};

[[noreturn]] void Fail(const QString& why) {
  throw EInvalidGraphic(QStringLiteral("invalid GIF picture: %1").arg(why).toStdString());
}

[[noreturn]] void FailWithGiflib(int error, const char* during) {
  const char* text = GifErrorString(error);
  Fail(QStringLiteral("%1 (%2)").arg(QLatin1String(during),
                                     text ? QLatin1String(text) : QLatin1String("unknown error")));
}

struct MemoryReader {
  const QByteArray& data;
  qsizetype position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  if (wanted <= 0) return 0;
  const qsizetype left = reader->data.size() - reader->position;
  const int count = int(std::min<qsizetype>(wanted, left));
  std::memcpy(buffer, reader->data.constData() + reader->position, size_t(count));
  reader->position += count;
  return count;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// The reader must outlive the handle: giflib reads through it until closed.
GifHandle Open(MemoryReader& reader) {
  if (reader.data.isEmpty()) Fail(QStringLiteral("no data"));
  int error = 0;
  GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) FailWithGiflib(error, "cannot read the header");
  return gif;
}

void Check(GifFileType* gif, int result, const char* during) {
  if (result == GIF_ERROR) FailWithGiflib(gif->Error, during);
}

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
  if (header.size.width() > TGIFImage::kMaxSide || header.size.height() > TGIFImage::kMaxSide)
    Fail(QStringLiteral("the picture claims %1 x %2 pixels, more than %3 on a side")
             .arg(gif->SWidth)
             .arg(gif->SHeight)
             .arg(TGIFImage::kMaxSide));
  while ((header.next = NextRecord(gif)) == EXTENSION_RECORD_TYPE) {
    int code = 0;
    GifByteType* block = nullptr;
    Check(gif, DGifGetExtension(gif, &code, &block), "damaged extension");
    if (code == GRAPHICS_EXT_FUNC_CODE) {
      GraphicsControlBlock control{};
      if (!block || DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR)
        Fail(QStringLiteral("damaged graphic control extension"));
      header.transparentIndex = control.TransparentColor;
    }
    SkipExtensionBlocks(gif, block);
  }
  return header;
}

Header Peek(const QByteArray& data) {
  MemoryReader reader{data};
  const GifHandle gif = Open(reader);
  return ReadHeader(gif.get());
}

// The frame's descriptor, checked against the picture it lies in.
QRect ReadFrameHeader(GifFileType* gif, QSize picture) {
  Check(gif, DGifGetImageDesc(gif), "truncated or damaged frame header");
  const GifImageDesc& d = gif->Image;
  if (d.Width <= 0 || d.Height <= 0)
    Fail(QStringLiteral("the frame is %1 x %2 pixels").arg(d.Width).arg(d.Height));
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
  auto readRow = [&](int y) {
    uchar* line = row(frame.top() + y);
    Check(gif, DGifGetLine(gif, line, frame.width()), "truncated or damaged picture data");
    for (int x = 0; x < frame.width(); ++x)
      if (line[x] >= colours)
        Fail(QStringLiteral("a pixel names colour %1 of a table of %2").arg(line[x]).arg(colours));
  };
  if (gif->Image.Interlace) {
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
  ReadIndices(gif, frame.translated(-frame.topLeft()), colours,
              [&](int y) { return indices.scanLine(y); });
  const QImage pixels = indices.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  for (int y = 0; y < frame.height(); ++y)
    std::memcpy(image.scanLine(frame.top() + y) + frame.left() * 4, pixels.constScanLine(y),
                size_t(frame.width()) * 4);
  return image;
}

// Nothing but extensions may follow the one frame.
void ReadToEnd(GifFileType* gif) {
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

Decoded Decode(const QByteArray& data) {
  MemoryReader reader{data};
  const GifHandle gif = Open(reader);
  const Header header = ReadHeader(gif.get());
  if (header.next == TERMINATE_RECORD_TYPE) Fail(QStringLiteral("no frame"));
  if (header.next != IMAGE_DESC_RECORD_TYPE) Fail(QStringLiteral("unknown record"));

  Decoded result;
  result.frame = ReadFrameHeader(gif.get(), header.size);
  const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  if (!map || map->ColorCount <= 0 || !map->Colors) Fail(QStringLiteral("no colour table"));
  if (header.transparentIndex >= map->ColorCount)
    Fail(QStringLiteral("the transparent colour is entry %1 of a table of %2")
             .arg(header.transparentIndex)
             .arg(map->ColorCount));
  std::optional<QRgb> seeThrough;
  if (header.transparentIndex >= 0) {
    const GifColorType& c = map->Colors[header.transparentIndex];
    seeThrough = qRgb(c.Red, c.Green, c.Blue);
    result.transparent = QColor(*seeThrough);
  }
  result.masked = ReadPixels(gif.get(), header.size, result.frame, ColourTable(*map, seeThrough));
  ReadToEnd(gif.get());
  return result;
}

// The double-size picture must be this one at twice the size, with a
// transparent colour exactly when this one has one.
void CheckDoubleSize(QSize single, bool singleTransparent, QSize twice, bool twiceTransparent) {
  if (twice != single * 2)
    Fail(QStringLiteral("the double-size picture is %1 x %2, not %3 x %4")
             .arg(twice.width())
             .arg(twice.height())
             .arg(single.width() * 2)
             .arg(single.height() * 2));
  if (twiceTransparent != singleTransparent)
    Fail(QStringLiteral("the double-size picture %1 a transparent colour, the picture %2")
             .arg(twiceTransparent ? QStringLiteral("has") : QStringLiteral("has no"),
                  singleTransparent ? QStringLiteral("has one") : QStringLiteral("has none")));
}

// The picture with its see-through pixels in the transparent colour; what
// lies outside the frame stays see-through.
QImage Opaque(const QImage& masked, const QRect& frame, QColor colour) {
  QImage opaque = masked;
  if (opaque.format() == QImage::Format_Indexed8) {
    QList<QRgb> table = opaque.colorTable();
    // An entry after the file's table, if any, is the outside of the frame.
    const qsizetype ownEntries = frame == opaque.rect() ? table.size() : table.size() - 1;
    for (qsizetype i = 0; i < ownEntries; ++i)
      if (table[i] == 0) table[i] = colour.rgb();
    opaque.setColorTable(table);
    return opaque;
  }
  for (int y = frame.top(); y <= frame.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(opaque.scanLine(y));
    for (int x = frame.left(); x <= frame.right(); ++x)
      if (row[x] == 0) row[x] = colour.rgb();
  }
  return opaque;
}

QByteArray ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EInvalidGraphic(QStringLiteral("cannot open the picture %1: %2")
                              .arg(path, file.errorString())
                              .toStdString());
  QByteArray data = file.readAll();
  if (data.isEmpty())
    throw EInvalidGraphic(QStringLiteral("the picture %1 is empty").arg(path).toStdString());
  return data;
}

// Whether any screen shows a logical pixel as more than one device pixel,
// so that the double-size pictures will be drawn.
bool HighDensityScreen() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QList<QScreen*> screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(),
                     [](const QScreen* s) { return s->devicePixelRatio() > 1; });
}

// Pictures being decoded ahead of their LoadFromResource, by path.
struct PrefetchQueue {
  std::mutex mutex;
  std::map<QString, std::shared_future<Decoded>> pending;
  std::vector<std::future<void>> workers;  // joined at exit at the latest
};

PrefetchQueue& Prefetched() {
  static PrefetchQueue queue;
  return queue;
}

std::optional<std::shared_future<Decoded>> TakePrefetched(const QString& path) {
  PrefetchQueue& queue = Prefetched();
  std::lock_guard lock(queue.mutex);
  const auto it = queue.pending.find(path);
  if (it == queue.pending.end()) return std::nullopt;
  std::shared_future<Decoded> picture = it->second;
  queue.pending.erase(it);
  return picture;
}

}  // namespace

QString TGIFImage::DoubleSizePath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  if (dot <= slash + 1) return path + QStringLiteral("@2x");
  return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

void TGIFImage::Prefetch(const QStringList& paths) {
  QStringList wanted;
  const bool twice = HighDensityScreen();
  for (const QString& path : paths) {
    // Where the double-size pictures are the ones drawn, they go first.
    const QString doublePath = DoubleSizePath(path);
    if (twice && QFile::exists(doublePath)) wanted << doublePath;
    wanted << path;
  }
  struct Job {
    QString path;
    std::promise<Decoded> picture;
  };
  auto jobs = std::make_shared<std::vector<Job>>();
  PrefetchQueue& queue = Prefetched();
  {
    std::lock_guard lock(queue.mutex);
    for (const QString& path : wanted) {
      if (queue.pending.count(path)) continue;
      jobs->push_back({path, {}});
      queue.pending.emplace(path, jobs->back().picture.get_future().share());
    }
  }
  if (jobs->empty()) return;
  // A few workers take the pictures in the order given, so the first named
  // (the largest, say) starts at once; the window's own thread goes on.
  auto next = std::make_shared<std::atomic<size_t>>(0);
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const size_t workers = std::min<size_t>({cores - 1, 3, jobs->size()});
  std::lock_guard lock(queue.mutex);
  for (size_t w = 0; w < workers; ++w)
    queue.workers.push_back(std::async(std::launch::async, [jobs, next] {
      for (size_t i; (i = (*next)++) < jobs->size();) {
        Job& job = (*jobs)[i];
        try {
          job.picture.set_value(Decode(ReadResource(job.path)));
        } catch (...) {
          job.picture.set_exception(std::current_exception());
        }
      }
    }));
}

QImage TGIFImage::Image() const { return single_.masked.convertToFormat(QImage::Format_ARGB32); }

QImage TGIFImage::DoubleSizeImage() const {
  const Drawing& twice = DrawingFor(2);
  if (&twice == &single_) return QImage();
  return twice.masked.convertToFormat(QImage::Format_ARGB32);
}

void TGIFImage::LoadFromData(const QByteArray& gif, const QByteArray& gifDoubleSize) {
  Decoded single = Decode(gif);
  Adopt({std::move(single.masked), single.frame, {}}, single.transparent, std::nullopt,
        gifDoubleSize);
}

void TGIFImage::LoadFromResource(const QString& path) {
  try {
    const std::optional<std::shared_future<Decoded>> prefetched = TakePrefetched(path);
    Decoded single = prefetched ? prefetched->get() : Decode(ReadResource(path));
    const QString doublePath = DoubleSizePath(path);
    std::optional<Drawing> twice;
    QByteArray doubleSize;
    if (const auto prefetchedTwice = TakePrefetched(doublePath)) {
      try {
        const Decoded& decoded = prefetchedTwice->get();
        CheckDoubleSize(single.masked.size(), single.transparent.has_value(), decoded.masked.size(),
                        decoded.transparent.has_value());
        twice = Drawing{decoded.masked, decoded.frame, {}};
      } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic(QStringLiteral("%1: %2").arg(doublePath, e.what()).toStdString());
      }
    } else if (QFile::exists(doublePath)) {
      doubleSize = ReadResource(doublePath);
    }
    Adopt({std::move(single.masked), single.frame, {}}, single.transparent, std::move(twice),
          doubleSize);
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(
        QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
  }
}

void TGIFImage::Adopt(Drawing single, std::optional<QColor> transparent,
                      std::optional<Drawing> twice, const QByteArray& gifDoubleSize) {
  if (!twice && !gifDoubleSize.isEmpty()) {
    try {
      const Header header = Peek(gifDoubleSize);
      CheckDoubleSize(single.masked.size(), transparent.has_value(), header.size,
                      header.transparentIndex != NO_TRANSPARENT_COLOR);
    } catch (const EInvalidGraphic& e) {
      throw EInvalidGraphic(std::string("double-size picture: ") + e.what());
    }
  }
  single_ = std::move(single);
  transparent_ = transparent;
  double_ = twice ? std::move(*twice) : Drawing{};
  doubleGif_ = twice ? QByteArray() : gifDoubleSize;
  if (OnChange) OnChange();
}

const TGIFImage::Drawing& TGIFImage::DrawingFor(qreal ratio) const {
  if (ratio <= 1) return single_;
  if (double_.masked.isNull() && !doubleGif_.isEmpty()) {
    const QByteArray data = std::exchange(doubleGif_, QByteArray());
    try {
      Decoded twice = Decode(data);
      double_ = {std::move(twice.masked), twice.frame, {}};
    } catch (const EInvalidGraphic& e) {
      // Its header was checked at load; damaged pixel data shows the 1x
      // picture scaled rather than ending the program inside a paint.
      qWarning("double-size picture: %s", e.what());
    }
  }
  return double_.masked.isNull() ? single_ : double_;
}

const QImage& TGIFImage::Picture(const Drawing& drawing, bool transparent) const {
  if (transparent || !transparent_) return drawing.masked;
  if (drawing.opaque.isNull())
    drawing.opaque = Opaque(drawing.masked, drawing.frame, *transparent_);
  return drawing.opaque;
}

void TGIFImage::Draw(QPainter& p, QPoint topLeft, bool transparent) const {
  if (Empty()) return;
  const QPaintDevice* device = p.device();
  // A window shown smaller than its layout scales its painter too.
  const qreal ratio = (device ? device->devicePixelRatio() : 1) * p.worldTransform().m11();
  const Drawing& drawing = DrawingFor(ratio);
  const QImage& picture = Picture(drawing, transparent);
  // Device pixels for each pixel of the drawing: a whole number keeps the
  // pixels as they are (doubled, if need be); a fraction is filtered, as
  // text and shapes are, so that edges do not go ragged.
  const qreal scale = ratio * Width() / picture.width();
  const bool whole = std::abs(scale - std::round(scale)) < 1e-6;
  const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
  p.drawImage(QRect(topLeft, single_.masked.size()), picture);
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
