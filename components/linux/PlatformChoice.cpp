// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/PlatformChoice.h"

#include "components/linux/DisplayProbe.h"
#include "components/linux/Session.h"
#include "components/linux/WaylandOutputs.h"

#include "components/StartWords.h"

#include <QtGlobal>

#include <algorithm>
#include <string_view>

namespace desktop::detail {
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

std::vector<PlatformEntry> Entries(const QByteArray& platforms) {
  return ParsePlatformList(std::string_view(platforms.constData(), std::size_t(platforms.size())));
}

}  // namespace

std::vector<std::string> PlatformsToTry() {
  std::string platforms = Env("QT_QPA_PLATFORM");
  if (platforms.empty()) platforms = kDefaultPlatforms;
  std::vector<std::string> names;
  for (const PlatformEntry& entry : ParsePlatformList(platforms))
    if (!entry.name.empty()) names.push_back(entry.name);
  return names;
}

QByteArray PreferredPlatforms() {
  // An empty QT_QPA_PLATFORM is no choice, to Qt as here.
  const bool userChose = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  QByteArray platforms;
  if (userChose)
    platforms = qgetenv("QT_QPA_PLATFORM");
  else if (!qEnvironmentVariableIsEmpty("DISPLAY"))
    platforms = FractionalWaylandScale() ? kFractionalScalePlatforms : kDefaultPlatforms;
  if (platforms.isEmpty()) return platforms;
  const std::vector<PlatformEntry> entries = Entries(platforms);
  if (!std::all_of(entries.begin(), entries.end(),
                   [](const PlatformEntry& e) { return e.name.empty() || NeedsDisplay(e.name); }))
    return userChose ? QByteArray() : platforms;
  const QByteArray answering = WithoutSilentCompositors(platforms);
  return (answering.isEmpty() ? platforms : answering) + ';' + kNoDisplayPlatform;
}

QByteArray WithoutSilentCompositors(const QByteArray& platforms) {
  QByteArray kept;
  for (const PlatformEntry& entry : Entries(platforms)) {
    if (WindowSystemOf(entry.name) == WindowSystem::kWayland && !WaylandAnswers()) continue;
    kept += (kept.isEmpty() ? "" : ";") + QByteArray::fromStdString(entry.entry);
  }
  return kept;
}

std::string Displays(const QByteArray& platforms) {
  std::string said;
  for (const PlatformEntry& entry : Entries(platforms)) {
    std::string display;
    switch (WindowSystemOf(entry.name)) {
      case WindowSystem::kX11:
        display = Said(start_words::kXServerAt, {Quoted(Env("DISPLAY"))});
        break;
      case WindowSystem::kWayland:
        display = Said(start_words::kCompositorAt, {Quoted(Env("WAYLAND_DISPLAY"))});
        break;
      case WindowSystem::kNone: break;
    }
    if (!display.empty() && said.find(display) == std::string::npos)
      said = said.empty() ? display : Said(start_words::kBoth, {said, display});
  }
  return said.empty() ? Said(start_words::kTheDisplay) : said;
}

}  // namespace desktop::detail
