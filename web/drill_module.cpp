// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The drill in the page: the same drill and stopwatch as the desktop
// window, compiled to WebAssembly, with a board whose labels are the
// page's elements. The page's script (web/kramelit.js) keeps the elements;
// this side calls it through Module.board and is called through the
// exported functions below, one per key of the window, and one for each
// text a screen reader reads or hears, made as the desktop window makes
// them (drill/Announce).

#include "drill/Announce.h"
#include "drill/Board.h"
#include "drill/Drill.h"
#include "drill/Random.h"
#include "drill/Stopwatch.h"

#include <emscripten.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>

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
// A field's caption, or a label's by its name, cut to its first `longest`
// characters, into the buffer as UTF-8; gives the bytes written. UTF-8
// takes at most 3 bytes for each UTF-16 unit, so a `longest` of less than a
// third of the buffer always fits whole.
EM_JS(int, BoardCaptionInto, (int field, int longest, char* buffer, int size), {
  const bytes = new TextEncoder().encode(Module.board.caption(field).slice(0, longest));
  HEAPU8.set(bytes.subarray(0, size), buffer);
  return Math.min(bytes.length, size);
});
EM_JS(int, LabelCaptionInto, (const char* name, int longest, char* buffer, int size), {
  const bytes = new TextEncoder().encode(Module.board.label(UTF8ToString(name)).slice(0, longest));
  HEAPU8.set(bytes.subarray(0, size), buffer);
  return Math.min(bytes.length, size);
});
// What the stopwatch key does, its own description in the page.
EM_JS(int, StopwatchKeyDoesInto, (int longest, char* buffer, int size), {
  const bytes = new TextEncoder().encode(Module.board.stopwatchKeyDoes().slice(0, longest));
  HEAPU8.set(bytes.subarray(0, size), buffer);
  return Math.min(bytes.length, size);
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

// What the page shows that the words need, read into this buffer; the
// words go back in the returned string, NUL-terminated UTF-8.
char theText[256];
std::string theWords;
constexpr int kLongestWord = int(sizeof theText) / 3 - 1;

std::string_view Caption(drill::Field f, int longest = kLongestWord) {
  return {theText, std::size_t(BoardCaptionInto(Index(f), longest, theText, sizeof theText))};
}
// The words beside the counters, the labels Label1 and Label6.
std::string_view LabelCaption(const char* name) {
  return {theText, std::size_t(LabelCaptionInto(name, kLongestWord, theText, sizeof theText))};
}

const char* Said(std::string words) {
  theWords = std::move(words);
  return theWords.c_str();
}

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

// The texts a screen reader reads and hears, as the desktop window says
// them; each stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kramelit_example_words() {
  return Said(drill::ExampleWords(theDrill.State()));
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_task_words() {
  return Said(drill::TaskWords(theDrill.State()));
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_new_task_words() {
  return Said(drill::NewTaskWords(theDrill.State()));
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_reset_words() {
  const std::string tasks(LabelCaption("Label1"));
  return Said(drill::ResetWords(theDrill.State(), tasks, LabelCaption("Label6")));
}
// Each caption is copied out of the one buffer before the next is read.
EMSCRIPTEN_KEEPALIVE const char* kramelit_everything_words() {
  const std::string answer(Caption(drill::Field::L_otv, int(drill::kLongestSpokenAnswer) + 1));
  const std::string verdict(Caption(drill::Field::L_ver));
  const std::string tasks(LabelCaption("Label1"));
  return Said(drill::EverythingWords(theDrill.State(), answer, verdict, tasks,
                                     LabelCaption("Label6")));
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_answer_words() {
  return Said(
      drill::AnswerWords(Caption(drill::Field::L_otv, int(drill::kLongestSpokenAnswer) + 1)));
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_verdict_words() {
  const std::string verdict(Caption(drill::Field::L_ver));
  return Said(drill::VerdictWords(verdict, LabelCaption("Label6"), theDrill.State()));
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_tasks_words() {
  return Said(drill::CounterWords(LabelCaption("Label1"), theDrill.State().k_zad));
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_errors_words() {
  return Said(drill::CounterWords(LabelCaption("Label6"), theDrill.State().k_osh));
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_stopwatch_words() {
  return Said(drill::StopwatchWords(theStopwatch.State()));
}
// The stopwatch key's description, its time first, read as the focus
// reaches the key; the rest is the key's own description.
EMSCRIPTEN_KEEPALIVE const char* kramelit_stopwatch_key_words() {
  const std::string_view what(
      theText, std::size_t(StopwatchKeyDoesInto(kLongestWord, theText, sizeof theText)));
  return Said(drill::StopwatchKeyWords(theStopwatch.State(), what));
}
EMSCRIPTEN_KEEPALIVE const char* kramelit_stopwatch_switch_words() {
  return Said(drill::StopwatchSwitchWords(theStopwatch.State()));
}

}  // extern "C"
