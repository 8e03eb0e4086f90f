// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPaintEvent>
#include <QPainter>

#include <chrono>

CanvasForm::CanvasForm(int width, int height, const QColor& colour) {
  SetClientSize(width, height);
  SetColor(colour);
  canvas_ = QImage(width, height, QImage::Format_RGB32);
  canvas_.fill(Qt::magenta);
}

bool CanvasForm::ShowAndWait() {
  // The platform's cursor may still stand where an earlier test left it;
  // moving it onto the same spot again would send no event.
  QCursor::setPos(QPoint(-5000, -5000));
  QCoreApplication::processEvents();
  AfterConstruction();
  if (!offscreen::ShowAndWaitForPaint(this, recorder_, std::chrono::seconds(7))) return false;
  WaitForPaints();
  return true;
}

void CanvasForm::WaitForPaints() {
  // Repaints are posted; once the queue is empty they have all run.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

void CanvasForm::paintEvent(QPaintEvent* event) {
  {
    QPainter canvas(&canvas_);
    canvas.setClipRegion(event->region());
    PaintContent(canvas, event->region());
  }
  TForm::paintEvent(event);
}
