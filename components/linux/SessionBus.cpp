// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/SessionBus.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace desktop::detail {
namespace {

// True when a session bus can be reached without starting one: an address in
// DBUS_SESSION_BUS_ADDRESS, or the user bus socket in XDG_RUNTIME_DIR.
bool SessionBusAvailable() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtimeDir.isEmpty()) return false;
  const QFileInfo bus(QDir(runtimeDir).filePath(QStringLiteral("bus")));
  return bus.exists() && !bus.isDir();
}

// An address that cannot be reached and that D-Bus does not try to start:
// a connection to it fails at once.
constexpr char kNoBus[] = "unix:path=/nonexistent/no-session-bus";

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

}  // namespace desktop::detail
