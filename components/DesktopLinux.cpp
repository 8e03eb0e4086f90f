// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop on Linux and the other systems of X11 and Wayland.

#include "components/Desktop.h"

#include <QAccessible>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace desktop {
namespace {

// The platforms Qt is asked to try, in this order, where the user names
// none and an X display is there. A fixed dialog placed at a given spot
// needs X11 to keep its place and its window manager's frame, so X, as
// XWayland is in every Wayland session, comes first; native Wayland stays
// the fallback for a session whose X server is gone.
constexpr char kDefaultPlatforms[] = "xcb;wayland";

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

// ---- Start-up

// The platform Qt should start on, as a "-platform" value, or empty for
// Qt's own choice; the user's QT_QPA_PLATFORM always wins.
QByteArray PreferredPlatform() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return {};
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return {};
  return kDefaultPlatforms;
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

}  // namespace

bool CheckDisplay() {
  const std::vector<std::string> platforms = Platforms();
  if (platforms.empty()) return true;  // nothing to go by: Qt decides
  std::string why;
  for (const std::string& platform : platforms)
    if (Answers(platform, &why)) return true;
  std::fprintf(stderr, "kramelit: no display to open the window on: %s\n", why.c_str());
  return false;
}

struct StartUp::State {
  std::vector<QByteArray> qtArguments;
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
  const QByteArray platform = PreferredPlatform();
  if (!platform.isEmpty()) state_->qtArguments = {QByteArrayLiteral("-platform"), platform};
  state_->noBus.emplace();
  state_->fontConfiguration = std::jthread([] { (void)FcInit(); });
}

StartUp::~StartUp() = default;

const std::vector<QByteArray>& StartUp::QtArguments() const { return state_->qtArguments; }

void StartUp::ApplicationMade() {
  if (state_->fontConfiguration.joinable()) state_->fontConfiguration.join();
  state_->fontDatabase = std::jthread([] { (void)QFontDatabase::families(); });
  // The accessibility bridge looks for its bus when it is first asked for;
  // it is asked now, while the guard holds.
  if (state_->noBus && state_->noBus->Active()) (void)QAccessible::isActive();
  state_->noBus.reset();
}

// ---- The fixed window against the window manager and the compositor

namespace {

constexpr char kKeeperName[] = "kramelit-fixed-size-keeper";

// Keeps its window at one size and in its normal state. A child of the
// window, it watches the window's events and its native window's states.
class FixedSizeKeeper : public QObject {
 public:
  explicit FixedSizeKeeper(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QLatin1String(kKeeperName));
    window->installEventFilter(this);
    WatchNativeWindow();
  }

  void Fix(QSize size) {
    size_ = size;
    LockSize(true);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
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
  }

  void NativeStateChanged(Qt::WindowState state) {
    if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
      // A Wayland surface must take the size that the compositor gives a
      // maximised window or be cut off with a protocol error; it takes it
      // for the moment and asks to be put back (RefuseWindowState).
      LockSize(false);
    } else if (state == Qt::WindowMinimized) {
      QTimer::singleShot(0, this, [this] { ComeBack(); });
    }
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

  QWidget* window_;
  QSize size_;
  QPointer<QWindow> watchedWindow_;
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

}  // namespace desktop
