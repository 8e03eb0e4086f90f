// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/StartWords.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

namespace w = desktop::start_words;

// Picks the language of the start's lines from the locale settings and looks up their Russian
// wording. StartTranslatorFor checks the locale name with RussianInUtf8 and hands back InRussian
// or null. InRussian then searches a constant table keyed by the whole English format, so a key
// must match its English line exactly.
struct Words {
  std::string_view english;
  std::string_view russian;
};

// The same fields as the English, in the order Russian wants them. Where a
// number would need a plural ending, the line names the thing first
// ("отказов: 3"), which reads right with any number.
constexpr Words kRussian[] = {
    {w::kNoDisplay, "не найден дисплей, на котором можно открыть окно: %1"},
    {w::kDisplayUnset, "переменная DISPLAY не задана"},
    {w::kNoXServer, "X-сервер на DISPLAY %1 не отвечает"},
    {w::kWaylandUnset, "переменная WAYLAND_DISPLAY не задана"},
    {w::kNoCompositor, "композитор Wayland на WAYLAND_DISPLAY %1 не отвечает"},
    {w::kFewThreads, "слишком мало потоков: запустилось %1 из %2, нужных окну (%3)"},
    {w::kFewFiles, "разрешено открыть слишком мало файлов: предел %1, окну нужно %2"},
    {w::kLittleMemory,
     "не хватает памяти: адресное пространство ограничено %1 КиБ, окну нужно %2 КиБ"},
    {w::kCannotOpen, "не удаётся открыть окно: %1"},
    {w::kNoPlatform, "не запустилась ни одна платформа Qt"},
    {w::kRefused, "%1 не принимает соединение (отказов: %2 за %3 мс)"},
    {w::kXServerAt, "X-сервер на DISPLAY %1"},
    {w::kCompositorAt, "композитор Wayland на WAYLAND_DISPLAY %1"},
    {w::kBoth, "%1 и %2"},
    {w::kTheDisplay, "дисплей"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, so each byte goes in as unsigned
  // char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// A locale's name: language[_territory][.codeset][@modifier].
bool RussianInUtf8(std::string_view name) {
  // The modifier goes first, or it would stay glued to the codeset and spoil the comparison below.
  name = name.substr(0, name.find('@'));
  const std::size_t dot = name.find('.');
  const std::string_view codeset = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  // Whichever separator comes first ends the language: in "ru_RU.UTF-8" it is '_' at 2, in
  // "ru.utf8" the dot at 2. With neither, npos keeps the whole name.
  const std::string_view language = name.substr(0, std::min(name.find('_'), dot));
  const std::string set = Lower(codeset);
  return language == "ru" && (set == "utf-8" || set == "utf8");
}

}  // namespace

std::string_view InRussian(std::string_view english) {
  for (const Words& words : kRussian)
    if (words.english == english) return words.russian;
  // This is the caller's own view, valid only as long as the caller's text.
  return english;
}

desktop::StartTranslator StartTranslatorFor(const char* lcAll, const char* lcMessages,
                                            const char* lang) {
  // The first non-empty name decides alone: LC_ALL=C gives null even when LANG is ru_RU.UTF-8.
  for (const char* name : {lcAll, lcMessages, lang})
    if (name && *name) return RussianInUtf8(name) ? InRussian : nullptr;
  return nullptr;
}
