// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The drill in the page: the same drill and stopwatch as the desktop
// window, compiled to WebAssembly, with a board whose labels are the
// page's elements. The page's script (web/kramelit.js) keeps the elements;
// this side calls it through Module.board and is called through the
// exported functions below, one per key of the window.

#include "drill/Board.h"
#include "drill/Drill.h"
#include "drill/Random.h"
#include "drill/Spoken.h"
#include "drill/Stopwatch.h"

#include <emscripten.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace {

// clang-format off
EM_JS(void, BoardSetCaption, (int field, const char* text, int length), {
  Module.board.setCaption(field, UTF8ToString(text, length));
});
EM_JS(void, BoardAppend, (int field, const char* text, int length), {
  Module.board.append(field, UTF8ToString(text, length));
});
EM_JS(void, BoardRemoveLast, (int field), { Module.board.removeLast(field); });
EM_JS(int, BoardCaptionIs, (int field, const char* text, int length), {
  return Module.board.caption(field) === UTF8ToString(text, length) ? 1 : 0;
});
EM_JS(int, BoardCaptionContains, (int field, int ascii), {
  return Module.board.caption(field).indexOf(String.fromCharCode(ascii)) >= 0 ? 1 : 0;
});
EM_JS(int, BoardLeft, (int field), { return Module.board.left(field); });
EM_JS(int, BoardWidth, (int field), { return Module.board.width(field); });
EM_JS(void, BoardSetLeft, (int field, int left), { Module.board.setLeft(field, left); });
EM_JS(void, BoardSetTop, (int field, int top), { Module.board.setTop(field, top); });
EM_JS(void, BoardSetFontSize, (int field, int points), {
  Module.board.setFontSize(field, points);
});
EM_JS(void, BoardSetModeDotTop, (int top), { Module.board.setModeDotTop(top); });
EM_JS(void, BoardSetTimerEnabled, (int enabled), { Module.board.setTimerEnabled(!!enabled); });
EM_JS(void, BoardNameField, (int field, const char* name, int length), {
  Module.board.nameField(field, UTF8ToString(name, length));
});
// The clock is too coarse a seed in a browser, where two pages started in
// the same millisecond would draw the same examples.
EM_JS(std::uint32_t, RandomWord, (), {
  return crypto.getRandomValues(new Uint32Array(1))[0];
});
// clang-format on

int Index(drill::Field f) { return static_cast<int>(f); }

class PageBoard final : public drill::Board {
 public:
  void SetCaption(drill::Field f, std::string_view utf8) override {
    BoardSetCaption(Index(f), utf8.data(), int(utf8.size()));
  }
  void AppendToCaption(drill::Field f, std::string_view utf8) override {
    BoardAppend(Index(f), utf8.data(), int(utf8.size()));
  }
  void RemoveLastCharacter(drill::Field f) override { BoardRemoveLast(Index(f)); }
  bool CaptionIs(drill::Field f, std::string_view utf8) const override {
    return BoardCaptionIs(Index(f), utf8.data(), int(utf8.size()));
  }
  bool CaptionContains(drill::Field f, char ascii) const override {
    return BoardCaptionContains(Index(f), ascii);
  }
  int Left(drill::Field f) const override { return BoardLeft(Index(f)); }
  int Width(drill::Field f) const override { return BoardWidth(Index(f)); }
  void SetLeft(drill::Field f, int left) override { BoardSetLeft(Index(f), left); }
  void SetTop(drill::Field f, int top) override { BoardSetTop(Index(f), top); }
  void SetFontSize(drill::Field f, int points) override { BoardSetFontSize(Index(f), points); }
  void SetModeDotTop(int top) override { BoardSetModeDotTop(top); }
  void SetTimerEnabled(bool enabled) override { BoardSetTimerEnabled(enabled); }
};

class CryptoRandom final : public drill::Random {
 public:
  void Randomize() override {
    engine_.seed(std::uint64_t(RandomWord()) << 32 | RandomWord());
  }
  int Below(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

 private:
  std::mt19937_64 engine_;
};

PageBoard theBoard;
CryptoRandom theRandom;
drill::Drill theDrill(theBoard, theRandom);
drill::Stopwatch theStopwatch(theBoard);

// The page hands a caption in through this buffer and reads the words back
// from the returned string, both UTF-8 and NUL-terminated.
char theText[256];
std::string theWords;

}  // namespace

extern "C" {

// The window's start: the drill and the stopwatch start up, then addition
// is chosen, as the window does once it is made.
EMSCRIPTEN_KEEPALIVE void kramelit_start() {
  for (std::size_t f = 0; f < drill::kFieldCount; ++f)
    BoardNameField(int(f), drill::kFieldNames[f].data(), int(drill::kFieldNames[f].size()));
  theDrill.Startup();
  theStopwatch.Startup();
  theDrill.SelectAddition();
}

EMSCRIPTEN_KEEPALIVE void kramelit_addition() { theDrill.SelectAddition(); }
EMSCRIPTEN_KEEPALIVE void kramelit_subtraction() { theDrill.SelectSubtraction(); }
EMSCRIPTEN_KEEPALIVE void kramelit_task() { theDrill.NewTask(); }
EMSCRIPTEN_KEEPALIVE void kramelit_reset() { theDrill.Reset(); }
EMSCRIPTEN_KEEPALIVE void kramelit_digit(int digit) { theDrill.Digit(digit); }
EMSCRIPTEN_KEEPALIVE void kramelit_comma() { theDrill.Comma(); }
EMSCRIPTEN_KEEPALIVE void kramelit_delete() { theDrill.Delete(); }
EMSCRIPTEN_KEEPALIVE void kramelit_check() { theDrill.Check(); }
EMSCRIPTEN_KEEPALIVE void kramelit_stopwatch() { theStopwatch.StartStop(); }
EMSCRIPTEN_KEEPALIVE void kramelit_tick() { theStopwatch.Tick(); }
EMSCRIPTEN_KEEPALIVE int kramelit_mode() { return theDrill.State().rezhim; }
EMSCRIPTEN_KEEPALIVE int kramelit_stopwatch_running() { return theStopwatch.State().sek_vkl; }

// The words a screen reader says for a number ("37,45") and for the
// stopwatch's time, as the desktop window says them.
EMSCRIPTEN_KEEPALIVE char* kramelit_text() { return theText; }
EMSCRIPTEN_KEEPALIVE const char* kramelit_spoken_number(int length) {
  if (length < 0 || length >= int(sizeof theText)) length = 0;
  theWords = drill::SpokenNumber(std::string_view(theText, std::size_t(length)));
  return theWords.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_spoken_time(int minutes, int seconds) {
  theWords = drill::SpokenTime(minutes, seconds);
  return theWords.c_str();
}

}  // extern "C"
