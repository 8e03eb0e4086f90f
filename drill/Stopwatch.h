// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "drill/Board.h"

namespace drill {

// The stopwatch's counters under their own names, zero until it first runs.
struct StopwatchState {
  std::int32_t n_s = 0;      // units of seconds, 0..9
  std::int32_t n_ds = 0;     // tens of seconds, 0..5
  std::int32_t n_m = 0;      // units of minutes, 0..9
  std::int32_t n_dm = 0;     // tens of minutes, 0..5
  std::int32_t sek_vkl = 0;  // 1 while it runs
};

// A minutes-and-seconds stopwatch beside the drill: it shares nothing with
// it but the board, where it shows MM:SS as four digit labels (Ldm Lm : Lds
// Ls) and switches the timer that ticks it once a second.
class Stopwatch {
 public:
  explicit Stopwatch(Board& board) : board_(board) {}
  void Startup();    // in FormCreate
  void StartStop();  // Image17Click
  void Tick();       // Timer1Timer

  // Read here, changed only by the operations above.
  const StopwatchState& State() const { return state_; }

 private:
  void Show();

  Board& board_;
  StopwatchState state_;
};

}  // namespace drill
