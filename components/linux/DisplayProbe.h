// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether an X server or a Wayland compositor answers, asked before Qt
// starts and without a word on stderr.

#include <csignal>
#include <string>

namespace desktop::detail {

// A server that turns a client away closes the connection, and the
// client's next write to it raises SIGPIPE, which would end the program
// before it could try again or say what happened. Ignored while the
// display is looked for and Qt connects; put back as it was afterwards.
class BrokenPipesIgnored {
 public:
  BrokenPipesIgnored();
  ~BrokenPipesIgnored();
  BrokenPipesIgnored(const BrokenPipesIgnored&) = delete;
  BrokenPipesIgnored& operator=(const BrokenPipesIgnored&) = delete;

 private:
  struct sigaction previous_ {};
  bool ignored_ = false;
};

// Connecting is what Qt's xcb platform does first; a server that is gone, or
// that turns this client away, fails here the same way. A busy server may
// turn a client away right after it took another, so a server that listens
// is asked again for about a second. An empty `display` is Xlib's default.
bool XAnswers(const std::string& display);

// The Wayland socket libwayland-client connects to: WAYLAND_DISPLAY, else
// "wayland-0".
std::string WaylandSocketName();

// A connection to the Wayland socket `name`, relative to XDG_RUNTIME_DIR
// unless absolute, where libwayland-client would look for it; -1 where none
// is made. Made here, not by libwayland, which would say on stderr that the
// runtime folder is missing.
int ConnectToWayland(const std::string& name);

// Whether a compositor answers where libwayland-client would connect:
// WAYLAND_SOCKET, an inherited connection, is taken on trust; otherwise
// the socket WaylandSocketName().
bool WaylandAnswers();

}  // namespace desktop::detail
