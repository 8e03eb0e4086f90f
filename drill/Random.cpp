// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/Random.h"

#include <cassert>
#include <chrono>

namespace drill {

// Seeds through SeedWith from the clock's nanosecond count, so that Seed() afterwards returns the
// value that replays this run.
void ClockRandom::Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  SeedWith(static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void ClockRandom::SeedWith(std::uint64_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

int ClockRandom::Below(int n) {
  // With n below 1 the range's upper end, n - 1, would fall below 0.
  assert(n >= 1);
  return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

}  // namespace drill
