// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/DisplayCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef KRAMELIT_CHECK_DISPLAY
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef KRAMELIT_CHECK_DISPLAY

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The platforms Qt may try: QT_QPA_PLATFORM, else its own choice, which is
// X or Wayland by the session's type and the build's default. A name may
// carry options after a colon ("xcb:..."); a list separates names with
// semicolons and Qt takes the first that starts. With no QT_QPA_PLATFORM
// and a DISPLAY, the application hands Qt "-platform xcb;wayland", the
// list tried here.
std::vector<std::string> Platforms() {
  std::string platforms = Env("QT_QPA_PLATFORM");
  // Whichever of the two Qt prefers, one answering may be enough.
  if (platforms.empty()) platforms = "xcb;wayland";
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= platforms.size()) {
    std::size_t end = platforms.find(';', start);
    if (end == std::string::npos) end = platforms.size();
    std::string name = platforms.substr(start, end - start);
    name = name.substr(0, name.find(':'));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// Connecting is what Qt's xcb platform does first; a server that is gone, or
// that turns this client away, fails here the same way.
bool XAnswers(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// Where libwayland-client would connect: WAYLAND_SOCKET, an inherited
// connection, is taken on trust; otherwise the socket `name`, relative to
// XDG_RUNTIME_DIR unless absolute.
bool WaylandAnswers(const std::string& name) {
  if (!Env("WAYLAND_SOCKET").empty()) return true;
  std::string path = name;
  if (path[0] != '/') {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    path = runtime + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Adds to `why` what did not answer.
bool Answers(const std::string& platform, std::string* why) {
  std::string said;
  if (platform == "xcb") {
    const std::string display = Env("DISPLAY");
    if (XAnswers(display)) return true;
    said = display.empty() ? "DISPLAY is not set"
                           : "no X server answers at DISPLAY " + Quoted(display);
  } else if (platform.rfind("wayland", 0) == 0) {
    const std::string name = Env("WAYLAND_DISPLAY");
    if (WaylandAnswers(name.empty() ? "wayland-0" : name)) return true;
    said = name.empty() ? "WAYLAND_DISPLAY is not set"
                        : "no Wayland compositor answers at WAYLAND_DISPLAY " + Quoted(name);
  } else {
    return true;  // offscreen, minimal, vnc, eglfs, linuxfb: no display to look for
  }
  if (why->find(said) == std::string::npos) *why += (why->empty() ? "" : ", ") + said;
  return false;
}

#endif

}  // namespace

bool CheckDisplay() {
#ifdef KRAMELIT_CHECK_DISPLAY
  const std::vector<std::string> platforms = Platforms();
  if (platforms.empty()) return true;  // nothing to go by: Qt decides
  std::string why;
  for (const std::string& platform : platforms)
    if (Answers(platform, &why)) return true;
  std::fprintf(stderr, "kramelit: no display to open the window on: %s\n", why.c_str());
  return false;
#else
  return true;
#endif
}
