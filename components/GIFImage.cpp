// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a picture is once read: its sizes, its transparent colour, and how
// it is drawn. Reading the file is the decoder's (GIFDecoder), reading it
// ahead on other threads the prefetch pool's (GIFPrefetch).

#include "components/GIFImage.h"

#include "components/GIFPrefetch.h"

#include <QFile>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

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

// Whether any screen shows a logical pixel as more than one device pixel,
// so that the double-size pictures will be drawn.
bool HighDensityScreen() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QList<QScreen*> screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(),
                     [](const QScreen* s) { return s->devicePixelRatio() > 1; });
}

// Draws a picture of colour indices whose pixels map to a whole number of
// device pixels each, as the painter draws its own premultiplied pixels:
// that part of it which the painter's clip leaves is turned into 32-bit
// pixels a strip at a time and drawn. The painter would otherwise look up
// every index through its general path, several times slower, and a copy
// in 32-bit pixels kept beside the picture would take four times its
// memory. target is in the painter's logical pixels.
void DrawIndexed(QPainter& p, const QRect& target, const QImage& picture) {
  // Pixels of the picture per logical pixel: 1, or 2 for a double-size one.
  const int k = picture.width() / target.width();
  QRect area = target;
  if (p.hasClipping()) area &= p.clipBoundingRect().toAlignedRect();
  if (area.isEmpty()) return;
  const QRect pixels((area.topLeft() - target.topLeft()) * k, area.size() * k);
  std::array<QRgb, 256> colours{};
  const QList<QRgb> table = picture.colorTable();
  for (qsizetype i = 0; i < table.size() && i < 256; ++i) colours[i] = qPremultiply(table[i]);
  // A strip of some 96 KiB, whole logical rows high.
  constexpr int kStripPixels = 24 * 1024;
  const int rowsPerStrip =
      std::min(pixels.height(), std::max(k, kStripPixels / pixels.width() / k * k));
  QImage strip(pixels.width(), rowsPerStrip, QImage::Format_ARGB32_Premultiplied);
  for (int y = pixels.top(); y <= pixels.bottom(); y += rowsPerStrip) {
    const int rows = std::min(rowsPerStrip, pixels.bottom() + 1 - y);
    for (int r = 0; r < rows; ++r) {
      const uchar* from = picture.constScanLine(y + r) + pixels.left();
      auto* to = reinterpret_cast<QRgb*>(strip.scanLine(r));
      for (int x = 0; x < pixels.width(); ++x) to[x] = colours[from[x]];
    }
    const QRectF where(target.left() + qreal(pixels.left()) / k, target.top() + qreal(y) / k,
                       qreal(pixels.width()) / k, qreal(rows) / k);
    p.drawImage(where, strip, QRectF(0, 0, pixels.width(), rows));
  }
}

gif::Outline OutlineOf(const gif::Decoded& picture) {
  return {picture.masked.size(), picture.transparent.has_value()};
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
  gif::PrefetchPool::Shared().Start(wanted);
}

QImage TGIFImage::Image() const { return single_.masked.convertToFormat(QImage::Format_ARGB32); }

QImage TGIFImage::DoubleSizeImage() const {
  const Drawing& twice = DrawingFor(2);
  if (&twice == &single_) return QImage();
  return twice.masked.convertToFormat(QImage::Format_ARGB32);
}

void TGIFImage::LoadFromData(const QByteArray& gif, const QByteArray& gifDoubleSize) {
  gif::Decoded single = gif::Decode(gif);
  if (!gifDoubleSize.isEmpty()) {
    try {
      gif::CheckDoubleSize(OutlineOf(single), gif::Peek(gifDoubleSize));
    } catch (const EInvalidGraphic& e) {
      throw EInvalidGraphic(std::string("double-size picture: ") + e.what());
    }
  }
  Adopt({std::move(single.masked), single.frame, {}}, single.transparent, std::nullopt,
        {gifDoubleSize, std::nullopt});
}

void TGIFImage::LoadFromResource(const QString& path) {
  gif::PrefetchPool& pool = gif::PrefetchPool::Shared();
  try {
    const auto prefetched = pool.Take(path);
    gif::Decoded single = prefetched ? prefetched->get() : gif::Decode(gif::ReadFile(path));
    const QString doublePath = DoubleSizePath(path);
    std::optional<Drawing> twice;
    DoubleSource source;
    try {
      if (auto decoding = pool.Take(doublePath)) {
        if (decoding->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
          const gif::Decoded& decoded = decoding->get();
          gif::CheckDoubleSize(OutlineOf(single), OutlineOf(decoded));
          twice = Drawing{decoded.masked, decoded.frame, {}};
        } else {
          // Still being decoded: only its header is read now.
          gif::CheckDoubleSize(OutlineOf(single), gif::Peek(gif::ReadFile(doublePath)));
          source.decoding = std::move(decoding);
        }
      } else if (QFile::exists(doublePath)) {
        source.gif = gif::ReadFile(doublePath);
        gif::CheckDoubleSize(OutlineOf(single), gif::Peek(source.gif));
      }
    } catch (const EInvalidGraphic& e) {
      throw EInvalidGraphic(QStringLiteral("%1: %2").arg(doublePath, e.what()).toStdString());
    }
    Adopt({std::move(single.masked), single.frame, {}}, single.transparent, std::move(twice),
          std::move(source));
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(
        QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
  }
}

void TGIFImage::Adopt(Drawing single, std::optional<QColor> transparent,
                      std::optional<Drawing> twice, DoubleSource source) {
  single_ = std::move(single);
  transparent_ = transparent;
  double_ = twice ? std::move(*twice) : Drawing{};
  doubleSource_ = twice ? DoubleSource{} : std::move(source);
  if (OnChange) OnChange();
}

void TGIFImage::MakeDoubleSize() const {
  DoubleSource source = std::exchange(doubleSource_, DoubleSource{});
  try {
    const gif::Decoded twice = source.decoding ? source.decoding->get() : gif::Decode(source.gif);
    // The header was checked at load; the pixels' size is the header's.
    if (twice.masked.size() == single_.masked.size() * 2) double_ = {twice.masked, twice.frame, {}};
  } catch (const EInvalidGraphic& e) {
    // Damaged pixel data shows the 1x picture scaled rather than ending the
    // program inside a paint.
    qWarning("double-size picture: %s", e.what());
  }
}

const TGIFImage::Drawing& TGIFImage::DrawingFor(qreal ratio) const {
  if (ratio <= 1) return single_;
  if (double_.masked.isNull() && (!doubleSource_.gif.isEmpty() || doubleSource_.decoding))
    MakeDoubleSize();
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
  const QRect target(topLeft, single_.masked.size());
  if (whole && picture.format() == QImage::Format_Indexed8)
    DrawIndexed(p, target, picture);
  else
    p.drawImage(target, picture);
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
