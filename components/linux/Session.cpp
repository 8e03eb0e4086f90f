// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/Session.h"

#include <QGuiApplication>

#include <cstdlib>

namespace desktop::detail {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::vector<PlatformEntry> ParsePlatformList(std::string_view list) {
  std::vector<PlatformEntry> entries;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view entry = list.substr(start, end - start);
    if (!entry.empty())
      entries.push_back({std::string(entry), std::string(entry.substr(0, entry.find(':')))});
    start = end + 1;
  }
  return entries;
}

WindowSystem WindowSystemOf(std::string_view platform) {
  if (platform == "xcb") return WindowSystem::kX11;
  if (platform.starts_with("wayland")) return WindowSystem::kWayland;
  return WindowSystem::kNone;
}

bool NeedsDisplay(std::string_view platform) {
  return WindowSystemOf(platform) != WindowSystem::kNone;
}

std::string RunningPlatform() { return QGuiApplication::platformName().toStdString(); }

WindowSystem RunningWindowSystem() { return WindowSystemOf(RunningPlatform()); }

}  // namespace desktop::detail
