// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Vcl.h"
#include "support/offscreen/OffscreenWindow.h"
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
  QRegion Painted() const { return recorder_.Painted(); }
  void ForgetPainted() { recorder_.Clear(); }

  // Shows the form and waits until it has painted itself once.
  bool ShowAndWait();
  // Returns once the pending repaints are done.
  void WaitForPaints();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage canvas_;
  offscreen::PaintRecorder recorder_{this};
};

// Mouse events sent straight to the form, without the platform's cursor.
using offscreen::MouseMove;
using offscreen::MousePress;
using offscreen::MouseRelease;
