// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the library meets the desktop it runs on: the window system, the
// session bus and the URL handler. Nothing here knows the program.

#include <QPalette>
#include <QString>

#include <thread>

class QUrl;
class QWidget;

// The platform Qt should start on, as a "-platform" value, or empty for Qt's
// own choice. A fixed dialog placed at a given spot needs X11 to keep its
// place and its window manager's frame, so where an X display is there, as
// XWayland is in every Wayland session, it is preferred; the user's
// QT_QPA_PLATFORM always wins.
QString PreferredPlatform();

// Starts reading the system's font configuration on a thread of its own and
// hands that thread back; it is joined when it goes. Fontconfig reads its
// configuration, dozens of XML files, the first time anything asks it for a
// font, which in Qt is the first text measured, after the display is open.
// Read beside Qt's connection to the display instead, it is ready by then,
// and Qt's own call finds it done (fontconfig's start-up is safe from any
// thread).
std::jthread ReadFontConfigurationAside();

// Holds the session bus off while Qt starts, when there is no session bus to
// find: D-Bus would otherwise start one of its own for the accessibility
// bridge, which takes seconds and serves no one (a screen reader lives on the
// session's own bus). Undone when the guard goes, so that what the program
// starts later looks for a bus as usual.
class NoSessionBusGuard {
 public:
  NoSessionBusGuard();
  ~NoSessionBusGuard();
  NoSessionBusGuard(const NoSessionBusGuard&) = delete;
  NoSessionBusGuard& operator=(const NoSessionBusGuard&) = delete;

  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

// True when a session bus can be reached without starting one: an address in
// DBUS_SESSION_BUS_ADDRESS, or the user bus socket in XDG_RUNTIME_DIR.
bool SessionBusAvailable();

// The colours everything here is drawn with: a light grey face, black text,
// whatever the desktop's colour scheme says; every colour of the window is
// fixed by its layout, and the style's parts (the buttons' faces and bevels)
// take theirs from this.
QPalette FixedPalette();

// The window's title in WM_NAME as UTF-8. Qt writes WM_NAME through Xlib in
// the locale's encoding, which under the C locale is Latin-1 holding UTF-8
// bytes; window managers that read WM_NAME then show mojibake. Does nothing
// off X11 or before the window has its native window.
void SetX11WindowName(QWidget* window, const QString& title);

// Hands the address to the desktop's URL handler. Whether a browser opened
// or not, nothing is said: the toolkit's complaint that it found no browser
// is kept off the terminal.
void OpenUrlQuietly(const QUrl& url);
