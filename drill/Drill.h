#pragma once

#include <cstdint>
#include <string>

#include "drill/Board.h"
#include "drill/Decimal.h"
#include "drill/Random.h"

namespace drill {

// The drill: the examples, the answer keypad and its check, and the
// stopwatch. It owns no texts of its own; it reads and writes the board's
// captions. It does not know about windows, fonts or timers beyond the Board.
class Drill {
 public:
  Drill(Board& board, Random& random);
  void Startup();           // drill start-up (seeds, empties fields, counters' labels "0", otv_pr 0)
  void SelectAddition();    // SB1Click
  void SelectSubtraction(); // SB2Click
  void Reset();             // SpeedButton3Click
  void NewTask();           // SB_zadClick
  void Digit(int digit);    // Image4Click..Image13Click
  void Comma();             // Image14Click
  void Delete();            // Image15Click
  void Check();             // Image16Click
  void StopwatchStartup();  // in FormCreate
  void StopwatchStartStop();// Image17Click
  void StopwatchTick();     // Timer1Timer

  // The state variables, under their own names, zero/empty at construction.
  std::int32_t rezhim = 0, k_zad = 0, k_osh = 0;
  double c_pr1 = 0, c_pr2 = 0, d_pr1 = 0, d_pr2 = 0;
  char razd = '\0';
  std::string s_pr1, s_pr2;
  Dec x_pr1, x_pr2, otv_pr;
  std::int32_t n_s = 0, n_ds = 0, n_m = 0, n_dm = 0, sek_vkl = 0;

 private:
  struct Mode;
  void Select(const Mode& mode);
  void DrawAddition();
  void DrawSubtraction();
  std::string OperandText(double whole, double fraction_digits) const;
  void LayOutRow();
  void SetAnswer(std::string_view answer);
  void ShowStopwatch();

  Board& board_;
  Random& random_;
};

}  // namespace drill
