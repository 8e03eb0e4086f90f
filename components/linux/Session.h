// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Which window system a platform of Qt's stands on, and which one the
// application runs on: the one answer every other file of the desktop asks.
// A list of platforms, as QT_QPA_PLATFORM and "-platform" give it, is read
// here and nowhere else.

#include <string>
#include <string_view>
#include <vector>

namespace desktop::detail {

// The variable's value, empty where it is not set.
std::string Env(const char* name);

// `s` in double quotes, as the lines on the terminal name a value.
std::string Quoted(const std::string& s);

// One entry of a list of platforms: "xcb:option=value" is the platform
// "xcb" with its options.
struct PlatformEntry {
  std::string entry;  // as the list has it, options and all
  std::string name;   // the part before the first colon
};

// The entries of a list that separates them with semicolons, in its order;
// Qt takes the first that starts. Empty entries are left out.
std::vector<PlatformEntry> ParsePlatformList(std::string_view list);

enum class WindowSystem {
  kX11,      // Qt's xcb platform
  kWayland,  // "wayland", "wayland-egl" and the other wayland platforms
  kNone,     // offscreen, minimal, vnc, eglfs, linuxfb: no display to look for
};

WindowSystem WindowSystemOf(std::string_view platform);

// Whether the platform connects to a display that may not be there.
bool NeedsDisplay(std::string_view platform);

// The platform the application came up on, and its window system; while
// there is no application, none.
std::string RunningPlatform();
WindowSystem RunningWindowSystem();

}  // namespace desktop::detail
