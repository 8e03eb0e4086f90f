// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The display, and what the program needs of the system, looked for before
// Qt starts.

#include "components/Desktop.h"

#include "components/linux/DisplayProbe.h"
#include "components/linux/Limits.h"
#include "components/linux/PlatformChoice.h"
#include "components/linux/Session.h"

#include <cstdio>
#include <string>

namespace desktop {

using namespace detail;

namespace {

// Adds to `why` what did not answer.
bool Answers(const std::string& platform, std::string* why) {
  std::string said;
  switch (WindowSystemOf(platform)) {
    case WindowSystem::kX11: {
      const std::string display = Env("DISPLAY");
      if (XAnswers(display)) return true;
      said = display.empty() ? Said(start_words::kDisplayUnset)
                             : Said(start_words::kNoXServer, {Quoted(display)});
      break;
    }
    case WindowSystem::kWayland: {
      const std::string name = Env("WAYLAND_DISPLAY");
      if (WaylandAnswers()) return true;
      said = name.empty() ? Said(start_words::kWaylandUnset)
                          : Said(start_words::kNoCompositor, {Quoted(name)});
      break;
    }
    case WindowSystem::kNone: return true;
  }
  if (why->find(said) == std::string::npos) *why += (why->empty() ? "" : ", ") + said;
  return false;
}

}  // namespace

bool CheckDisplay(const StartVoice& voice) {
  KeepVoice(voice);
  if (!EnoughOfTheSystem()) return false;
  const BrokenPipesIgnored brokenPipesIgnored;
  const std::vector<std::string> platforms = PlatformsToTry();
  if (platforms.empty()) return true;  // nothing to go by: Qt decides
  std::string why;
  for (const std::string& platform : platforms)
    if (Answers(platform, &why)) return true;
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(),
               Said(start_words::kNoDisplay, {why}).c_str());
  return false;
}

}  // namespace desktop
