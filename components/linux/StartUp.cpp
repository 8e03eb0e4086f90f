// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What is done around the making of the QApplication: the platforms Qt is
// handed, the start tried again while a display turns Qt away, Qt's words
// held back meanwhile, and the fonts read beside it.

#include "components/Desktop.h"

#include "components/linux/DisplayProbe.h"
#include "components/linux/FixedTitleBar.h"
#include "components/linux/PlatformChoice.h"
#include "components/linux/QtMessages.h"
#include "components/linux/Session.h"
#include "components/linux/SessionBus.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace desktop {

using namespace detail;

namespace {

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

// GNOME's compositor draws no frame round a Wayland window, so Qt draws its
// own, with maximise and minimise boxes that a fixed window cannot honour.
// There Qt is asked for the program's own title bar instead, unless the user
// chose one (QT_WAYLAND_DECORATION); the choice matters only where Qt draws
// a frame at all, and the other desktops keep Qt's own. Qt reads the name
// when it makes a window, after the application.
bool ChooseTitleBar() {
#ifdef KRAMELIT_WAYLAND_TITLE_BAR
  if (qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION") &&
      NamesGnome(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
    qputenv("QT_WAYLAND_DECORATION", kFixedTitleBarKey);
    return true;
  }
#endif
  return false;
}

// The bar's plugin is a module beside the program, which Qt is shown once
// the application is there, and only where the bar was chosen: elsewhere
// Qt, which takes whichever plugin it lists first where nobody names one,
// never sees it. Without the module Qt keeps its own bar.
void OfferTitleBar() {
#ifdef KRAMELIT_WAYLAND_TITLE_BAR
  const QDir plugins(QCoreApplication::applicationDirPath() + QStringLiteral("/../") +
                     QStringLiteral(KRAMELIT_TITLE_BAR_DIR));
  if (plugins.exists(QStringLiteral("kramelit-title-bar.so"))) {
    QCoreApplication::addLibraryPath(QDir::cleanPath(plugins.absoluteFilePath(QStringLiteral(".."))));
  } else {
    qunsetenv("QT_WAYLAND_DECORATION");
  }
#endif
}

}  // namespace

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
  // The program's own title bar was asked for.
  bool titleBar = false;
};

StartUp::StartUp() : state_(std::make_unique<State>()) {
  const QByteArray platforms = PreferredPlatforms();
  if (!platforms.isEmpty()) state_->qtArguments = {QByteArrayLiteral("-platform"), platforms};
  state_->mayComeUpWithoutDisplay = platforms.endsWith(QByteArray(";") + kNoDisplayPlatform);
  state_->titleBar = ChooseTitleBar();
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
  if (RunningWindowSystem() != WindowSystem::kWayland) return;
  std::thread([status] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::_Exit(status);
  }).detach();
}

bool StartUp::ApplicationMade() {
  if (state_->mayComeUpWithoutDisplay && RunningPlatform() == kNoDisplayPlatform) {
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
    const std::string refused =
        Said(start_words::kRefused, {Displays(platforms), std::to_string(state_->refusals),
                                     std::to_string(duration_cast<milliseconds>(waited).count())});
    throw std::runtime_error(Said(start_words::kCannotOpen, {refused}));
  }
  StopHolding(true);
  if (state_->titleBar) OfferTitleBar();
  state_->brokenPipesIgnored.reset();
  if (state_->fontConfiguration.joinable()) state_->fontConfiguration.join();
  state_->fontDatabase = TryThread([] { (void)QFontDatabase::families(); });
  // The accessibility bridge looks for its bus when it is first asked for;
  // it is asked now, while the guard holds.
  if (state_->noBus && state_->noBus->Active()) (void)QAccessible::isActive();
  state_->noBus.reset();
  return true;
}

}  // namespace desktop
