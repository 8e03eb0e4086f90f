// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fixed window against the window manager and the compositor.

#include "components/Desktop.h"

#include "components/linux/Session.h"
#include "components/linux/WaylandMinimiseWatch.h"
#include "components/linux/X11ScreenWatch.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace desktop {

using namespace detail;

namespace {

constexpr char kKeeperName[] = "desktop-fixed-size-keeper";

// Keeps its window at one size and in its normal state. A child of the
// window, it watches the window's events and its native window's states.
class FixedSizeKeeper : public QObject {
 public:
  explicit FixedSizeKeeper(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QLatin1String(kKeeperName));
    window->installEventFilter(this);
    WatchNativeWindow();
    if (Wayland()) new WaylandMinimiseWatch(window, [this] { ComeBack(); });
    // The fit follows the screen: a change of its size must reach Qt.
    WatchXScreenSize();
  }

  void Fix(QSize size) {
    size_ = size;
    LockSize(true);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange &&
        event->spontaneous())
      CompositorStateChanged();
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::WinIdChange: WatchNativeWindow(); break;
      case QEvent::Resize:
        // The size is locked again once the window is back at it: on
        // Wayland a size of our own before the compositor has let go of the
        // maximised state would be the protocol error again.
        if (window_->size() == size_ && window_->maximumSize() != size_ &&
            !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
          LockSize(true);
        // Any other size is put back: window managers that resize a fixed
        // window anyway (fluxbox's maximise, a drag with Alt, Weston's
        // XWayland, a program's request) get it back at once.
        if (window_->size() != size_) PutBackSoon();
        break;
      case QEvent::WindowStateChange:
        if (window_->windowState() &
            (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
          QTimer::singleShot(0, this, [this] { RefuseWindowState(); });
        break;
      default: break;
    }
    return false;
  }

 private:
  void LockSize(bool locked) {
    if (locked) {
      window_->setFixedSize(size_);
    } else {
      window_->setMinimumSize(0, 0);
      window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
  }

  void WatchNativeWindow() {
    QWindow* window = window_->windowHandle();
    if (!window || window == watchedWindow_) return;
    watchedWindow_ = window;
    // The native window tells of a state before the widget hears of it: on
    // Wayland, Qt's own title bar asks the compositor directly.
    connect(window, &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) { NativeStateChanged(state); });
    // Its spontaneous state events are the window system's own word, as
    // opposed to the state it took at once when we asked for another.
    window->installEventFilter(this);
  }

  // What the window system says the window's state is now. A Wayland
  // compositor gives its states with each configure; until it has said a
  // maximised or full-screen state is over, a size of our own is a
  // protocol error that ends the program.
  void CompositorStateChanged() {
    compositorHolds_ =
        watchedWindow_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!Wayland() || compositorHolds_) return;
    // The compositor has let go of its state: the lock is back before its
    // next configure, whose size Qt keeps within the hints (a KWin script
    // that ends a full screen and then asks for a larger frame).
    if (window_->maximumSize() != size_) LockSize(true);
    if (window_->size() != size_) PutBackSoon();
  }

  static bool Wayland() { return RunningWindowSystem() == WindowSystem::kWayland; }

  void NativeStateChanged(Qt::WindowState state) {
    if (state == Qt::WindowMaximized) {
      // A Wayland surface must take the size that the compositor gives a
      // maximised window or be cut off with a protocol error; it takes it
      // for the moment and asks to be put back (RefuseWindowState). A full
      // screen's size is only the most it may take: the hints stay. An X11
      // window keeps its hints: without them the window manager's next
      // resize (a drag, a key) would be free.
      if (Wayland()) LockSize(false);
    } else if (state == Qt::WindowMinimized) {
      QTimer::singleShot(0, this, [this] { ComeBack(); });
    }
    // On Wayland the state also changes here the moment we ask to leave it,
    // while the compositor still holds it: the lock comes back only on the
    // compositor's word (CompositorStateChanged).
    if (window_->size() != size_) PutBackSoon();
  }

  void PutBackSoon() {
    // While a Wayland compositor holds the state we refused, a size of our
    // own is a protocol error: PutBack waits for the state to end.
    if (putBackPending_) return;
    putBackPending_ = true;
    // A moment's grace lets the state that came with the size arrive first;
    // a window manager that resizes again and again is answered at most
    // every so often, never in a busy loop.
    QTimer::singleShot(kPutBackDelayMs, this, [this] {
      putBackPending_ = false;
      PutBack();
    });
  }

  void PutBack() {
    if (window_->size() == size_ || !window_->isVisible()) return;
    // The native window hears of a state first (on Wayland before the
    // widget does): no size of our own while the compositor holds one.
    Qt::WindowStates states = window_->windowState();
    if (const QWindow* native = window_->windowHandle()) states |= native->windowStates();
    if (states & Qt::WindowMinimized) return;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
      // The state goes first; its end brings the size (or another resize,
      // put back in turn).
      RefuseWindowState();
      PutBackSoon();
      return;
    }
    // Asked to leave a state, not yet let go: the compositor's word comes
    // with a size, which CompositorStateChanged puts back if need be.
    if (compositorHolds_ && Wayland()) return;
    // Qt sends hints and a size only where they differ from what it holds;
    // the size it holds is the window manager's, so the request goes out.
    window_->setFixedSize(size_);
    window_->resize(size_);
  }

  void RefuseWindowState() {
    const Qt::WindowStates states = window_->windowState();
    if (states & Qt::WindowMinimized) {
      ComeBack();
    } else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
      window_->setWindowState(states & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    }
  }

  void ComeBack() {
    if (!window_->isVisible() && !window_->isMinimized()) return;
    if (Wayland()) {
      // Wayland has no way back from minimised but a new surface; the
      // compositor shows it again.
      window_->hide();
      window_->show();
    } else {
      window_->showNormal();
    }
    window_->raise();
    window_->activateWindow();
  }

  static constexpr int kPutBackDelayMs = 50;

  QWidget* window_;
  QSize size_;
  QPointer<QWindow> watchedWindow_;
  bool putBackPending_ = false;
  bool compositorHolds_ = false;  // a maximised or full-screen state, by its word
};

FixedSizeKeeper* KeeperOf(QWidget* window) {
  return static_cast<FixedSizeKeeper*>(
      window->findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void FixWindowSize(QWidget* window, QSize size) {
  FixedSizeKeeper* keeper = KeeperOf(window);
  if (!keeper) keeper = new FixedSizeKeeper(window);
  keeper->Fix(size);
}

void FreeWindowSize(QWidget* window) {
  delete KeeperOf(window);
  window->setMinimumSize(0, 0);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace desktop
