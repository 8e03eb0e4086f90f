// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

QString PreferredPlatform() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return {};
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return {};
  // Native Wayland stays the fallback for a session whose X server is gone.
  return QStringLiteral("xcb;wayland");
}

std::jthread ReadFontConfigurationAside() {
  return std::jthread([] { (void)FcInit(); });
}

bool SessionBusAvailable() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtimeDir.isEmpty()) return false;
  const QFileInfo bus(QDir(runtimeDir).filePath(QStringLiteral("bus")));
  return bus.exists() && !bus.isDir();
}

namespace {

// An address that cannot be reached and that D-Bus does not try to start:
// a connection to it fails at once.
constexpr char kNoBus[] = "unix:path=/nonexistent/kramelit-no-session-bus";

}  // namespace

NoSessionBusGuard::NoSessionBusGuard() {
  if (SessionBusAvailable()) return;
  active_ = true;
  qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
}

NoSessionBusGuard::~NoSessionBusGuard() {
  if (active_ && qgetenv("DBUS_SESSION_BUS_ADDRESS") == kNoBus)
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

QPalette FixedPalette() {
  // The light scheme that the window has always been drawn in: a face of
  // 239 grey with its bevels, black text, a white base.
  struct Role {
    QPalette::ColorRole role;
    QRgb normal;
    QRgb disabled;
  };
  static constexpr Role kRoles[] = {
      {QPalette::WindowText, 0xff000000, 0xffbebebe},
      {QPalette::Button, 0xffefefef, 0xffefefef},
      {QPalette::Light, 0xffffffff, 0xffffffff},
      {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
      {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
      {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
      {QPalette::Text, 0xff000000, 0xffbebebe},
      {QPalette::BrightText, 0xffffffff, 0xffffffff},
      {QPalette::ButtonText, 0xff000000, 0xffbebebe},
      {QPalette::Base, 0xffffffff, 0xffefefef},
      {QPalette::Window, 0xffefefef, 0xffefefef},
      {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
      {QPalette::Highlight, 0xff308cc6, 0xff919191},
      {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
      {QPalette::Link, 0xff0000ff, 0xff0000ff},
      {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
      {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
      {QPalette::NoRole, 0xff000000, 0xff000000},
      {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
      {QPalette::ToolTipText, 0xff000000, 0xff000000},
      {QPalette::PlaceholderText, 0x80000000, 0x80000000},
  };
  QPalette palette;
  for (const Role& r : kRoles) {
    const QColor normal = QColor::fromRgba(r.normal);
    palette.setColor(QPalette::Active, r.role, normal);
    palette.setColor(QPalette::Inactive, r.role, normal);
    palette.setColor(QPalette::Disabled, r.role, QColor::fromRgba(r.disabled));
  }
  return palette;
}

void SetX11WindowName(QWidget* window, const QString& title) {
  // The offscreen platform answers to the X11 interface too, without a
  // display behind it.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->internalWinId()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->display() || !x11->connection()) return;
  // Qt has just written its own through Xlib, whose queue goes out first.
  XFlush(x11->display());
  xcb_connection_t* connection = x11->connection();
  static constexpr char kUtf8String[] = "UTF8_STRING";
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::strlen(kUtf8String), kUtf8String), nullptr);
  if (!reply) return;
  const xcb_atom_t utf8String = reply->atom;
  std::free(reply);
  const QByteArray bytes = title.toUtf8();
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()),
                      XCB_ATOM_WM_NAME, utf8String, 8, uint32_t(bytes.size()), bytes.constData());
  xcb_flush(connection);
}

namespace {

void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

void OpenUrlQuietly(const QUrl& url) {
  // Qt reports a desktop without a browser on stderr while it looks for one;
  // the handler is ours only for the length of the call.
  const QtMessageHandler previous = qInstallMessageHandler(DropMessage);
  (void)QDesktopServices::openUrl(url);
  qInstallMessageHandler(previous);
}
