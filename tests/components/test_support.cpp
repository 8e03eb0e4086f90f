// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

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
  show();
  if (!QTest::qWaitForWindowExposed(this)) return false;
  if (!QTest::qWaitFor([this] { return paints_ > 0; }, 2000)) return false;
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
  ++paints_;
  painted_ += event->region();
  {
    QPainter canvas(&canvas_);
    canvas.setClipRegion(event->region());
    PaintContent(canvas, event->region());
  }
  TForm::paintEvent(event);
}

namespace {

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

}  // namespace

void MouseMove(QWidget* w, QPoint at, Qt::MouseButtons held) {
  Send(w, QEvent::MouseMove, at, Qt::NoButton, held);
}

void MousePress(QWidget* w, QPoint at, Qt::MouseButton button, Qt::MouseButtons alsoHeld) {
  Send(w, QEvent::MouseButtonPress, at, button, alsoHeld | button);
}

void MouseRelease(QWidget* w, QPoint at, Qt::MouseButton button, Qt::MouseButtons stillHeld) {
  Send(w, QEvent::MouseButtonRelease, at, button, stillHeld);
}
