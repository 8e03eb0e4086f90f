// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>

#include "FakeBoard.h"
#include "drill/Drill.h"

namespace drill {

// The tests' one way into the drill's state: the counters start where a
// test says, as if that many tasks and wrong answers had gone before.
class DrillCounterPeer {
 public:
  static void StartCounters(Drill& drill, std::int32_t tasks, std::int32_t errors) {
    drill.state_.k_zad = tasks;
    drill.state_.k_osh = errors;
  }
};

}  // namespace drill

namespace drill_test {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

enum class Counter { Tasks, Errors };

void PrintTo(Counter c, std::ostream* os) { *os << (c == Counter::Tasks ? "tasks" : "errors"); }

struct EdgeCase {
  const char* name;
  std::int32_t start;
  int presses;
  std::int32_t count;
  const char* text;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// A count never turns negative: past the largest 32-bit value it holds
// there, and below it reads as it always has.
const EdgeCase kEdges[] = {
    {"counts_far_below_the_limit", 999'999'999, 1, 1'000'000'000, "1000000000"},
    {"reaches_the_limit", kMax - 1, 1, kMax, "2147483647"},
    {"holds_at_the_limit", kMax, 1, kMax, "2147483647"},
    {"holds_past_the_limit", kMax - 2, 5, kMax, "2147483647"},
};

class DrillCounterEdge : public DrillFixture,
                         public ::testing::WithParamInterface<std::tuple<Counter, EdgeCase>> {};

TEST_P(DrillCounterEdge, NeverWrapsToANegativeCount) {
  const auto& [counter, c] = GetParam();
  Show(Mode::Addition, {37, 45, 12, 55});
  drill::DrillCounterPeer::StartCounters(drill, c.start, c.start);
  for (int i = 0; i < c.presses; ++i) {
    if (counter == Counter::Tasks) {
      ScriptExample(random, Mode::Addition, {1, 2, 3, 4});
      drill.NewTask();
    } else {
      Press(drill, "9?");
      ASSERT_EQ(board.Text(Field::L_ver), "ошибка");
    }
  }
  const Field label = counter == Counter::Tasks ? Field::Lbl_zad : Field::Lbl_osh;
  const auto count = [&] {
    return counter == Counter::Tasks ? drill.State().k_zad : drill.State().k_osh;
  };
  EXPECT_EQ(count(), c.count);
  EXPECT_EQ(board.Text(label), c.text);

  // From wherever it stood, reset counts afresh: the new example is task 1.
  ScriptExample(random, Mode::Addition, {5, 6, 7, 8});
  drill.Reset();
  EXPECT_EQ(count(), counter == Counter::Tasks ? 1 : 0);
  EXPECT_EQ(board.Text(label), counter == Counter::Tasks ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, DrillCounterEdge,
                         ::testing::Combine(::testing::Values(Counter::Tasks, Counter::Errors),
                                            ::testing::ValuesIn(kEdges)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Counter::Tasks
                                                  ? "tasks_"
                                                  : "errors_") +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace drill_test
