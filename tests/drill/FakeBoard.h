// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>

#include "drill/Drill.h"
#include "drill/Stopwatch.h"

namespace drill_test {

using drill::Field;
using drill::FieldName;
using drill::kFieldCount;

inline std::size_t CodePoints(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A board with fixed, deterministic widths: every code point of a caption
// is a fixed number of pixels wide, and that number differs from label to
// label, so a layout that reads the wrong label's width lands elsewhere. An
// empty caption measures as one blank, as an auto-sized label does.
class FakeBoard final : public drill::Board {
 public:
  struct Label {
    std::string caption;
    int left = 0;
    int top = 0;
    int font_points = 0;
  };

  FakeBoard() {
    // The layout's placeholders and design places, so that a field the
    // drill forgets to write shows up in the tests.
    for (std::size_t i = 0; i < kFieldCount; ++i)
      labels_[i].caption = std::string(FieldName(static_cast<Field>(i)));
    for (Field f : {Field::Ls, Field::Lds, Field::Lm, Field::Ldm}) At(f).caption = "0";
    for (Field f : {Field::L_pr1, Field::L_pr2, Field::L_ravno, Field::L_otv}) At(f).top = 116;
    At(Field::L_pr1).left = 57;
    At(Field::L_znak).top = 116;
    At(Field::L_znak).left = 120;
    At(Field::L_otv).left = 344;
  }

  static int PixelsPerCodePoint(Field f) {
    switch (f) {
      case Field::L_pr1: return 17;
      case Field::L_znak: return 23;
      case Field::L_pr2: return 16;
      case Field::L_ravno: return 19;
      case Field::L_otv: return 15;
      default: return 11;
    }
  }
  static int WidthOf(Field f, std::string_view caption) {
    return PixelsPerCodePoint(f) * static_cast<int>(std::max<std::size_t>(1, CodePoints(caption)));
  }

  void SetCaption(Field f, std::string_view utf8) override { At(f).caption = std::string(utf8); }
  void AppendToCaption(Field f, std::string_view utf8) override { At(f).caption += utf8; }
  // A whole UTF-8 character: its continuation bytes, then its lead byte.
  void RemoveLastCharacter(Field f) override {
    std::string& text = At(f).caption;
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
      text.pop_back();
    if (!text.empty()) text.pop_back();
  }
  bool CaptionIs(Field f, std::string_view utf8) const override { return At(f).caption == utf8; }
  bool CaptionContains(Field f, char ascii) const override {
    return At(f).caption.find(ascii) != std::string::npos;
  }
  int Left(Field f) const override { return At(f).left; }
  int Width(Field f) const override { return WidthOf(f, At(f).caption); }
  void SetLeft(Field f, int left) override { At(f).left = left; }
  void SetTop(Field f, int top) override { At(f).top = top; }
  void SetFontSize(Field f, int points) override { At(f).font_points = points; }
  void SetModeDotTop(int top) override { mode_dot_top = top; }
  void SetTimerEnabled(bool enabled) override {
    timer_enabled = enabled;
    ++timer_switches;
  }

  const Label& At(Field f) const { return labels_[static_cast<std::size_t>(f)]; }
  Label& At(Field f) { return labels_[static_cast<std::size_t>(f)]; }
  const std::string& Text(Field f) const { return At(f).caption; }

  // The stopwatch face as the pupil reads it: Ldm Lm : Lds Ls.
  std::string Face() const {
    return Text(Field::Ldm) + Text(Field::Lm) + ":" + Text(Field::Lds) + Text(Field::Ls);
  }

  int mode_dot_top = 0;
  bool timer_enabled = false;
  int timer_switches = 0;

 private:
  std::array<Label, kFieldCount> labels_;
};

// Draws come from a script; each draw must ask for the bound the script
// expects, so the order and the bounds of the draws are checked as well.
class ScriptedRandom final : public drill::Random {
 public:
  struct Draw {
    int bound;
    int value;
  };

  void Script(std::initializer_list<Draw> draws) { draws_.insert(draws_.end(), draws); }

  void Randomize() override { ++randomize_calls; }

  int Below(int n) override {
    ++draw_count;
    if (draws_.empty()) {
      ADD_FAILURE() << "unscripted draw #" << draw_count << " below " << n;
      return 0;
    }
    const Draw draw = draws_.front();
    draws_.pop_front();
    EXPECT_EQ(n, draw.bound) << "draw #" << draw_count << " asked for the wrong bound";
    EXPECT_LT(draw.value, n) << "the script itself is wrong";
    return draw.value;
  }

  std::size_t Left() const { return draws_.size(); }

  int randomize_calls = 0;
  int draw_count = 0;

 private:
  std::deque<Draw> draws_;
};

enum class Mode { Addition, Subtraction };

// The parts of one example in the order they are drawn.
struct Parts {
  int c_pr1, d_pr1, c_pr2, d_pr2;
};

inline void ScriptExample(ScriptedRandom& random, Mode mode, Parts p) {
  if (mode == Mode::Addition) {
    random.Script({{100, p.c_pr1}, {100, p.d_pr1}, {100, p.c_pr2}, {110, p.d_pr2}});
  } else {
    random.Script({{100, p.c_pr1}, {98, p.d_pr1}, {100, p.c_pr2}, {98, p.d_pr2}});
  }
}

// Keys as the pupil presses them: digits, ',' the comma key, '<' delete and
// '?' check.
inline void Press(drill::Drill& drill, std::string_view keys) {
  for (char key : keys) {
    if (key >= '0' && key <= '9') {
      drill.Digit(key - '0');
    } else if (key == ',') {
      drill.Comma();
    } else if (key == '<') {
      drill.Delete();
    } else if (key == '?') {
      drill.Check();
    } else {
      ADD_FAILURE() << "no key '" << key << "'";
    }
  }
}

// A drill and its stopwatch on a fake board whose draws the test scripts;
// every scripted draw must be used up by the end of the test.
class DrillFixture : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(random.Left(), 0u) << "scripted draws left unused"; }

  void Show(Mode mode, Parts parts) {
    ScriptExample(random, mode, parts);
    if (mode == Mode::Addition) {
      drill.SelectAddition();
    } else {
      drill.SelectSubtraction();
    }
  }

  FakeBoard board;
  ScriptedRandom random;
  drill::Drill drill{board, random};
  drill::Stopwatch stopwatch{board};
};

}  // namespace drill_test
