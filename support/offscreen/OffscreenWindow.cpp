// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/offscreen/OffscreenWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace offscreen {

// Runs a real widget without a display: it prepares Qt's environment, records what the window
// paints and feeds it mouse events. The environment must be set before the QApplication exists.
// After that a PaintRecorder filters the window's events, and the waiting functions run the event
// loop until its count and the window's exposure show that the window is up. Mouse events are
// delivered synchronously, but an update() they trigger stays pending until FlushRepaint or the
// event loop runs.
void UseOffscreenPlatform(double scale) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    // Static because the directory is deleted with its object, and the platform reads the file
    // only after this function has returned.
    static QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 4096,
                     "height": 4096, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})") < 0) {
      std::fprintf(stderr, "cannot write the offscreen screen's configuration\n");
      std::exit(1);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) qputenv("QT_QPA_FONTDIR", "/usr/share/fonts");
  qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
}

PaintRecorder::PaintRecorder(QWidget* window) : window_(window) {
  window->installEventFilter(this);
}

void PaintRecorder::Clear() {
  painted_ = QRegion();
  paints_ = 0;
}

bool PaintRecorder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Paint) {
    // A union, so an area painted twice counts once here, while paints_ counts both events.
    painted_ += static_cast<QPaintEvent*>(event)->region();
    ++paints_;
  }
  // False lets the event go on to the window, which would otherwise never paint.
  return false;
}

void FlushRepaint() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  QCoreApplication::sendPostedEvents();
}

bool ShowAndWaitForPaint(QWidget* window, const PaintRecorder& recorder,
                         std::chrono::milliseconds timeout) {
  if (!window->isVisible()) window->show();
  const QDeadlineTimer deadline(timeout);
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    FlushRepaint();
    const QWindow* handle = window->windowHandle();
    // The handle is null until the native window exists. Paints recorded before the call count
    // too.
    if (handle && handle->isExposed() && recorder.Paints() > 0) return true;
    // Tested after a full pass, so even a zero timeout gets one try.
    if (deadline.hasExpired()) return false;
    // A platform with a real display answers in its own time.
    QThread::msleep(5);
  }
}

void ShowAndWait(QWidget* window, PaintRecorder& recorder) {
  if (!ShowAndWaitForPaint(window, recorder, std::chrono::seconds(5))) {
    std::fprintf(stderr, "the window never painted on the offscreen platform\n");
    std::exit(1);
  }
  recorder.Clear();
}

namespace {

void Send(QWidget* window, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(window, &event);
}

}  // namespace

void MouseMove(QWidget* window, QPoint at, Qt::MouseButtons held) {
  Send(window, QEvent::MouseMove, at, Qt::NoButton, held);
}

void MousePress(QWidget* window, QPoint at, Qt::MouseButton button, Qt::MouseButtons alsoHeld) {
  // Qt's held buttons include the one just pressed: a right press with left down carries left and
  // right. On release the button is already left out.
  Send(window, QEvent::MouseButtonPress, at, button, alsoHeld | button);
}

void MouseRelease(QWidget* window, QPoint at, Qt::MouseButton button, Qt::MouseButtons stillHeld) {
  Send(window, QEvent::MouseButtonRelease, at, button, stillHeld);
}

void Click(QWidget* window, QPoint at) {
  MousePress(window, at);
  MouseRelease(window, at);
}

}  // namespace offscreen
