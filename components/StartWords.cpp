// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/StartWords.h"

#include <cerrno>
#include <cstring>

namespace desktop {

std::string Filled(std::string_view format, std::initializer_list<std::string_view> fields) {
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
      const std::size_t n = std::size_t(format[i + 1] - '1');
      if (n < fields.size()) {
        out += *(fields.begin() + n);
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

namespace detail {
namespace {

// Set once, first thing in main, before the start makes any thread; only
// read after that (Qt's message handler among them, on any thread).
StartVoice voice;

}  // namespace

void KeepVoice(const StartVoice& given) { voice = given; }

std::string Said(std::string_view format, std::initializer_list<std::string_view> fields) {
  return Filled(voice.translate ? voice.translate(format) : format, fields);
}

std::string ProgramName() {
  if (!voice.program.empty()) return std::string(voice.program);
#ifdef __GLIBC__
  return program_invocation_short_name;
#else
  return "program";
#endif
}

}  // namespace detail
}  // namespace desktop
