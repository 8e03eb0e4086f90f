// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Helpers for the in-process benchmarks, which run a real window on Qt's
// offscreen platform and drive it the way the pupil's mouse would.
namespace bench {

// Chooses the offscreen platform and the scale before the QApplication
// exists; both are read once, when it starts. Its screen holds the whole
// window at any scale measured here, so the window is shown at its own
// size and never fitted smaller.
inline void UseOffscreenPlatform(double scale) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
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

// Watches one window's paint events and gathers what they repainted.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget* window) : window_(window) { window->installEventFilter(this); }

  void Clear() {
    painted_ = QRegion();
    paints_ = 0;
  }
  const QRegion& Painted() const { return painted_; }
  int Paints() const { return paints_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint) {
      painted_ += static_cast<QPaintEvent*>(event)->region();
      ++paints_;
    }
    return false;
  }

 private:
  QWidget* window_;
  QRegion painted_;
  int paints_ = 0;
};

// Runs whatever repaint is pending now instead of when the event loop next
// gets to it: the widget's update request is delivered, which paints the
// dirty region into the backing store and flushes it.
inline void FlushRepaint() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  QCoreApplication::sendPostedEvents();
}

// A left click, press and release, delivered as a real mouse would be.
inline void Click(QWidget* window, QPoint pos) {
  const QPointF local(pos);
  const QPointF global(window->mapToGlobal(pos));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window, &release);
}

// Shows the window and waits for its first full paint.
inline void ShowAndWait(QWidget* window, PaintRecorder& recorder) {
  if (!window->isVisible()) window->show();
  for (int i = 0; i < 500 && recorder.Paints() == 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    FlushRepaint();
  }
  if (recorder.Paints() == 0) {
    std::fprintf(stderr, "the window never painted on the offscreen platform\n");
    std::exit(1);
  }
  recorder.Clear();
}

inline long long RegionArea(const QRegion& region) {
  long long area = 0;
  for (const QRect& r : region) area += (long long)r.width() * r.height();
  return area;
}

inline std::string Describe(const QRegion& region) {
  std::string text;
  for (const QRect& r : region) {
    if (!text.empty()) text += ' ';
    text += std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
            std::to_string(r.x()) + "+" + std::to_string(r.y());
  }
  return text.empty() ? "none" : text;
}

// The value below which the given share of the samples lies (nearest rank).
inline double Percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  std::size_t rank = std::size_t(share * double(samples.size()) + 0.999999);
  rank = std::clamp<std::size_t>(rank, 1, samples.size());
  return samples[rank - 1];
}

inline double Microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

}  // namespace bench
