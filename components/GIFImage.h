// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/GIFDecoder.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <optional>

class QPainter;

// A GIF picture of one frame, decoded once when it is loaded. Its
// transparent colour is the colour of the colour-table entry that the
// graphic control extension names; every pixel of that colour is
// see-through, whichever table index it was stored under.
class TGIFImage {
 public:
  static constexpr int kMaxSide = gif::kMaxSide;

  // gifDoubleSize, when given, is the same picture at twice the size, drawn
  // wherever a logical pixel is more than one device pixel. On error the
  // picture keeps what it had.
  void LoadFromData(const QByteArray& gif, const QByteArray& gifDoubleSize = {});
  // Also loads the "@2x" sibling (":/assets/key_5@2x.gif" for
  // ":/assets/key_5.gif") when there is one.
  void LoadFromResource(const QString& path);

  // Starts decoding these resources on worker threads, so that a window
  // can build its other controls meanwhile; a later LoadFromResource of one
  // of them takes the decoded picture (or its error) instead of decoding it
  // again. On a high-density screen the double-size siblings are decoded
  // there too. Each prefetched picture is taken once.
  static void Prefetch(const QStringList& paths);
  // The double-size sibling's name: ":/assets/key_5@2x.gif" for
  // ":/assets/key_5.gif".
  static QString DoubleSizePath(const QString& path);

  bool Empty() const { return single_.masked.isNull(); }
  int Width() const { return single_.masked.width(); }
  int Height() const { return single_.masked.height(); }
  bool HasTransparentColor() const { return transparent_.has_value(); }
  QColor TransparentColor() const { return transparent_.value_or(QColor()); }
  // The 1x picture as ARGB32; see-through pixels are 0.
  QImage Image() const;
  bool HasDoubleSize() const {
    return !double_.masked.isNull() || !doubleSource_.gif.isEmpty() ||
           doubleSource_.decoding.has_value();
  }
  // The double-size picture likewise, or a null image if there is none.
  QImage DoubleSizeImage() const;

  // At the picture's natural size from topLeft, in the painter's logical
  // pixels. transparent false draws the transparent colour too. At a
  // device pixel ratio of 1 or 2 the pixels are the picture's own; between
  // and beyond, the nearest drawing is scaled smoothly.
  void Draw(QPainter& p, QPoint topLeft, bool transparent) const;

  std::function<void()> OnChange;

 private:
  // One size of the picture. masked is what is drawn see-through; opaque,
  // the same with the transparent colour painted in, is made the first time
  // the picture is drawn so (the window never does).
  struct Drawing {
    QImage masked;
    QRect frame;  // outside it the picture is see-through, opaque or not
    mutable QImage opaque;
  };

  // Where the double-size drawing comes from until it is first drawn: the
  // data to decode then, or the prefetch pool still decoding it. Its
  // header has been checked against the picture's.
  struct DoubleSource {
    QByteArray gif;
    std::optional<std::shared_future<gif::Decoded>> decoding;
  };

  // Takes a decoded picture and, decoded or to come, its double-size one.
  void Adopt(Drawing single, std::optional<QColor> transparent, std::optional<Drawing> twice,
             DoubleSource source);
  // The drawing nearest in size for this many device pixels a pixel.
  const Drawing& DrawingFor(qreal ratio) const;
  // Makes the double-size drawing from its source, if it has one.
  void MakeDoubleSize() const;
  const QImage& Picture(const Drawing& drawing, bool transparent) const;

  Drawing single_;
  // Decoded at load when it was ready by then, otherwise made from its
  // source the first time it is drawn: a window's first paint then comes
  // before any wait for it.
  mutable Drawing double_;
  mutable DoubleSource doubleSource_;
  std::optional<QColor> transparent_;
};
