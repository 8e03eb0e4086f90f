// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The lines the start may write on the terminal before there is a window,
// as the library writes them in English. Each is a format whose fields %1,
// %2 ... are filled in that order; the words are translated as a whole, so
// a language puts the fields where its grammar wants them. A program that
// speaks another language hands in a translator (desktop::StartVoice) that
// gives each format in its words, with the same fields.

#include <initializer_list>
#include <string>
#include <string_view>

namespace desktop {

namespace start_words {

// The line for no display at all: %1 is what did not answer, one or more
// of the four below joined by ", ".
inline constexpr std::string_view kNoDisplay = "no display to open the window on: %1";
inline constexpr std::string_view kDisplayUnset = "DISPLAY is not set";
inline constexpr std::string_view kNoXServer = "no X server answers at DISPLAY %1";
inline constexpr std::string_view kWaylandUnset = "WAYLAND_DISPLAY is not set";
inline constexpr std::string_view kNoCompositor =
    "no Wayland compositor answers at WAYLAND_DISPLAY %1";

// What the system runs short of.
inline constexpr std::string_view kFewThreads =
    "too few threads can start: %1 of the %2 the window needs (%3)";
inline constexpr std::string_view kFewFiles =
    "too few files may be open: the limit is %1, the window needs %2";
inline constexpr std::string_view kLittleMemory =
    "not enough memory: the address space is limited to %1 KiB, the window needs %2 KiB";

// The display was there but the window could not open: %1 is why, one of
// the two below or the toolkit's own complaint.
inline constexpr std::string_view kCannotOpen = "cannot open the window: %1";
inline constexpr std::string_view kNoPlatform = "no platform of the toolkit could start";
// %1 the displays asked (the three below), %2 how often, %3 over how long.
inline constexpr std::string_view kRefused = "%1 refused the connection %2 times in %3 ms";
inline constexpr std::string_view kXServerAt = "the X server at DISPLAY %1";
inline constexpr std::string_view kCompositorAt = "the Wayland compositor at WAYLAND_DISPLAY %1";
inline constexpr std::string_view kBoth = "%1 and %2";
inline constexpr std::string_view kTheDisplay = "the display";

// Every format above, for a translator's test that it leaves none out.
inline constexpr std::string_view kAll[] = {
    kNoDisplay,  kDisplayUnset, kNoXServer,    kWaylandUnset, kNoCompositor,
    kFewThreads, kFewFiles,     kLittleMemory, kCannotOpen,   kNoPlatform,
    kRefused,    kXServerAt,    kCompositorAt, kBoth,         kTheDisplay,
};

}  // namespace start_words

// Gives one of the formats above in the program's language; where it has
// none, the English one it was given.
using StartTranslator = std::string_view (*)(std::string_view english);

// How the start speaks: every line begins with the program's name and a
// colon, and its words go through the translator when there is one.
struct StartVoice {
  std::string_view program;
  StartTranslator translate = nullptr;
};

// `format` with each %1 ... %9 replaced by that field, once: a field's own
// "%" is left as it is. A field the format has no number for is dropped;
// a "%" not followed by a number given stays.
std::string Filled(std::string_view format, std::initializer_list<std::string_view> fields);

namespace detail {

// The voice the program handed in (CheckDisplay keeps it), for the lines
// of the rest of the start; until then the process's own name in English.
void KeepVoice(const StartVoice& voice);
// `format` translated and filled.
std::string Said(std::string_view format, std::initializer_list<std::string_view> fields = {});
// The name a line begins with.
std::string ProgramName();

}  // namespace detail

}  // namespace desktop
