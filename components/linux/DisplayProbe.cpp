// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/DisplayProbe.h"

#include "components/linux/Session.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

namespace desktop::detail {
namespace {

// Tries the address with a throwaway stream socket that is closed whatever the outcome. The length
// is the caller's, since an abstract name ends where the length says.
bool ConnectsTo(const sockaddr_un& address, socklen_t length) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connects = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  close(fd);
  return connects;
}

// Whether a local X server listens at ":N" (its abstract socket or its
// file), though it may have turned a client away.
bool XServerListens(const std::string& display) {
  std::string number = display;
  // Cutting four characters keeps the colon, so "unix:0" becomes ":0" and passes the test below.
  if (number.rfind("unix:", 0) == 0) number = number.substr(4);
  if (number.empty() || number[0] != ':') return false;  // a remote display: not looked for
  // Drops the colon and any screen number: in ":0.1" the point is at 2, so one character is taken,
  // "0".
  number = number.substr(
      1, number.find('.') == std::string::npos ? std::string::npos : number.find('.') - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::string path = "/tmp/.X11-unix/X" + number;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The abstract name is the path after a zero byte, counted by length.
  std::memcpy(address.sun_path + 1, path.c_str(), path.size());
  if (ConnectsTo(address, socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size())))
    return true;
  // Writing from the first byte replaces the zero that marked the name as abstract, so the same
  // address now names the socket file.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return ConnectsTo(address, socklen_t(sizeof address));
}

}  // namespace

BrokenPipesIgnored::BrokenPipesIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // The destructor puts the old handler back only if this call succeeded, as previous_ is filled
  // only then.
  ignored_ = sigaction(SIGPIPE, &ignore, &previous_) == 0;
}

BrokenPipesIgnored::~BrokenPipesIgnored() {
  if (ignored_) sigaction(SIGPIPE, &previous_, nullptr);
}

// Tries again only while a local server listens but refuses. The waits grow by 50 ms, so quick
// refusals come at 0, 50, 150, 300, 500, 750 and 1050 ms; the deadline is checked before each
// wait, so the last one may run past it.
bool XAnswers(const std::string& display) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (int tries = 1;; ++tries) {
    xcb_connection_t* connection =
        xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    // xcb hands back a connection object even on failure, and it must be released either way.
    xcb_disconnect(connection);
    if (answers) return true;
    if (std::chrono::steady_clock::now() >= deadline || !XServerListens(display)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50) * tries);
  }
}

std::string WaylandSocketName() {
  const std::string name = Env("WAYLAND_DISPLAY");
  return name.empty() ? "wayland-0" : name;
}

// Returns a connected descriptor that the caller must close, or -1. A relative name needs
// XDG_RUNTIME_DIR; an absolute one is used as it is.
int ConnectToWayland(const std::string& name) {
  std::string path = name;
  if (path[0] != '/') {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return -1;
    path = runtime + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as the field is refused too, as its closing zero would not fit.
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

bool WaylandAnswers() {
  // This variable names a connection already opened for the process, so no socket is looked up.
  if (!Env("WAYLAND_SOCKET").empty()) return true;
  const int fd = ConnectToWayland(WaylandSocketName());
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace desktop::detail
