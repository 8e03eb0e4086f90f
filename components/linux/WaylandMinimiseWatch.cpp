// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/WaylandMinimiseWatch.h"

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

#include <utility>

namespace desktop::detail {

// A tick of the timer judges the question still open, if there is one, and sends the next once
// none is left. callback_ is non-null only while a question is open, so two never overlap.
// Answered clears the count of misses that Ask builds up towards comeBack_.
WaylandMinimiseWatch::WaylandMinimiseWatch(QWidget* window, std::function<void()> comeBack)
    : QObject(window), window_(window), comeBack_(std::move(comeBack)) {
  connect(&ask_, &QTimer::timeout, this, [this] { Ask(); });
  ask_.start(kAskEveryMs);
}

WaylandMinimiseWatch::~WaylandMinimiseWatch() { Forget(); }

wl_surface* WaylandMinimiseWatch::Surface() const {
  QWindow* window = window_->windowHandle();
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  // A hidden window gives null, which makes Ask clear the count and send nothing.
  if (!window || !native || !window->handle() || !window_->isVisible()) return nullptr;
  return static_cast<wl_surface*>(
      native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
}

void WaylandMinimiseWatch::Ask() {
  if (callback_) {
    // Still unanswered a whole while after the question.
    if (std::chrono::steady_clock::now() - asked_ < std::chrono::milliseconds(kAnswerWithinMs))
      return;
    Forget();
    // Asked at 0 s with no answer: the tick at 1 s counts one and asks again, the tick at 2 s
    // counts two and calls comeBack_.
    if (++unanswered_ >= kUnansweredToComeBack && surface_ == Surface()) {
      unanswered_ = 0;
      comeBack_();
      return;  // a new surface: asked from the next round on
    }
  }
  surface_ = Surface();
  if (!surface_) {
    unanswered_ = 0;
    return;
  }
  static constexpr wl_callback_listener kListener = {[](void* data, wl_callback*, uint32_t) {
    static_cast<WaylandMinimiseWatch*>(data)->Answered();
  }};
  callback_ = wl_surface_frame(surface_);
  wl_callback_add_listener(callback_, &kListener, this);
  // The frame request takes effect only with a commit.
  wl_surface_commit(surface_);
  asked_ = std::chrono::steady_clock::now();
}

void WaylandMinimiseWatch::Answered() {
  Forget();
  unanswered_ = 0;
}

void WaylandMinimiseWatch::Forget() {
  // The callback carries this object's pointer, so it must not outlive it.
  if (callback_) wl_callback_destroy(callback_);
  callback_ = nullptr;
}

}  // namespace desktop::detail
