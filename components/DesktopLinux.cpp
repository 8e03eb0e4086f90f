// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop on Linux and the other systems of X11 and Wayland.

#include "components/Desktop.h"
#include "components/ScreenFit.h"

#include <qpa/qplatformnativeinterface.h>
#include <QAccessible>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMargins>
#include <QMessageLogContext>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>
#include "xdg-output-client.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace desktop {
namespace {

// The platforms Qt is asked to try, in this order, where the user names
// none and an X display is there. A fixed dialog placed at a given spot
// needs X11 to keep its place and its window manager's frame, so X, as
// XWayland is in every Wayland session, comes first; native Wayland stays
// the fallback for a session whose X server is gone.
constexpr char kDefaultPlatforms[] = "xcb;wayland";
// Where a Wayland output has a fractional scale (1.25, 1.5), the compositor
// draws an X11 window at its logical size and stretches it, soft and
// blocky; a Wayland window is drawn at the output's own pixels. There the
// sharp window comes before the place on the screen, which Wayland leaves
// to the compositor.
constexpr char kFractionalScalePlatforms[] = "wayland;xcb";

// ---- The display, looked for before Qt starts

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The platforms Qt may try: QT_QPA_PLATFORM, else its own choice, which is
// X or Wayland by the session's type and the build's default. A name may
// carry options after a colon ("xcb:..."); a list separates names with
// semicolons and Qt takes the first that starts. With no QT_QPA_PLATFORM
// and a DISPLAY, the application hands Qt kDefaultPlatforms, the list
// tried here.
std::vector<std::string> Platforms() {
  std::string platforms = Env("QT_QPA_PLATFORM");
  // Whichever of the two Qt prefers, one answering may be enough.
  if (platforms.empty()) platforms = kDefaultPlatforms;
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

// A server that turns a client away closes the connection, and the
// client's next write to it raises SIGPIPE, which would end the program
// before it could try again or say what happened. Ignored while the
// display is looked for and Qt connects; put back as it was afterwards.
class BrokenPipesIgnored {
 public:
  BrokenPipesIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ignored_ = sigaction(SIGPIPE, &ignore, &previous_) == 0;
  }
  ~BrokenPipesIgnored() {
    if (ignored_) sigaction(SIGPIPE, &previous_, nullptr);
  }
  BrokenPipesIgnored(const BrokenPipesIgnored&) = delete;
  BrokenPipesIgnored& operator=(const BrokenPipesIgnored&) = delete;

 private:
  struct sigaction previous_ {};
  bool ignored_ = false;
};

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
  if (number.rfind("unix:", 0) == 0) number = number.substr(4);
  if (number.empty() || number[0] != ':') return false;  // a remote display: not looked for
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
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return ConnectsTo(address, socklen_t(sizeof address));
}

// Connecting is what Qt's xcb platform does first; a server that is gone, or
// that turns this client away, fails here the same way. A busy server may
// turn a client away right after it took another, so a server that listens
// is asked again for about a second.
bool XAnswers(const std::string& display) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (int tries = 1;; ++tries) {
    xcb_connection_t* connection =
        xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (answers) return true;
    if (std::chrono::steady_clock::now() >= deadline || !XServerListens(display)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50) * tries);
  }
}

// A connection to the Wayland socket `name`, relative to XDG_RUNTIME_DIR
// unless absolute, where libwayland-client would look for it; -1 where none
// is made. Made here, not by libwayland, which would say on stderr that the
// runtime folder is missing.
int ConnectToWayland(const std::string& name) {
  std::string path = name;
  if (path[0] != '/') {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return -1;
    path = runtime + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

// Whether a compositor answers where libwayland-client would connect:
// WAYLAND_SOCKET, an inherited connection, is taken on trust; otherwise
// the socket `name`.
bool WaylandAnswers(const std::string& name) {
  if (!Env("WAYLAND_SOCKET").empty()) return true;
  const int fd = ConnectToWayland(name);
  if (fd < 0) return false;
  close(fd);
  return true;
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

// ---- Start-up

// A thread for work that only gets ahead of the main thread: where the
// system has no thread to spare, none, and the work is done where it is
// first needed.
template <class Work>
std::jthread TryThread(Work work) {
  try {
    return std::jthread(std::move(work));
  } catch (const std::system_error&) {
    return {};
  }
}

// The platform Qt comes up on when none of those it was given connects: it
// needs no display, so the QApplication is made anyway, and the start can
// see that the connection was refused and try again instead of Qt
// aborting.
constexpr char kNoDisplayPlatform[] = "minimal";

// "xcb" of "xcb:option=value".
std::string PlatformName(const QByteArray& entry) {
  const qsizetype colon = entry.indexOf(':');
  return (colon < 0 ? entry : entry.left(colon)).toStdString();
}

bool NeedsDisplay(const std::string& platform) {
  return platform == "xcb" || platform.rfind("wayland", 0) == 0;
}

// The list without the Wayland compositors that do not answer: when Qt
// comes to one, libwayland says so on stderr in a line of its own. An X
// server is not asked here: that would be one more connection for a busy
// server to refuse.
QByteArray WithoutSilentCompositors(const QByteArray& platforms) {
  QByteArray kept;
  for (const QByteArray& entry : platforms.split(';')) {
    const std::string name = PlatformName(entry);
    if (name.rfind("wayland", 0) == 0) {
      const std::string socket = Env("WAYLAND_DISPLAY");
      if (!WaylandAnswers(socket.empty() ? "wayland-0" : socket)) continue;
    }
    if (!entry.isEmpty()) kept += (kept.isEmpty() ? "" : ";") + entry;
  }
  return kept;
}

// ---- The Wayland outputs' scales

// One output as the compositor describes it: its current mode in pixels,
// its transform (a quarter turn swaps the mode's sides), and its logical
// size from xdg-output.
struct WaylandOutput {
  wl_output* output = nullptr;
  zxdg_output_v1* logical = nullptr;
  QSize mode;
  QSize logicalSize;
  int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
};

struct WaylandOutputs {
  zxdg_output_manager_v1* manager = nullptr;
  std::vector<std::unique_ptr<WaylandOutput>> outputs;
};

const wl_output_listener kOutputListener = {
    [](void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
       const char*,
       int32_t transform) { static_cast<WaylandOutput*>(data)->transform = transform; },
    [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
      if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<WaylandOutput*>(data)->mode = {width, height};
    },
    [](void*, wl_output*) {},
    [](void*, wl_output*, int32_t) {},
    [](void*, wl_output*, const char*) {},
    [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener kLogicalListener = {
    [](void*, zxdg_output_v1*, int32_t, int32_t) {},
    [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
      static_cast<WaylandOutput*>(data)->logicalSize = {width, height};
    },
    [](void*, zxdg_output_v1*) {},
    [](void*, zxdg_output_v1*, const char*) {},
    [](void*, zxdg_output_v1*, const char*) {},
};

const wl_registry_listener kRegistryListener = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
      auto* outputs = static_cast<WaylandOutputs*>(data);
      if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto output = std::make_unique<WaylandOutput>();
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        outputs->outputs.push_back(std::move(output));
      } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        outputs->manager = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
            registry, name, &zxdg_output_manager_v1_interface, std::min(version, 2u)));
      }
    },
    [](void*, wl_registry*, uint32_t) {},
};

// What the compositor has said by the time it answers a sync sent now, or
// false when it has not answered by the deadline (a compositor that hangs
// must not hold the start up) or the connection broke.
bool RoundTrip(wl_display* display, std::chrono::steady_clock::time_point deadline) {
  bool answered = false;
  wl_callback* sync = wl_display_sync(display);
  static const wl_callback_listener kDone = {
      [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(sync, &kDone, &answered);
  bool ok = true;
  while (ok && !answered) {
    while (wl_display_prepare_read(display) != 0)
      if (wl_display_dispatch_pending(display) < 0) break;
    if (answered) {
      wl_display_cancel_read(display);
      break;
    }
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{wl_display_get_fd(display), POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) {
      wl_display_cancel_read(display);
      ok = false;
      break;
    }
    ok = wl_display_read_events(display) == 0 && wl_display_dispatch_pending(display) >= 0;
  }
  wl_callback_destroy(sync);
  return ok && answered;
}

// Whether an output of the Wayland compositor at WAYLAND_DISPLAY has a
// scale that is not a whole number: its pixels per logical pixel, the
// mode's size over the logical size. False where no compositor answers,
// or one that does not tell an output's logical size.
bool FractionalWaylandScale() {
  // An inherited connection (WAYLAND_SOCKET) is there to be taken once, by
  // Qt.
  const std::string name = Env("WAYLAND_DISPLAY");
  if (name.empty() || !Env("WAYLAND_SOCKET").empty()) return false;
  // The one connection both tells whether a compositor answers and asks it.
  const int fd = ConnectToWayland(name);
  if (fd < 0) return false;
  // The display owns the connection from here, and closes it, also when it
  // cannot be made (out of memory).
  wl_display* display = wl_display_connect_to_fd(fd);
  if (!display) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  WaylandOutputs outputs;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &outputs);
  bool fractional = false;
  if (RoundTrip(display, deadline) && outputs.manager) {
    for (auto& output : outputs.outputs) {
      output->logical = zxdg_output_manager_v1_get_xdg_output(outputs.manager, output->output);
      zxdg_output_v1_add_listener(output->logical, &kLogicalListener, output.get());
    }
    if (RoundTrip(display, deadline)) {
      for (const auto& output : outputs.outputs) {
        const bool turned = output->transform % 2 == 1;  // 90 or 270, flipped or not
        if (IsFractionalScale(OutputScale(output->mode, output->logicalSize, turned)))
          fractional = true;
      }
    }
  }
  for (auto& output : outputs.outputs) {
    if (output->logical) zxdg_output_v1_destroy(output->logical);
    if (output->output) wl_output_destroy(output->output);
  }
  if (outputs.manager) zxdg_output_manager_v1_destroy(outputs.manager);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return fractional;
}

// The platforms Qt should try, as a "-platform" value, or empty for Qt's
// own choice. The user's QT_QPA_PLATFORM always wins; where every platform
// in it (or in the default list) needs a display, kNoDisplayPlatform goes
// last, so that a refused connection can be tried again.
QByteArray PreferredPlatforms() {
  // An empty QT_QPA_PLATFORM is no choice, to Qt as here.
  const bool userChose = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  QByteArray platforms;
  if (userChose)
    platforms = qgetenv("QT_QPA_PLATFORM");
  else if (!qEnvironmentVariableIsEmpty("DISPLAY"))
    platforms = FractionalWaylandScale() ? kFractionalScalePlatforms : kDefaultPlatforms;
  const std::vector<std::string> names = Platforms();
  if (platforms.isEmpty() || !std::all_of(names.begin(), names.end(), NeedsDisplay))
    return userChose ? QByteArray() : platforms;
  const QByteArray answering = WithoutSilentCompositors(platforms);
  return (answering.isEmpty() ? platforms : answering) + ';' + kNoDisplayPlatform;
}

// What Qt was asked to connect to, for the line that says it was refused.
std::string Displays(const QByteArray& platforms) {
  std::string said;
  for (const QByteArray& entry : platforms.split(';')) {
    const std::string platform = PlatformName(entry);
    std::string display;
    if (platform == "xcb")
      display = "the X server at DISPLAY " + Quoted(Env("DISPLAY"));
    else if (NeedsDisplay(platform))
      display = "the Wayland compositor at WAYLAND_DISPLAY " + Quoted(Env("WAYLAND_DISPLAY"));
    if (!display.empty() && said.find(display) == std::string::npos)
      said += (said.empty() ? "" : " and ") + display;
  }
  return said.empty() ? "the display" : said;
}

// While Qt starts, what it says is held back: a platform that does not
// connect complains in several lines, which are dropped when the start
// tries again or ends in one line of its own. Once Qt is up, what was held
// is said after all. A fatal message (Qt found no platform at all) ends the
// program here with one line and status 1, where Qt would abort.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

struct MessageHold {
  std::mutex mutex;
  bool holding = false;
  QtMessageHandler previous = nullptr;
  std::vector<HeldMessage> held;
};

MessageHold& Hold() {
  static MessageHold hold;
  return hold;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  MessageHold& hold = Hold();
  std::unique_lock lock(hold.mutex);
  if (type == QtFatalMsg) {
    // The last complaint of a platform says why; Qt's own page would
    // advise reinstalling.
    QString why = QStringLiteral("no platform of the toolkit could start");
    for (auto it = hold.held.rbegin(); it != hold.held.rend(); ++it)
      if (it->type == QtWarningMsg || it->type == QtCriticalMsg) {
        why = it->text.simplified();
        break;
      }
    std::fprintf(stderr, "%s: cannot open the window: %s\n", program_invocation_short_name,
                 why.toLocal8Bit().constData());
    std::fflush(stderr);
    _exit(1);
  }
  if (!hold.holding) {
    lock.unlock();
    if (hold.previous) hold.previous(type, context, text);
    return;
  }
  hold.held.push_back({type, context.category ? context.category : "", text});
}

void StartHolding() {
  MessageHold& hold = Hold();
  std::lock_guard lock(hold.mutex);
  if (hold.holding) return;
  hold.holding = true;
  hold.previous = qInstallMessageHandler(HoldMessage);
}

void DropHeld() {
  MessageHold& hold = Hold();
  std::lock_guard lock(hold.mutex);
  hold.held.clear();
}

// Puts the handler back and, when `say`, says what was held through it.
void StopHolding(bool say) {
  MessageHold& hold = Hold();
  std::vector<HeldMessage> held;
  {
    std::lock_guard lock(hold.mutex);
    if (!hold.holding) return;
    hold.holding = false;
    qInstallMessageHandler(hold.previous);
    held.swap(hold.held);
  }
  if (!say) return;
  for (const HeldMessage& m : held) {
    const QMessageLogger logger(nullptr, 0, nullptr, m.category.constData());
    switch (m.type) {
      case QtDebugMsg: logger.debug("%s", qUtf8Printable(m.text)); break;
      case QtInfoMsg: logger.info("%s", qUtf8Printable(m.text)); break;
      case QtWarningMsg: logger.warning("%s", qUtf8Printable(m.text)); break;
      default: logger.critical("%s", qUtf8Printable(m.text)); break;
    }
  }
}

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
constexpr char kNoBus[] = "unix:path=/nonexistent/kramelit-no-session-bus";

// Holds the session bus off while Qt starts, when there is no session bus to
// find: D-Bus would otherwise start one of its own for the accessibility
// bridge, which takes seconds and serves no one (a screen reader lives on the
// session's own bus). Undone when the guard goes, so that what the program
// starts later looks for a bus as usual.
class NoSessionBusGuard {
 public:
  NoSessionBusGuard() {
    if (SessionBusAvailable()) return;
    active_ = true;
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
  }
  ~NoSessionBusGuard() {
    if (active_ && qgetenv("DBUS_SESSION_BUS_ADDRESS") == kNoBus)
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  NoSessionBusGuard(const NoSessionBusGuard&) = delete;
  NoSessionBusGuard& operator=(const NoSessionBusGuard&) = delete;

  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

// What the program needs of the system at most, with a margin: 17 files
// are open once the window shows (an event file for each of its threads,
// the display's socket), and its address space peaks at about 200 MiB with
// a single malloc arena (230 MiB was enough, 200 MiB was not).
constexpr rlim_t kFilesNeeded = 32;
constexpr rlim_t kAddressSpaceNeeded = rlim_t(256) << 20;

// Qt's own threads (the one that reads the display's events among them)
// that cannot start leave a window that shows and answers nothing; so many
// are tried at once first. 10 run once the window shows.
constexpr int kThreadsNeeded = 12;

struct ThreadGate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
};

void* WaitAtGate(void* gate) {
  auto* g = static_cast<ThreadGate*>(gate);
  std::unique_lock lock(g->mutex);
  g->opened.wait(lock, [g] { return g->open; });
  return nullptr;
}

// The threads tried are kept on the processor the start runs on. Once a
// process has had threads on many processors, each later change to its
// memory map (every library and plugin Qt loads is one) must be told to all
// of them, which, on a virtual machine above all, cost the start more than
// the threads themselves. Their stacks are the size Qt's threads get, so
// the address space is tried as well.
bool ThreadsStart() {
  ThreadGate gate;
  pthread_attr_t attributes;
  const bool attributed = pthread_attr_init(&attributes) == 0;
  cpu_set_t here;
  CPU_ZERO(&here);
  if (const int processor = sched_getcpu(); attributed && processor >= 0) {
    CPU_SET(processor, &here);
    (void)pthread_attr_setaffinity_np(&attributes, sizeof here, &here);
  }
  std::vector<pthread_t> threads;
  int error = 0;
  for (int i = 0; i < kThreadsNeeded && error == 0; ++i) {
    pthread_t thread;
    error = pthread_create(&thread, attributed ? &attributes : nullptr, WaitAtGate, &gate);
    if (error == 0) threads.push_back(thread);
  }
  if (attributed) pthread_attr_destroy(&attributes);
  {
    std::lock_guard lock(gate.mutex);
    gate.open = true;
  }
  gate.opened.notify_all();
  for (const pthread_t thread : threads) pthread_join(thread, nullptr);
  if (error == 0) return true;
  std::fprintf(stderr, "%s: too few threads can start: %zu of the %d the window needs (%s)\n",
               program_invocation_short_name, threads.size(), kThreadsNeeded, std::strerror(error));
  return false;
}

// Where the system limits files or address space below what the program
// needs, raises the soft limit up to the hard one, or says in one line
// what runs short: the libraries the window stands on fail worse than that
// (GLib stops the program when it cannot make an event file, fontconfig
// crashes when memory runs out while it reads its files, and Qt goes on
// without the thread that reads the display's events). Under a limited
// address space, malloc keeps one arena for all threads rather than
// reserving 64 MiB for each.
bool EnoughOfTheSystem() {
  const struct {
    int resource;
    rlim_t needed;
    const char* says;
  } kNeeds[] = {
      {RLIMIT_NOFILE, kFilesNeeded,
       "too few files may be open: the limit is %llu, the window needs %llu"},
      {RLIMIT_AS, kAddressSpaceNeeded,
       "not enough memory: the address space is limited to %llu KiB, the window needs %llu KiB"},
  };
  for (const auto& need : kNeeds) {
    rlimit limit{};
    if (getrlimit(need.resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
    if (need.resource == RLIMIT_AS) mallopt(M_ARENA_MAX, 1);
    if (limit.rlim_cur >= need.needed) continue;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= need.needed) {
      limit.rlim_cur = need.needed;
      if (setrlimit(need.resource, &limit) == 0) continue;
    }
    const unsigned long long unit = need.resource == RLIMIT_AS ? 1024 : 1;
    std::fprintf(stderr, "%s: ", program_invocation_short_name);
    std::fprintf(stderr, need.says, static_cast<unsigned long long>(limit.rlim_cur) / unit,
                 static_cast<unsigned long long>(need.needed) / unit);
    std::fprintf(stderr, "\n");
    return false;
  }
  return ThreadsStart();
}

}  // namespace

bool CheckDisplay() {
  if (!EnoughOfTheSystem()) return false;
  const BrokenPipesIgnored brokenPipesIgnored;
  const std::vector<std::string> platforms = Platforms();
  if (platforms.empty()) return true;  // nothing to go by: Qt decides
  std::string why;
  for (const std::string& platform : platforms)
    if (Answers(platform, &why)) return true;
  std::fprintf(stderr, "kramelit: no display to open the window on: %s\n", why.c_str());
  return false;
}

struct StartUp::State {
  std::optional<BrokenPipesIgnored> brokenPipesIgnored{std::in_place};
  std::vector<QByteArray> qtArguments;
  // Qt may come up on kNoDisplayPlatform: its connection was refused.
  bool mayComeUpWithoutDisplay = false;
  int refusals = 0;
  std::chrono::steady_clock::time_point firstRefusal;
  std::optional<NoSessionBusGuard> noBus;
  // Fontconfig reads its configuration, dozens of XML files, the first time
  // anything asks it for a font, which in Qt is the first text measured,
  // after the display is open. Read beside Qt's connection to the display
  // instead, it is ready by then, and Qt's own call finds it done
  // (fontconfig's start-up is safe from any thread).
  std::jthread fontConfiguration;
  // Qt lists every installed face the first time a font is looked up; done
  // on a thread of its own as soon as Qt is there, that overlaps the start
  // of building the window, which looks up its first font only after its
  // pictures and the icon are under way. The database is shared between
  // threads and locks itself. Joined when the state goes, before the
  // application does.
  std::jthread fontDatabase;
};

StartUp::StartUp() : state_(std::make_unique<State>()) {
  const QByteArray platforms = PreferredPlatforms();
  if (!platforms.isEmpty()) state_->qtArguments = {QByteArrayLiteral("-platform"), platforms};
  state_->mayComeUpWithoutDisplay = platforms.endsWith(QByteArray(";") + kNoDisplayPlatform);
  StartHolding();
  state_->noBus.emplace();
  state_->fontConfiguration = TryThread([] { (void)FcInit(); });
}

StartUp::~StartUp() { StopHolding(false); }

const std::vector<QByteArray>& StartUp::QtArguments() const { return state_->qtArguments; }

void StartUp::QtEnding(int status) {
  // Qt's Wayland platform (6.4) can hang for good in its own teardown: its
  // event thread waits on a read that no other thread will finish, and the
  // QApplication's destructor waits on that thread. The window is gone by
  // then and nothing is left to save, so a process still here after a
  // while ends with the status it was going to end with.
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  std::thread([status] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::_Exit(status);
  }).detach();
}

bool StartUp::ApplicationMade() {
  if (state_->mayComeUpWithoutDisplay &&
      QGuiApplication::platformName() == QLatin1String(kNoDisplayPlatform)) {
    // Tried again a few times within about a second, each a little later.
    using namespace std::chrono;
    const auto now = steady_clock::now();
    if (state_->refusals++ == 0) state_->firstRefusal = now;
    DropHeld();
    const auto waited = now - state_->firstRefusal;
    const QByteArray platforms = state_->qtArguments.back();
    if (waited < seconds(1)) {
      if (const QByteArray answering = WithoutSilentCompositors(platforms); !answering.isEmpty())
        state_->qtArguments.back() = answering;
      std::this_thread::sleep_for(milliseconds(50) * state_->refusals);
      return false;
    }
    StopHolding(false);
    throw std::runtime_error("cannot open the window: " + Displays(platforms) +
                             " refused the connection " + std::to_string(state_->refusals) +
                             " times in " +
                             std::to_string(duration_cast<milliseconds>(waited).count()) + " ms");
  }
  StopHolding(true);
  state_->brokenPipesIgnored.reset();
  if (state_->fontConfiguration.joinable()) state_->fontConfiguration.join();
  state_->fontDatabase = TryThread([] { (void)QFontDatabase::families(); });
  // The accessibility bridge looks for its bus when it is first asked for;
  // it is asked now, while the guard holds.
  if (state_->noBus && state_->noBus->Active()) (void)QAccessible::isActive();
  state_->noBus.reset();
  return true;
}

// ---- The fixed window against the window manager and the compositor

namespace {

constexpr char kKeeperName[] = "kramelit-fixed-size-keeper";

// A Wayland client hears nothing when the compositor minimises it, and
// without a task bar the pupil has no way back to it. A window on the
// screen is drawn by the compositor, and a surface that asks is told when
// it has been (a frame callback), covered by another window or not; a
// minimised one is not drawn and is never told. So every second the surface
// asks, in a commit that carries nothing else (what is drawn stays as it
// is), and a window that goes unanswered twice running is brought back.
class WaylandMinimiseWatch : public QObject {
 public:
  WaylandMinimiseWatch(QWidget* window, std::function<void()> comeBack)
      : QObject(window), window_(window), comeBack_(std::move(comeBack)) {
    connect(&ask_, &QTimer::timeout, this, [this] { Ask(); });
    ask_.start(kAskEveryMs);
  }
  ~WaylandMinimiseWatch() override { Forget(); }

 private:
  static constexpr int kAskEveryMs = 1000;
  static constexpr int kAnswerWithinMs = 1000;
  static constexpr int kUnansweredToComeBack = 2;

  wl_surface* Surface() const {
    QWindow* window = window_->windowHandle();
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!window || !native || !window->handle() || !window_->isVisible()) return nullptr;
    return static_cast<wl_surface*>(
        native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
  }

  void Ask() {
    if (callback_) {
      // Still unanswered a whole while after the question.
      if (std::chrono::steady_clock::now() - asked_ < std::chrono::milliseconds(kAnswerWithinMs))
        return;
      Forget();
      if (++unanswered_ >= kUnansweredToComeBack && surface_ == Surface()) {
        unanswered_ = 0;
        comeBack_();
        return;  // a new surface: asked from the next round on
      }
    }
    surface_ = Surface();
    if (!surface_) {
      unanswered_ = 0;
      return;
    }
    static constexpr wl_callback_listener kListener = {[](void* data, wl_callback*, uint32_t) {
      auto* watch = static_cast<WaylandMinimiseWatch*>(data);
      watch->Forget();
      watch->unanswered_ = 0;
    }};
    callback_ = wl_surface_frame(surface_);
    wl_callback_add_listener(callback_, &kListener, this);
    wl_surface_commit(surface_);
    asked_ = std::chrono::steady_clock::now();
  }

  void Forget() {
    if (callback_) wl_callback_destroy(callback_);
    callback_ = nullptr;
  }

  QWidget* window_;
  std::function<void()> comeBack_;
  QTimer ask_;
  wl_surface* surface_ = nullptr;  // the surface the question went to
  wl_callback* callback_ = nullptr;
  std::chrono::steady_clock::time_point asked_;
  int unanswered_ = 0;
};

// Keeps its window at one size and in its normal state. A child of the
// window, it watches the window's events and its native window's states.
class FixedSizeKeeper : public QObject {
 public:
  explicit FixedSizeKeeper(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QLatin1String(kKeeperName));
    window->installEventFilter(this);
    WatchNativeWindow();
    if (Wayland()) new WaylandMinimiseWatch(window, [this] { ComeBack(); });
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

  static bool Wayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  }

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
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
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

// ---- The frame

namespace {

// The server's atom for `name`, or XCB_ATOM_NONE where the server did not
// answer or, with `onlyIfExists`, has no such atom yet.
xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name, bool onlyIfExists) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, onlyIfExists, uint16_t(name.size()), name.data()), nullptr);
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

QMargins FrameMargins(const QWidget* widget) {
  const QWindow* native = widget->windowHandle();
  if (!native) return {};
  // On Wayland the frame is Qt's own, or the compositor's and not told.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !widget->internalWinId())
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

// ---- The fonts

QStringList SubstitutedFaces(const QString& face) {
  // Liberation Sans and Liberation Serif have the advance widths of Arial
  // and Times New Roman; DejaVu stands in where Liberation is missing.
  struct Substitute {
    const char* face;
    const char* fallback;
  };
  static const QHash<QString, Substitute> table = {
      {QStringLiteral("arial unicode ms"), {"Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("arial"), {"Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("ms sans serif"), {"Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("times new roman"), {"Liberation Serif", "DejaVu Serif"}},
  };
  const auto it = table.constFind(face.trimmed().toLower());
  if (it == table.constEnd()) return {face};
  // Asking the font database which is installed instead would cost a
  // fontconfig query per face at start-up.
  return {QString::fromLatin1(it->face), QString::fromLatin1(it->fallback)};
}

// ---- The title

void SetNativeWindowTitle(QWidget* window, const QString& title) {
  // Qt writes WM_NAME through Xlib in the locale's encoding, which under the
  // C locale is Latin-1 holding UTF-8 bytes; window managers that read
  // WM_NAME then show mojibake. It is written again here as UTF-8.
  // The offscreen platform answers to the X11 interface too, without a
  // display behind it.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->internalWinId()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->display() || !x11->connection()) return;
  // Qt has just written its own through Xlib, whose queue goes out first.
  XFlush(x11->display());
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t utf8String = InternAtom(connection, "UTF8_STRING", false);
  if (utf8String == XCB_ATOM_NONE) return;
  const QByteArray bytes = title.toUtf8();
  // WM_ICON_NAME, which Qt leaves unset, is what task bars and pagers that
  // predate _NET_WM_ICON_NAME show for the window: the title too.
  for (const xcb_atom_t property : {XCB_ATOM_WM_NAME, XCB_ATOM_WM_ICON_NAME})
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()),
                        property, utf8String, 8, uint32_t(bytes.size()), bytes.constData());
  xcb_flush(connection);
}

// ---- The style

// Qt's own, which every Qt on Linux has, whatever the desktop installed.
QString FixedStyleName() { return QStringLiteral("Fusion"); }

}  // namespace desktop
