// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Where a form shows and at what size: its client size, a fixed window
// kept wholly on its screen's free area and shown scaled down where it
// does not fit, fitted again when the screen or the window's frame
// changes, and the points and boxes of the layout on the scaled window.

#include "components/Forms.h"

#include "components/Desktop.h"
#include "components/ScreenFit.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How long a fixed window keeps still before it is fitted to its screen
// again: longer than a window manager takes between the steps of one
// change, short enough not to be seen.
constexpr int kStillMs = 300;

}  // namespace

void TForm::SetUpRefit() {
  refitTimer_.setSingleShot(true);
  refitTimer_.setInterval(kStillMs);
  connect(&refitTimer_, &QTimer::timeout, this, [this] {
    // A state the keeper is undoing: the frame and the size say nothing yet.
    // Its end is a state change of its own, which arms the fit again.
    Qt::WindowStates states = windowState();
    if (const QWindow* window = windowHandle()) states |= window->windowStates();
    if (states & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    Refit(std::exchange(refitPlace_, FitPlace::kScaleOnly));
  });
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  const bool wasVisible = isVisible();
  if (style == bsDialog) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fixedSize_ = size();
    wanted_ = pos();
    desktop::FixWindowSize(this, ShownSize());
  } else {
    setWindowFlags(Qt::Window);
    desktop::FreeWindowSize(this);
  }
  // Changing the flags hides a shown window.
  if (wasVisible) show();
}

void TForm::SetClientSize(int width, int height) {
  if (borderStyle_ == bsDialog) {
    fixedSize_ = QSize(width, height);
    desktop::FixWindowSize(this, ShownSize());
    Refit(placed_ ? FitPlace::kKeepInside : FitPlace::kScaleOnly);
  } else {
    resize(width, height);
  }
}

QSize TForm::ShownSize() const { return ScaledClient(fixedSize_, fitScale_); }

void TForm::SetLeft(int left) {
  wanted_.setX(left);
  if (borderStyle_ == bsDialog)
    Refit(FitPlace::kPlace);
  else
    move(wanted_.x(), y());
}

void TForm::SetTop(int top) {
  wanted_.setY(top);
  if (borderStyle_ == bsDialog)
    Refit(FitPlace::kPlace);
  else
    move(x(), wanted_.y());
}

void TForm::RefitSoon(FitPlace place) {
  // A window manager that is undoing a state, or drawing a new frame, moves
  // and resizes the window and its frame in steps of its own, and between
  // two of them the frame may be the full screen's around a window already
  // back at its size: a fit made then would shrink the window for good.
  // Each move, resize or state puts the fit off again.
  refitPlace_ = std::max(refitPlace_, place);
  refitTimer_.start();
}

void TForm::Refit(FitPlace place) {
  if (borderStyle_ != bsDialog || fixedSize_.isEmpty() || destroying_) return;
  QScreen* screen = this->screen();
  if (!screen) return;
  QWindow* window = windowHandle();
  // The window manager's frame is there once the window has been shown on
  // the screen; until then a usual one is assumed, and the fit is made
  // again when the real one is known.
  const bool framed = window && window->isExposed();
  if (framed && !frameKnown_) {
    frameKnown_ = true;
    place = std::max(place, FitPlace::kKeepInside);
  }
  const QMargins frame = framed ? desktop::FrameMargins(this) : AssumedFrame();
  // The form's Left and Top count from the primary monitor's corner, where
  // the desktop puts what it shows first; once placed, the window belongs
  // to the monitor that holds most of it. Where the window system keeps
  // the places of windows to itself (Wayland), the screen is the one it
  // names.
  const QList<QScreen*> monitors = screen->virtualSiblings();
  const bool placesKnown = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  QPoint wanted = pos();
  if (place == FitPlace::kPlace) {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary && monitors.contains(primary)) screen = primary;
    wanted = screen->geometry().topLeft() + wanted_;
  } else if (placesKnown && monitors.size() > 1) {
    std::vector<QRect> areas;
    for (const QScreen* monitor : monitors) areas.push_back(monitor->geometry());
    const int most = HoldingMost(QRect(pos(), size().grownBy(frame)), areas);
    if (most >= 0) screen = monitors[most];
  }
  WatchScreen(screen);
  if (window && window != watchedWindow_) {
    watchedWindow_ = window;
    connect(window, &QWindow::screenChanged, this, [this] { RefitSoon(FitPlace::kKeepInside); });
  }
  const QRect available = screen->availableGeometry();
  const ScreenFit fit =
      FitOnScreen({fixedSize_, frame, available, wanted, screen->devicePixelRatio()});
  if (fit.scale != fitScale_) {
    fitScale_ = fit.scale;
    desktop::FixWindowSize(this, ShownSize());
    update();
  }
  if (place == FitPlace::kScaleOnly) return;
  // A window that lies wholly on the monitors' free areas stays where the
  // pupil put it, across a seam too; one with a part off all of them comes
  // back, as near as it can, inside the monitor that holds most of it.
  std::vector<QRect> free;
  for (const QScreen* monitor : monitors) free.push_back(monitor->availableGeometry());
  const QRect frameBox(pos(), fit.client.grownBy(frame));
  if (place == FitPlace::kPlace || !WhollyOn(frameBox, free))
    desktop::MoveFrameTo(this, fit.frameTopLeft);
}

void TForm::WatchScreen(QScreen* screen) {
  if (screen == watchedScreen_) return;
  if (watchedScreen_) disconnect(watchedScreen_, nullptr, this, nullptr);
  watchedScreen_ = screen;
  // A monitor unplugged, its resolution or scale changed, a task bar added:
  // the window fits the area that is left.
  const auto refit = [this] { RefitSoon(FitPlace::kKeepInside); };
  connect(screen, &QScreen::geometryChanged, this, refit);
  connect(screen, &QScreen::availableGeometryChanged, this, refit);
  connect(screen, &QScreen::logicalDotsPerInchChanged, this, refit);
  connect(screen, &QScreen::physicalDotsPerInchChanged, this, refit);
}

QRect TForm::LayoutToWidget(const QRect& box) const {
  if (fitScale_ == 1) return box;
  const qreal s = fitScale_;
  // A scaled picture's filtered edge may reach into the next pixel.
  return QRectF(box.x() * s, box.y() * s, box.width() * s, box.height() * s)
      .toAlignedRect()
      .adjusted(-1, -1, 1, 1);
}

QPoint TForm::WidgetToLayout(QPointF pos) const {
  if (fitScale_ == 1) return pos.toPoint();
  return QPoint(int(std::floor(pos.x() / fitScale_)), int(std::floor(pos.y() / fitScale_)));
}
