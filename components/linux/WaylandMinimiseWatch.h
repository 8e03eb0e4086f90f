// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;
struct wl_callback;
struct wl_surface;

namespace desktop::detail {

// A Wayland client hears nothing when the compositor minimises it, and
// without a task bar the pupil has no way back to it. A window on the
// screen is drawn by the compositor, and a surface that asks is told when
// it has been (a frame callback), covered by another window or not; a
// minimised one is not drawn and is never told. So every second the surface
// asks, in a commit that carries nothing else (what is drawn stays as it
// is), and a window that goes unanswered twice running is brought back.
// A child of the window, it goes with it.
class WaylandMinimiseWatch : public QObject {
 public:
  WaylandMinimiseWatch(QWidget* window, std::function<void()> comeBack);
  ~WaylandMinimiseWatch() override;

 private:
  static constexpr int kAskEveryMs = 1000;
  // A question still unanswered at the next tick counts, once it is this
  // old: less than the time between the ticks, for a timer's tick may come
  // a moment before a whole period has passed since the last question was
  // sent, and a question let go then would keep the window away a second
  // longer. A shown surface is answered within a frame or two.
  static constexpr int kAnswerWithinMs = 750;
  static constexpr int kUnansweredToComeBack = 2;

  wl_surface* Surface() const;
  void Ask();
  void Answered();
  void Forget();

  QWidget* window_;
  std::function<void()> comeBack_;
  QTimer ask_;
  wl_surface* surface_ = nullptr;  // the surface the question went to
  wl_callback* callback_ = nullptr;
  std::chrono::steady_clock::time_point asked_;
  int unanswered_ = 0;
};

}  // namespace desktop::detail
