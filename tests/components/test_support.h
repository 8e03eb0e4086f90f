// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Vcl.h"
#include "tests/support/pixels.h"

#include <QImage>
#include <QRegion>

#include <functional>
#include <utility>

// A form that keeps what it painted on a canvas of its own, as the screen
// would: each paint event draws only its region onto it, so the canvas
// shows the result of partial repaints. It also collects the regions.
class CanvasForm : public TForm {
 public:
  CanvasForm(int width, int height, const QColor& colour);

  const QImage& Canvas() const { return canvas_; }
  QRegion Painted() const { return painted_; }
  void ForgetPainted() { painted_ = QRegion(); }

  // Shows the form and waits until it has painted itself once.
  bool ShowAndWait();
  // Returns once the pending repaints are done.
  void WaitForPaints();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage canvas_;
  QRegion painted_;
  int paints_ = 0;
};

// Mouse events sent straight to the form, without the platform's cursor.
// alsoHeld and stillHeld are the other buttons down around the press or
// release.
void MouseMove(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::NoButton);
void MousePress(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                Qt::MouseButtons alsoHeld = Qt::NoButton);
void MouseRelease(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::MouseButtons stillHeld = Qt::NoButton);
