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
  return QTest::qWaitFor([this] { return paints_ > 0; }, 2000) && WaitForPaints();
}

bool CanvasForm::WaitForPaints() {
  // Repaints are posted; once the queue is empty they have all run.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  return true;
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

std::pair<int, int> InkColumns(const QImage& image, QRect box,
                               const std::function<bool(QRgb)>& ink) {
  int first = -1, last = -1;
  box &= image.rect();
  for (int x = box.left(); x <= box.right(); ++x)
    for (int y = box.top(); y <= box.bottom(); ++y)
      if (ink(image.pixel(x, y))) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

std::pair<int, int> InkRows(const QImage& image, QRect box, const std::function<bool(QRgb)>& ink) {
  int first = -1, last = -1;
  box &= image.rect();
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (ink(image.pixel(x, y))) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

bool IsDark(QRgb c) { return qGray(c) < 100; }

namespace {

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

}  // namespace

void MouseMove(QWidget* w, QPoint at, Qt::MouseButtons held) {
  Send(w, QEvent::MouseMove, at, Qt::NoButton, held);
}

void MousePress(QWidget* w, QPoint at, Qt::MouseButton button) {
  Send(w, QEvent::MouseButtonPress, at, button, button);
}

void MouseRelease(QWidget* w, QPoint at, Qt::MouseButton button) {
  Send(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}
