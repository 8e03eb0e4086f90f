// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Qt does not get right of an X11 window: its frame as the window
// manager has it now, and its title, written again in UTF-8.

#include "components/Desktop.h"

#include "components/linux/Session.h"

#include <QGuiApplication>
#include <QMargins>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <string_view>

namespace desktop {

using namespace detail;

namespace {

// The server's atom for `name`, or XCB_ATOM_NONE where the server did not
// answer or, with `onlyIfExists`, has no such atom yet.
xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name, bool onlyIfExists) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, onlyIfExists, uint16_t(name.size()), name.data()),
      nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The frame a window manager that writes _NET_FRAME_EXTENTS declares for
// the window, as Qt reads it. Where no client has named the atom, no window
// manager writes it: it is not made here.
std::optional<QMargins> DeclaredFrame(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS", true);
  if (extents == XCB_ATOM_NONE) return std::nullopt;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  std::optional<QMargins> frame;
  if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && reply->value_len == 4) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // Left, right, top, bottom.
    frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
  }
  std::free(reply);
  return frame;
}

// The window's place in the window manager's frame, the child of the root
// that holds it, and the size of that frame: the margins a window manager
// without _NET_FRAME_EXTENTS (Weston's XWayland) has drawn.
QMargins ReparentedFrame(xcb_connection_t* connection, xcb_window_t window) {
  xcb_window_t frame = window;
  for (int depth = 0; depth < 16; ++depth) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr);
    if (!tree) return {};
    const bool top = tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE;
    const xcb_window_t parent = tree->parent;
    std::free(tree);
    if (top) break;
    frame = parent;
  }
  if (frame == window) return {};
  const auto geometry = [connection](xcb_window_t w) {
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, w), nullptr);
    const QSize size = reply ? QSize(reply->width, reply->height) : QSize();
    std::free(reply);
    return size;
  };
  xcb_translate_coordinates_reply_t* offset = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, frame, 0, 0), nullptr);
  if (!offset) return {};
  const QPoint at(offset->dst_x, offset->dst_y);
  std::free(offset);
  const QSize inner = geometry(window);
  const QSize outer = geometry(frame);
  if (inner.isEmpty() || outer.isEmpty()) return {};
  return QMargins(at.x(), at.y(), outer.width() - inner.width() - at.x(),
                  outer.height() - inner.height() - at.y());
}

}  // namespace

void MoveFrameTo(QWidget* window, QPoint topLeft) {
  // Qt's move counts the frame as X11's window managers and Wayland's
  // compositors do.
  window->move(topLeft);
}

QMargins FrameMargins(const QWidget* widget) {
  const QWindow* native = widget->windowHandle();
  if (!native) return {};
  // On Wayland the frame is Qt's own, or the compositor's and not told.
  if (RunningWindowSystem() != WindowSystem::kX11 || !widget->internalWinId())
    return native->frameMargins();
  if (native->windowStates() & Qt::WindowFullScreen) return {};
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return native->frameMargins();
  xcb_connection_t* connection = x11->connection();
  const auto window = xcb_window_t(widget->internalWinId());
  const std::optional<QMargins> declared = DeclaredFrame(connection, window);
  const QMargins pixels = declared ? *declared : ReparentedFrame(connection, window);
  // The server's pixels, in the logical ones of the window's scale, rounded
  // as Qt rounds its own.
  const qreal ratio = native->devicePixelRatio() > 0 ? native->devicePixelRatio() : 1;
  return QMargins(qRound(pixels.left() / ratio), qRound(pixels.top() / ratio),
                  qRound(pixels.right() / ratio), qRound(pixels.bottom() / ratio));
}

// ---- The title

void SetNativeWindowTitle(QWidget* window, const QString& title) {
  // Qt writes WM_NAME through Xlib in the locale's encoding, which under the
  // C locale is Latin-1 holding UTF-8 bytes; window managers that read
  // WM_NAME then show mojibake. It is written again here as UTF-8.
  // The offscreen platform answers to the X11 interface too, without a
  // display behind it.
  if (RunningWindowSystem() != WindowSystem::kX11 || !window->internalWinId()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->display() || !x11->connection()) return;
  // Qt has just written its own through Xlib, whose queue goes out first.
  XFlush(x11->display());
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t utf8String = InternAtom(connection, "UTF8_STRING", false);
  if (utf8String == XCB_ATOM_NONE) return;
  const QByteArray bytes = title.toUtf8();
  // The names a task bar, a pager or a minimised window's entry shows: Qt
  // writes _NET_WM_ICON_NAME from the window's icon text, which is empty,
  // and leaves WM_ICON_NAME, which older ones read, unset. Both carry the
  // title too.
  const xcb_atom_t netIconName = InternAtom(connection, "_NET_WM_ICON_NAME", false);
  const xcb_atom_t names[] = {XCB_ATOM_WM_NAME, XCB_ATOM_WM_ICON_NAME, netIconName};
  for (const xcb_atom_t property : names) {
    if (property == XCB_ATOM_NONE) continue;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()),
                        property, utf8String, 8, uint32_t(bytes.size()), bytes.constData());
  }
  xcb_flush(connection);
}

}  // namespace desktop
