// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QRegion>

#include <chrono>

class QWidget;

// A real window run and driven without a pupil: the benchmarks, the tool
// that draws the page's button faces and the components' tests drive it
// the way the pupil's mouse would and watch what it paints.
namespace offscreen {

// Chooses the offscreen platform and the scale before the QApplication
// exists; both are read once, when it starts. Its screen holds the whole
// window at any scale measured here, so the window is shown at its own
// size and never fitted smaller. A platform already chosen in the
// environment stays.
void UseOffscreenPlatform(double scale);

// Watches one window's paint events and gathers what they repainted.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget* window);

  void Clear();
  const QRegion& Painted() const { return painted_; }
  int Paints() const { return paints_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QRegion painted_;
  int paints_ = 0;
};

// Runs whatever repaint is pending now instead of when the event loop next
// gets to it: the widget's update request is delivered, which paints the
// dirty region into the backing store and flushes it.
void FlushRepaint();

// Shows the window unless it is shown already, and runs the event loop
// until the platform has exposed it and it has painted at least once.
// False if that has not happened within the timeout.
bool ShowAndWaitForPaint(QWidget* window, const PaintRecorder& recorder,
                         std::chrono::milliseconds timeout);
// The same for a program that cannot go on without the window: it exits
// with a message if the window never paints. The recorder is cleared, so
// that it holds only what is painted from here on.
void ShowAndWait(QWidget* window, PaintRecorder& recorder);

// Mouse events sent straight to the window, as the platform would deliver
// them, without moving the platform's cursor. held, alsoHeld and stillHeld
// are the other buttons down with the move, around the press or after the
// release.
void MouseMove(QWidget* window, QPoint at, Qt::MouseButtons held = Qt::NoButton);
void MousePress(QWidget* window, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                Qt::MouseButtons alsoHeld = Qt::NoButton);
void MouseRelease(QWidget* window, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::MouseButtons stillHeld = Qt::NoButton);
// A left click, press and release, with no move before it.
void Click(QWidget* window, QPoint at);

}  // namespace offscreen
