// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Controls.h"
#include "components/GIFImage.h"
#include "components/Graphics.h"

#include <memory>

class QTimer;

// A GIF picture at its natural size from the top-left corner of the box.
// The whole box is the picture's, its see-through corners too: a click
// there is its click and its pointer shows there.
class TImage : public TControl {
 public:
  explicit TImage(ControlHost* owner);

  // Loading a picture resizes an auto-sized image.
  TGIFImage& Picture() { return picture_; }
  void SetAutoSize(bool autoSize);
  // The picture's transparent colour lets what lies under it show.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

 protected:
  void Paint(QPainter& p) override;
  // A picture that does something is a button to a screen reader.
  QAccessible::Role AccessibleRole() const override;
  bool HasPressAction() const override { return bool(OnClick); }

 private:
  void PictureChanged();
  void AdjustBounds();

  TGIFImage picture_;
  bool autoSize_ = false;
  bool transparent_ = false;
};

enum TShapeType { stRectangle, stRoundRect, stCircle };

// A shape filled with its brush and outlined with a one-pixel pen. Fill and
// outline together cover the whole box, as with the pen inside the box on
// Windows.
class TShape : public TControl {
 public:
  explicit TShape(ControlHost* owner);

  void SetShape(TShapeType shape);
  // Default: solid white.
  TBrush& Brush() { return brush_; }
  // Default: black.
  TPen& Pen() { return pen_; }

  // The width and height of the ellipse that rounds each corner of a round
  // rectangle: a quarter of the box's shorter side, rounded down.
  static int CornerEllipse(QSize box);
  // The largest circle centred in the box, as its bounding square.
  static QRect CircleSquare(const QRect& box);

 protected:
  void Paint(QPainter& p) override;

 private:
  // Paints what of the shape lies in the painter's clip when that meets no
  // corner, and says whether it did.
  bool PaintStraightParts(QPainter& p, const QRect& box) const;

  TShapeType shape_ = stRectangle;
  TBrush brush_;
  TPen pen_;
};

// Ticks on the GUI thread. Qt's precise timer, so that a stopwatch counting
// ticks keeps time.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  // False at creation; turning it on starts a fresh full period.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Milliseconds, 1000 by default. A new interval starts a fresh period; 0
  // stops the ticks while keeping Enabled.
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  // How closely the ticks keep to the interval; a stopwatch needs the
  // precise kind, which never lets a tick slip to suit the system.
  Qt::TimerType TimerType() const;

  TNotifyEvent OnTimer;

 private:
  void Restart();

  std::unique_ptr<QTimer> timer_;
  bool enabled_ = false;
  int interval_ = 1000;
};
