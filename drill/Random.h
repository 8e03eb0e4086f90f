// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <random>

namespace drill {

// The random source: the program uses ClockRandom; tests script the draws.
class Random {
 public:
  virtual ~Random() = default;
  virtual void Randomize() = 0;  // seed from the clock
  virtual int Below(int n) = 0;  // 0 .. n-1, each equally likely; n >= 1
};

// Seeded from the clock once, at the drill's start-up. The seed can be read
// back (and set) so that a run of draws can be reproduced.
class ClockRandom final : public Random {
 public:
  void Randomize() override;
  int Below(int n) override;

  void SeedWith(std::uint64_t seed);
  std::uint64_t Seed() const { return seed_; }

 private:
  std::uint64_t seed_ = std::mt19937_64::default_seed;
  std::mt19937_64 engine_{seed_};
};

}  // namespace drill
