#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

class QPainter;

// A picture that cannot be read: damaged or truncated data, or a file that
// is not there. The message says which and why.
class EInvalidGraphic : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A GIF picture of one frame, decoded once when it is loaded. Its
// transparent colour is the colour of the colour-table entry that the
// graphic control extension names; every pixel of that colour is
// see-through, whichever table index it was stored under.
class TGIFImage {
 public:
  // The largest side accepted, far above any picture of the window; a file
  // claiming more is damaged or hostile.
  static constexpr int kMaxSide = 4096;

  // gifDoubleSize, when given, is the same picture at twice the size, drawn
  // on displays of device pixel ratio 1.5 and above. On error the picture
  // keeps what it had.
  void LoadFromData(const QByteArray& gif, const QByteArray& gifDoubleSize = {});
  // Also loads the "@2x" sibling (":/assets/key_5@2x.gif" for
  // ":/assets/key_5.gif") when there is one.
  void LoadFromResource(const QString& path);

  // Starts decoding these resources on worker threads, so that a window
  // can build its other controls meanwhile; a later LoadFromResource of one
  // of them takes the decoded picture (or its error) instead of decoding it
  // again. Each prefetched picture is taken once.
  static void Prefetch(const QStringList& paths);

  bool Empty() const { return masked_.isNull(); }
  int Width() const { return masked_.width(); }
  int Height() const { return masked_.height(); }
  bool HasTransparentColor() const { return transparent_.has_value(); }
  QColor TransparentColor() const { return transparent_.value_or(QColor()); }
  // The 1x picture, ARGB32; see-through pixels have alpha 0.
  const QImage& Image() const;
  bool HasDoubleSize() const { return !doubleMasked_.isNull() || !doubleGif_.isEmpty(); }

  // At the picture's natural size from topLeft, in the painter's logical
  // pixels. transparent false draws the transparent colour too.
  void Draw(QPainter& p, QPoint topLeft, bool transparent) const;

  std::function<void()> OnChange;

 private:
  // Takes a decoded picture, after checking that gifDoubleSize (if any) is
  // the same picture at twice the size.
  void Adopt(QImage masked, QRect frame, std::optional<QColor> transparent,
             const QByteArray& gifDoubleSize);
  void EnsureDoubleSize() const;
  mutable QImage image_;  // made when first asked for; drawing needs only masked_
  QImage masked_;
  mutable QImage opaque_;
  QRect frame_;
  mutable QByteArray doubleGif_;
  mutable QImage doubleMasked_, doubleOpaque_;  // device pixel ratio 2
  std::optional<QColor> transparent_;
};
