#include "drill/Drill.h"

namespace drill {

// The stopwatch runs beside the drill and shares nothing with it but the
// board: MM:SS as four digit labels, Ldm Lm : Lds Ls.

void Drill::StopwatchStartup() {
  // n_s is zero from construction; the digit labels keep their design "0".
  n_ds = 0;
  n_m = 0;
  n_dm = 0;
  sek_vkl = 0;
}

// Starting always begins at 00:00; a stopped time stays on the face but
// cannot be resumed.
void Drill::StopwatchStartStop() {
  if (sek_vkl != 0) {
    sek_vkl = 0;
    board_.SetTimerEnabled(false);
    return;
  }
  n_s = 0;
  n_ds = 0;
  n_m = 0;
  n_dm = 0;
  ShowStopwatch();
  board_.SetTimerEnabled(true);
  sek_vkl = 1;
}

// One second more; after 59:59 the face starts again at 00:00.
void Drill::StopwatchTick() {
  if (++n_s == 10) {
    n_s = 0;
    ++n_ds;
  }
  if (n_ds == 6) {
    n_ds = 0;
    ++n_m;
  }
  if (n_m == 10) {
    n_m = 0;
    ++n_dm;
  }
  if (n_dm == 6) n_dm = 0;
  ShowStopwatch();
}

void Drill::ShowStopwatch() {
  board_.SetCaption(Field::Ls, IntToStr(n_s));
  board_.SetCaption(Field::Lds, IntToStr(n_ds));
  board_.SetCaption(Field::Lm, IntToStr(n_m));
  board_.SetCaption(Field::Ldm, IntToStr(n_dm));
}

}  // namespace drill
