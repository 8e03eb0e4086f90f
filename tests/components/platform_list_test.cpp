// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one reading of a list of Qt's platforms, and what is made of it: the
// window system each platform stands on, the Wayland entries left out where
// no compositor answers, and the words for what refused.

#include "components/StartWords.h"
#include "components/linux/PlatformChoice.h"
#include "components/linux/Session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace desktop::detail {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries Parsed(const char* list) {
  Entries entries;
  for (const PlatformEntry& e : ParsePlatformList(list)) entries.emplace_back(e.entry, e.name);
  return entries;
}

TEST(DesktopPlatformList, EntriesKeepTheirOptionsAndAreNamedByWhatComesBeforeTheFirstColon) {
  const struct {
    const char* list;
    Entries entries;
  } kCases[] = {
      {"xcb;wayland", {{"xcb", "xcb"}, {"wayland", "wayland"}}},
      {"xcb:fontengine=freetype;wayland-egl",
       {{"xcb:fontengine=freetype", "xcb"}, {"wayland-egl", "wayland-egl"}}},
      {"offscreen:configfile=/a:b.json", {{"offscreen:configfile=/a:b.json", "offscreen"}}},
      {";;xcb;", {{"xcb", "xcb"}}},
      {":option", {{":option", ""}}},
      {"", {}},
      {";", {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Parsed(c.list), c.entries) << c.list;
}

TEST(DesktopPlatformList, EachPlatformStandsOnOneWindowSystem) {
  const struct {
    const char* platform;
    WindowSystem system;
  } kCases[] = {
      {"xcb", WindowSystem::kX11},
      {"wayland", WindowSystem::kWayland},
      {"wayland-egl", WindowSystem::kWayland},
      {"wayland-brcm", WindowSystem::kWayland},
      {"xcbx", WindowSystem::kNone},
      {"XCB", WindowSystem::kNone},
      {"minimal", WindowSystem::kNone},
      {"offscreen", WindowSystem::kNone},
      {"", WindowSystem::kNone},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WindowSystemOf(c.platform), c.system) << c.platform;
    EXPECT_EQ(NeedsDisplay(c.platform), c.system != WindowSystem::kNone) << c.platform;
  }
}

// The variables the words and the compositor's socket are taken from, set
// for one test and put back after it.
class DesktopPlatformWords : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("DISPLAY", ":5", 1);
    setenv("WAYLAND_DISPLAY", "no-such-compositor", 1);
    setenv("XDG_RUNTIME_DIR", ::testing::TempDir().c_str(), 1);
    unsetenv("WAYLAND_SOCKET");
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                           "WAYLAND_SOCKET"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DesktopPlatformWords, TheLineNamesEachDisplayOnceAndOnlyThoseThatWereAsked) {
  const struct {
    const char* platforms;
    const char* said;
  } kCases[] = {
      {"xcb;wayland;minimal",
       "the X server at DISPLAY \":5\" and the Wayland compositor at WAYLAND_DISPLAY "
       "\"no-such-compositor\""},
      {"xcb:option;xcb;minimal", "the X server at DISPLAY \":5\""},
      {"wayland-egl;wayland", "the Wayland compositor at WAYLAND_DISPLAY \"no-such-compositor\""},
      {"minimal", "the display"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Displays(c.platforms), c.said) << c.platforms;
}

// A program that speaks another language hands in its words; the line is
// made of those, the displays' names kept as they are.
TEST_F(DesktopPlatformWords, TheLineIsInTheWordsTheProgramHandedIn) {
  struct Restore {
    ~Restore() { desktop::detail::KeepVoice({}); }
  } restore;
  desktop::detail::KeepVoice({"prog", [](std::string_view english) -> std::string_view {
                                if (english == desktop::start_words::kXServerAt) return "X at %1";
                                if (english == desktop::start_words::kBoth) return "%2 + %1";
                                return english;
                              }});
  EXPECT_EQ(Displays("xcb;wayland"),
            "the Wayland compositor at WAYLAND_DISPLAY \"no-such-compositor\" + X at \":5\"");
  EXPECT_EQ(desktop::detail::ProgramName(), "prog");
}

TEST_F(DesktopPlatformWords, ASilentCompositorLeavesTheListAndTheOthersKeepTheirOptions) {
  EXPECT_EQ(WithoutSilentCompositors("xcb:option=1;wayland;wayland-egl:x;minimal"),
            "xcb:option=1;minimal");
  EXPECT_EQ(WithoutSilentCompositors("wayland"), "");
  // An inherited connection is taken on trust.
  setenv("WAYLAND_SOCKET", "3", 1);
  EXPECT_EQ(WithoutSilentCompositors("wayland;xcb"), "wayland;xcb");
}

}  // namespace
}  // namespace desktop::detail
