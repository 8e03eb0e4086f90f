// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The drill alone, without Qt: how many new tasks and checks it does per
// second on a board that only keeps captions and positions.

#include "drill/Board.h"
#include "drill/Decimal.h"
#include "drill/Drill.h"
#include "drill/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

using drill::Field;

// Captions, positions and a fixed width per character, like an auto-sized
// label with a monospaced face; the drill cannot tell the difference.
class MemoryBoard final : public drill::Board {
 public:
  const std::string& Caption(Field f) const { return At(f).caption; }
  void SetCaption(Field f, std::string_view utf8) override { At(f).caption.assign(utf8); }
  void AppendToCaption(Field f, std::string_view utf8) override { At(f).caption.append(utf8); }
  // The drill's own texts are ASCII, so one byte is one character here.
  void RemoveLastCharacter(Field f) override {
    if (!At(f).caption.empty()) At(f).caption.pop_back();
  }
  bool CaptionIs(Field f, std::string_view utf8) const override { return At(f).caption == utf8; }
  bool CaptionContains(Field f, char ascii) const override {
    return At(f).caption.find(ascii) != std::string::npos;
  }
  int Left(Field f) const override { return At(f).left; }
  int Width(Field f) const override {
    const std::string& text = At(f).caption;
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return 15 * static_cast<int>(std::max<std::ptrdiff_t>(1, characters));
  }
  void SetLeft(Field f, int left) override { At(f).left = left; }
  void SetTop(Field f, int top) override { At(f).top = top; }
  void SetFontSize(Field f, int points) override { At(f).points = points; }
  void SetModeDotTop(int top) override { dot_top_ = top; }
  void SetTimerEnabled(bool enabled) override { timer_ = enabled; }

 private:
  struct Label {
    std::string caption;
    int left = 0, top = 0, points = 0;
  };
  Label& At(Field f) { return labels_[static_cast<std::size_t>(f)]; }
  const Label& At(Field f) const { return labels_[static_cast<std::size_t>(f)]; }

  std::array<Label, drill::kFieldCount> labels_;
  int dot_top_ = 0;
  bool timer_ = false;
};

// A drill as the window starts it, in the given mode, with a fixed seed so
// that every run draws the same examples.
struct StartedDrill {
  explicit StartedDrill(bool subtraction) {
    drill.Startup();
    random.SeedWith(20240601);
    if (subtraction)
      drill.SelectSubtraction();
    else
      drill.SelectAddition();
  }
  MemoryBoard board;
  drill::ClockRandom random;
  drill::Drill drill{board, random};
};

void BM_NewTask(benchmark::State& state) {
  StartedDrill d(state.range(0) == 1);
  for (auto _ : state) {
    d.drill.NewTask();
    benchmark::DoNotOptimize(d.drill.State().otv_pr);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 1 ? "subtraction" : "addition");
}
BENCHMARK(BM_NewTask)->Arg(0)->Arg(1);

// Check compares the answer's text with the expected one; a wrong answer
// also counts the error and rewrites its counter.
void BM_Check(benchmark::State& state) {
  const bool right = state.range(0) == 1;
  StartedDrill d(false);
  const std::string answer = right ? drill::DecToStr(d.drill.State().otv_pr) : std::string("0,001");
  d.board.SetCaption(Field::L_otv, answer);
  for (auto _ : state) {
    d.drill.Check();
    benchmark::ClobberMemory();
  }
  if (d.board.Caption(Field::L_ver) != (right ? "верно" : "ошибка"))
    state.SkipWithError("the check gave the other verdict");
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(right ? "right answer" : "wrong answer");
}
BENCHMARK(BM_Check)->Arg(0)->Arg(1);

// One whole example: a new task, the right answer typed key by key, checked.
void BM_AnswerRound(benchmark::State& state) {
  StartedDrill d(false);
  for (auto _ : state) {
    d.drill.NewTask();
    for (char c : drill::DecToStr(d.drill.State().otv_pr)) {
      if (c == ',')
        d.drill.Comma();
      else
        d.drill.Digit(c - '0');
    }
    d.drill.Check();
  }
  // The typed answers must have been taken as right, or this timed the
  // wrong path.
  if (d.board.Caption(Field::L_ver) != "верно" || d.drill.State().k_osh != 0)
    state.SkipWithError("a typed right answer was not accepted");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnswerRound);

// A digit and a delete on an answer that is already this many characters
// long: the drill changes the answer at its end, so the pair should cost the
// same at every length (the label's own cost comes on top, in the window).
void BM_KeyPress(benchmark::State& state) {
  StartedDrill d(false);
  d.board.SetCaption(Field::L_otv, std::string(static_cast<std::size_t>(state.range(0)), '7'));
  for (auto _ : state) {
    d.drill.Digit(5);
    d.drill.Delete();
    benchmark::ClobberMemory();
  }
  if (d.board.Caption(Field::L_otv).size() != static_cast<std::size_t>(state.range(0)))
    state.SkipWithError("the answer did not come back to its length");
  state.SetItemsProcessed(2 * state.iterations());
  state.SetLabel(std::to_string(state.range(0)) + " characters");
}
BENCHMARK(BM_KeyPress)->Arg(1)->Arg(100)->Arg(10000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
