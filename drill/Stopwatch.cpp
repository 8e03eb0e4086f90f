// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/Stopwatch.h"

#include "drill/Decimal.h"

namespace drill {

void Stopwatch::Startup() {
  // n_s is zero from construction; the digit labels keep their design "0".
  state_.n_ds = 0;
  state_.n_m = 0;
  state_.n_dm = 0;
  state_.sek_vkl = 0;
}

// Starting always begins at 00:00; a stopped time stays on the face but
// cannot be resumed.
void Stopwatch::StartStop() {
  if (state_.sek_vkl != 0) {
    state_.sek_vkl = 0;
    board_.SetTimerEnabled(false);
    return;
  }
  state_.n_s = 0;
  state_.n_ds = 0;
  state_.n_m = 0;
  state_.n_dm = 0;
  Show();
  board_.SetTimerEnabled(true);
  state_.sek_vkl = 1;
}

// One second more; after 59:59 the face starts again at 00:00.
void Stopwatch::Tick() {
  if (++state_.n_s == 10) {
    state_.n_s = 0;
    ++state_.n_ds;
  }
  if (state_.n_ds == 6) {
    state_.n_ds = 0;
    ++state_.n_m;
  }
  if (state_.n_m == 10) {
    state_.n_m = 0;
    ++state_.n_dm;
  }
  if (state_.n_dm == 6) state_.n_dm = 0;
  Show();
}

void Stopwatch::Show() {
  board_.SetCaption(Field::Ls, IntToStr(state_.n_s));
  board_.SetCaption(Field::Lds, IntToStr(state_.n_ds));
  board_.SetCaption(Field::Lm, IntToStr(state_.n_m));
  board_.SetCaption(Field::Ldm, IntToStr(state_.n_dm));
}

}  // namespace drill
