// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/X11ScreenWatch.h"

#include "components/linux/Session.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>

#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace desktop::detail {

namespace {

// A server may resize its screen and tell of it (RRScreenChangeNotify, and
// the root window's ConfigureNotify) before it has looked at its outputs
// again: Xephyr does, when its window is resized. Their new place and mode
// are told (RRNotify) only once a client asks for the screen's resources in
// the way that makes the server look (GetScreenResources, not its Current
// form). Qt learns a monitor's geometry from those notices alone, and so
// do window managers such as openbox: nobody asks, and the window never
// learns that its screen shrank. This asks, whenever the root window
// changes size; the answer itself is not needed, the notices that follow
// go to every client, Qt's connection and the window manager among them.
class ScreenSizeWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  // A child of the application, gone with it; its end takes it off the
  // application's filters.
  ScreenSizeWatch(xcb_connection_t* connection, QObject* application)
      : QObject(application), connection_(connection) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
    const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    if (configure->window != configure->event || !IsRoot(configure->window)) return false;
    const auto size = (uint32_t(configure->width) << 16) | configure->height;
    if (size == lastSize_) return false;
    lastSize_ = size;
    xcb_discard_reply(connection_,
                      xcb_randr_get_screen_resources(connection_, configure->window).sequence);
    xcb_flush(connection_);
    return false;
  }

 private:
  bool IsRoot(xcb_window_t window) const {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem;
         xcb_screen_next(&it))
      if (it.data->root == window) return true;
    return false;
  }

  xcb_connection_t* connection_;
  uint32_t lastSize_ = 0;
};

}  // namespace

void WatchXScreenSize() {
  static QPointer<ScreenSizeWatch> watch;
  if (watch || RunningWindowSystem() != WindowSystem::kX11) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  // Without RandR on the server there are no outputs to ask for.
  const xcb_query_extension_reply_t* randr =
      xcb_get_extension_data(x11->connection(), &xcb_randr_id);
  if (!randr || !randr->present) return;
  watch = new ScreenSizeWatch(x11->connection(), qGuiApp);
  qGuiApp->installNativeEventFilter(watch);
}

}  // namespace desktop::detail
