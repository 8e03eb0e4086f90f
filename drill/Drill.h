// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drill/Board.h"
#include "drill/Decimal.h"
#include "drill/Random.h"

namespace drill {

// The texts the drill writes on the board that a reader of the board
// compares or says: the topics of the two modes and the two verdicts; UTF-8.
inline constexpr char kAdditionTopic[] = "Сложение дробей";
inline constexpr char kSubtractionTopic[] = "Вычитание дробей";
inline constexpr char kRight[] = "верно";
inline constexpr char kWrong[] = "ошибка";

// The drill's state variables under their own names, zero or empty until
// the drill first changes them.
struct DrillState {
  std::int32_t rezhim = 0;  // 0 none yet, 1 addition, 2 subtraction
  std::int32_t k_zad = 0;   // tasks given; holds at its largest value rather than wrap
  std::int32_t k_osh = 0;   // wrong answers checked; likewise
  double c_pr1 = 0, c_pr2 = 0, d_pr1 = 0, d_pr2 = 0;
  char razd = '\0';
  std::string s_pr1, s_pr2;
  Dec x_pr1, x_pr2, otv_pr;
};

// The drill: the examples, the answer keypad and its check. It owns no texts
// of its own; it reads and writes the board's captions. Of the window it
// knows only what the board offers: it sets the sign's font size and the
// places of the sign and the mode dot, and lays the example row out in the
// board's pixels from the labels' widths. The stopwatch is not its business.
class Drill {
 public:
  Drill(Board& board, Random& random);
  void Startup();         // drill start-up (seeds, empties fields, counters' labels "0", otv_pr 0)
  void SelectAddition();  // SB1Click
  void SelectSubtraction();  // SB2Click
  void Reset();              // SpeedButton3Click
  void NewTask();            // SB_zadClick
  void Digit(int digit);     // Image4Click..Image13Click
  void Comma();              // Image14Click
  void Delete();             // Image15Click
  void Check();              // Image16Click

  // Read here, changed only by the operations above.
  const DrillState& State() const { return state_; }

 private:
  struct Mode;
  void Select(const Mode& mode);
  void DrawAddition();
  void DrawSubtraction();
  void ShowExample(const char* sign);
  std::string OperandText(double whole, double fraction_digits) const;
  void LayOutRow();
  void AnswerChanged();
  static std::int32_t OneMore(std::int32_t count);

  // A test starts the counters near their limit through this, since
  // reaching it by presses would take 2^31 of them.
  friend class DrillCounterPeer;

  Board& board_;
  Random& random_;
  DrillState state_;
};

}  // namespace drill
