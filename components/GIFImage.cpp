#include "components/GIFImage.h"

#include <QFile>
#include <QPaintDevice>
#include <QPainter>

#include <gif_lib.h>

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Decoded {
  QImage masked;  // premultiplied; the transparent colour at alpha 0
  QRect frame;
  std::optional<QColor> transparent;
};

[[noreturn]] void Fail(const QString& why) {
  throw EInvalidGraphic(QStringLiteral("invalid GIF picture: %1").arg(why).toStdString());
}

[[noreturn]] void FailWithGiflib(int error, const char* during) {
  const char* text = GifErrorString(error);
  Fail(QStringLiteral("%1 (%2)")
           .arg(QLatin1String(during), text ? QLatin1String(text) : QLatin1String("unknown error")));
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

// The frame's colour indices, row by row from the top. Interlaced frames
// are stored in four passes; they are put back in screen order here.
std::vector<GifPixelType> ReadIndices(GifFileType* gif, int width, int height, bool interlaced) {
  std::vector<GifPixelType> indices(size_t(width) * size_t(height));
  auto readRow = [&](int y) {
    Check(gif, DGifGetLine(gif, indices.data() + size_t(y) * size_t(width), width),
          "truncated or damaged picture data");
  };
  if (interlaced) {
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < height; y += kStep[pass]) readRow(y);
  } else {
    for (int y = 0; y < height; ++y) readRow(y);
  }
  return indices;
}

Decoded Decode(const QByteArray& data) {
  MemoryReader reader{data};
  const GifHandle gif = Open(reader);

  const int screenWidth = gif->SWidth, screenHeight = gif->SHeight;
  if (screenWidth <= 0 || screenHeight <= 0)
    Fail(QStringLiteral("the picture is %1 x %2 pixels").arg(screenWidth).arg(screenHeight));
  if (screenWidth > TGIFImage::kMaxSide || screenHeight > TGIFImage::kMaxSide)
    Fail(QStringLiteral("the picture claims %1 x %2 pixels, more than %3 on a side")
             .arg(screenWidth)
             .arg(screenHeight)
             .arg(TGIFImage::kMaxSide));

  int transparentIndex = NO_TRANSPARENT_COLOR;
  bool haveFrame = false;
  Decoded result;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    Check(gif.get(), DGifGetRecordType(gif.get(), &record), "truncated or damaged record");
    if (record == TERMINATE_RECORD_TYPE) break;

    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      Check(gif.get(), DGifGetExtension(gif.get(), &code, &block), "damaged extension");
      if (code == GRAPHICS_EXT_FUNC_CODE && !haveFrame) {
        GraphicsControlBlock control{};
        if (!block || DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR)
          Fail(QStringLiteral("damaged graphic control extension"));
        transparentIndex = control.TransparentColor;
      }
      SkipExtensionBlocks(gif.get(), block);
      continue;
    }

    if (record != IMAGE_DESC_RECORD_TYPE) Fail(QStringLiteral("unknown record"));
    if (haveFrame) Fail(QStringLiteral("more than one frame; only still pictures are drawn"));
    Check(gif.get(), DGifGetImageDesc(gif.get()), "truncated or damaged frame header");
    const GifImageDesc& frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0)
      Fail(QStringLiteral("the frame is %1 x %2 pixels").arg(frame.Width).arg(frame.Height));
    if (frame.Left < 0 || frame.Top < 0 || frame.Left + frame.Width > screenWidth ||
        frame.Top + frame.Height > screenHeight)
      Fail(QStringLiteral("the frame (%1, %2, %3 x %4) lies outside the %5 x %6 picture")
               .arg(frame.Left)
               .arg(frame.Top)
               .arg(frame.Width)
               .arg(frame.Height)
               .arg(screenWidth)
               .arg(screenHeight));
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0 || !map->Colors) Fail(QStringLiteral("no colour table"));
    const int colours = map->ColorCount;
    if (transparentIndex >= colours)
      Fail(QStringLiteral("the transparent colour is entry %1 of a table of %2")
               .arg(transparentIndex)
               .arg(colours));

    const std::vector<GifPixelType> indices =
        ReadIndices(gif.get(), frame.Width, frame.Height, frame.Interlace);

    std::optional<QRgb> seeThrough;
    if (transparentIndex >= 0) {
      const GifColorType& c = map->Colors[transparentIndex];
      seeThrough = qRgb(c.Red, c.Green, c.Blue);
      result.transparent = QColor(*seeThrough);
    }
    // Whatever of the picture no frame covers stays see-through.
    result.masked = QImage(screenWidth, screenHeight, QImage::Format_ARGB32_Premultiplied);
    result.frame = QRect(frame.Left, frame.Top, frame.Width, frame.Height);
    if (result.frame != result.masked.rect()) result.masked.fill(Qt::transparent);
    for (int y = 0; y < frame.Height; ++y) {
      auto* masked = reinterpret_cast<QRgb*>(result.masked.scanLine(frame.Top + y)) + frame.Left;
      const GifPixelType* row = indices.data() + size_t(y) * size_t(frame.Width);
      for (int x = 0; x < frame.Width; ++x) {
        if (row[x] >= colours)
          Fail(QStringLiteral("a pixel names colour %1 of a table of %2").arg(row[x]).arg(colours));
        const GifColorType& c = map->Colors[row[x]];
        const QRgb rgb = qRgb(c.Red, c.Green, c.Blue);
        // By colour, not by index: the same colour stored twice in the table
        // is see-through under both indices.
        masked[x] = (seeThrough && rgb == *seeThrough) ? 0 : rgb;
      }
    }
    haveFrame = true;
  }
  if (!haveFrame) Fail(QStringLiteral("no frame"));
  return result;
}

// The picture's size and whether it names a transparent colour, read from
// its header and extensions without decoding a pixel.
struct Header {
  QSize size;
  bool transparent = false;
};

Header Peek(const QByteArray& data) {
  MemoryReader reader{data};
  const GifHandle gif = Open(reader);
  Header header{QSize(gif->SWidth, gif->SHeight)};
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    Check(gif.get(), DGifGetRecordType(gif.get(), &record), "truncated or damaged record");
    if (record != EXTENSION_RECORD_TYPE) break;
    int code = 0;
    GifByteType* block = nullptr;
    Check(gif.get(), DGifGetExtension(gif.get(), &code, &block), "damaged extension");
    if (code == GRAPHICS_EXT_FUNC_CODE) {
      GraphicsControlBlock control{};
      if (!block || DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR)
        Fail(QStringLiteral("damaged graphic control extension"));
      header.transparent = control.TransparentColor != NO_TRANSPARENT_COLOR;
    }
    SkipExtensionBlocks(gif.get(), block);
  }
  return header;
}

QImage Opaque(const QImage& masked, const QRect& frame, QColor seeThrough) {
  QImage opaque = masked.copy();
  const QRgb colour = seeThrough.rgb();
  for (int y = frame.top(); y <= frame.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(opaque.scanLine(y));
    for (int x = frame.left(); x <= frame.right(); ++x)
      if (row[x] == 0) row[x] = colour;
  }
  return opaque;
}

QString DoubleSizePath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  if (dot <= slash + 1) return path + QStringLiteral("@2x");
  return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QByteArray ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EInvalidGraphic(
        QStringLiteral("cannot open the picture %1: %2").arg(path, file.errorString()).toStdString());
  return file.readAll();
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

void TGIFImage::Prefetch(const QStringList& paths) {
  struct Job {
    QString path;
    std::promise<Decoded> picture;
  };
  auto jobs = std::make_shared<std::vector<Job>>();
  PrefetchQueue& queue = Prefetched();
  {
    std::lock_guard lock(queue.mutex);
    for (const QString& path : paths) {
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

const QImage& TGIFImage::Image() const {
  if (image_.isNull() && !masked_.isNull()) {
    // The see-through pixels are 0 and the others opaque, so the
    // premultiplied pixels are already the plain ones.
    image_ = masked_.copy();
    image_.reinterpretAsFormat(QImage::Format_ARGB32);
  }
  return image_;
}

void TGIFImage::LoadFromData(const QByteArray& gif, const QByteArray& gifDoubleSize) {
  Decoded single = Decode(gif);
  Adopt(std::move(single.masked), single.frame, single.transparent, gifDoubleSize);
}

void TGIFImage::Adopt(QImage masked, QRect frame, std::optional<QColor> transparent,
                      const QByteArray& gifDoubleSize) {
  if (!gifDoubleSize.isEmpty()) {
    Header twice;
    try {
      twice = Peek(gifDoubleSize);
    } catch (const EInvalidGraphic& e) {
      throw EInvalidGraphic(std::string("double-size picture: ") + e.what());
    }
    if (twice.size != masked.size() * 2)
      Fail(QStringLiteral("the double-size picture is %1 x %2, not %3 x %4")
               .arg(twice.size.width())
               .arg(twice.size.height())
               .arg(masked.width() * 2)
               .arg(masked.height() * 2));
    if (twice.transparent != transparent.has_value())
      Fail(QStringLiteral("the double-size picture %1 a transparent colour, the picture %2")
               .arg(twice.transparent ? QStringLiteral("has") : QStringLiteral("has no"),
                    transparent ? QStringLiteral("has one") : QStringLiteral("has none")));
  }
  masked_ = std::move(masked);
  image_ = QImage();
  frame_ = frame;
  opaque_ = QImage();
  transparent_ = transparent;
  doubleMasked_ = doubleOpaque_ = QImage();
  doubleGif_ = gifDoubleSize;
  if (OnChange) OnChange();
}

void TGIFImage::EnsureDoubleSize() const {
  if (doubleGif_.isEmpty()) return;
  const QByteArray data = std::exchange(doubleGif_, QByteArray());
  Decoded twice;
  try {
    twice = Decode(data);
  } catch (const EInvalidGraphic& e) {
    // Its header was checked at load; damaged pixel data shows the 1x
    // picture scaled rather than ending the program inside a paint.
    qWarning("double-size picture: %s", e.what());
    return;
  }
  doubleMasked_ = twice.masked;
  doubleOpaque_ = transparent_ ? Opaque(twice.masked, twice.frame, *transparent_) : twice.masked;
  doubleMasked_.setDevicePixelRatio(2);
  doubleOpaque_.setDevicePixelRatio(2);
}

void TGIFImage::LoadFromResource(const QString& path) {
  try {
    const std::optional<std::shared_future<Decoded>> prefetched = TakePrefetched(path);
    Decoded single = prefetched ? prefetched->get() : Decode(ReadResource(path));
    QByteArray doubleSize;
    const QString doublePath = DoubleSizePath(path);
    if (QFile::exists(doublePath)) {
      doubleSize = ReadResource(doublePath);
      if (doubleSize.isEmpty())
        throw EInvalidGraphic(QStringLiteral("the picture %1 is empty").arg(doublePath).toStdString());
    }
    Adopt(std::move(single.masked), single.frame, single.transparent, doubleSize);
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
  }
}

void TGIFImage::Draw(QPainter& p, QPoint topLeft, bool transparent) const {
  if (Empty()) return;
  const QPaintDevice* device = p.device();
  const bool wantTwice = device && device->devicePixelRatioF() >= 1.5;
  if (wantTwice) EnsureDoubleSize();
  if (!transparent && opaque_.isNull()) opaque_ = transparent_ ? Opaque(masked_, frame_, *transparent_) : masked_;
  const bool twice = !doubleMasked_.isNull() && wantTwice;
  const QImage& picture =
      twice ? (transparent ? doubleMasked_ : doubleOpaque_) : (transparent ? masked_ : opaque_);
  p.drawImage(QRect(topLeft, masked_.size()), picture);
}
