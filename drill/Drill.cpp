// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/Drill.h"

#include <iterator>
#include <limits>
#include <utility>

namespace drill {

namespace {

constexpr char kPlus[] = " + ";
// A low line between blanks; the sign label is set higher in subtraction so
// that the line stands level with the middle of the digits and reads as minus.
constexpr char kMinus[] = " _ ";
constexpr char kEquals[] = " = ";
constexpr int kSignPoints = 24;
constexpr int kRowLeft = 56;

// Integral parts are drawn below 100 in both modes. The second addend's
// fraction digits go up to 109, so about one addend in eleven has three
// fraction digits; subtraction's stay below 98 so that adding 2 to make the
// operands differ still gives at most two digits.
constexpr int kWholeBound = 100;
constexpr int kFirstAddendFractionBound = 100;
constexpr int kSecondAddendFractionBound = 110;
constexpr int kSubtractionFractionBound = 98;

}  // namespace

// A count of tasks or errors never goes negative: past the largest 32-bit
// value it holds there, so the counter still reads "at least this many".
std::int32_t Drill::OneMore(std::int32_t count) {
  return count == std::numeric_limits<std::int32_t>::max() ? count : count + 1;
}

struct Drill::Mode {
  int indicator_top;
  std::int32_t rezhim;
  int sign_top;
  const char* topic;
};

Drill::Drill(Board& board, Random& random) : board_(board), random_(random) {}

void Drill::Startup() {
  random_.Randomize();
  for (Field f : {Field::L_pr1, Field::L_znak, Field::L_pr2, Field::L_ravno, Field::L_otv,
                  Field::L_ver, Field::L_tema}) {
    board_.SetCaption(f, "");
  }
  board_.SetCaption(Field::Lbl_osh, "0");
  board_.SetCaption(Field::Lbl_zad, "0");
  state_.otv_pr = Dec::FromWhole(0);
}

void Drill::SelectAddition() { Select({190, 1, 118, kAdditionTopic}); }

void Drill::SelectSubtraction() { Select({225, 2, 100, kSubtractionTopic}); }

void Drill::Select(const Mode& mode) {
  board_.SetModeDotTop(mode.indicator_top);
  state_.rezhim = mode.rezhim;
  board_.SetFontSize(Field::L_znak, kSignPoints);
  board_.SetTop(Field::L_znak, mode.sign_top);
  board_.SetCaption(Field::L_tema, mode.topic);
  NewTask();  // clears the board's row and draws the mode's first example
}

void Drill::Reset() {
  state_.k_zad = 0;
  board_.SetCaption(Field::Lbl_zad, "0");
  state_.k_osh = 0;
  board_.SetCaption(Field::Lbl_osh, "0");
  NewTask();
}

// The one place where the example row, the answer and the verdict are
// cleared; without a mode the row stays empty but for its equals sign.
void Drill::NewTask() {
  board_.SetCaption(Field::L_pr1, "");
  board_.SetCaption(Field::L_znak, "");
  board_.SetCaption(Field::L_pr2, "");
  board_.SetCaption(Field::L_ravno, kEquals);
  board_.SetCaption(Field::L_otv, "");
  board_.SetCaption(Field::L_ver, "");
  state_.k_zad = OneMore(state_.k_zad);
  board_.SetCaption(Field::Lbl_zad, IntToStr(state_.k_zad));
  if (state_.rezhim == 1) {
    DrawAddition();
  } else if (state_.rezhim == 2) {
    DrawSubtraction();
  }
}

// The integral part, the separator and the fraction digits, each written
// as drawn: 37 and 5 give 37,5; 37 and 50 give 37,50; 37 and 0 give 37,0.
std::string Drill::OperandText(double whole, double fraction_digits) const {
  return DecToStr(Dec::FromWhole(static_cast<std::int64_t>(whole))) + state_.razd +
         DecToStr(Dec::FromWhole(static_cast<std::int64_t>(fraction_digits)));
}

void Drill::DrawAddition() {
  DrillState& s = state_;
  s.razd = ',';
  s.c_pr1 = random_.Below(kWholeBound);
  s.d_pr1 = random_.Below(kFirstAddendFractionBound);
  if (s.c_pr1 == 0 && s.d_pr1 == 0) s.d_pr1 = 1;  // never 0,0
  s.s_pr1 = OperandText(s.c_pr1, s.d_pr1);
  s.c_pr2 = random_.Below(kWholeBound);
  s.d_pr2 = random_.Below(kSecondAddendFractionBound);
  if (s.c_pr2 == 0 && s.d_pr2 == 0) s.d_pr2 = 1;
  s.s_pr2 = OperandText(s.c_pr2, s.d_pr2);

  ShowExample(kPlus);
  s.otv_pr = s.x_pr1 + s.x_pr2;
}

void Drill::DrawSubtraction() {
  DrillState& s = state_;
  s.razd = ',';
  // A drawn 0 and 0 is shown as 0,1; the drawn digits themselves are kept.
  s.c_pr1 = random_.Below(kWholeBound);
  s.d_pr1 = random_.Below(kSubtractionFractionBound);
  s.s_pr1 = OperandText(s.c_pr1, s.c_pr1 == 0 && s.d_pr1 == 0 ? s.d_pr1 + 1 : s.d_pr1);
  s.c_pr2 = random_.Below(kWholeBound);
  s.d_pr2 = random_.Below(kSubtractionFractionBound);
  s.s_pr2 = OperandText(s.c_pr2, s.c_pr2 == 0 && s.d_pr2 == 0 ? s.d_pr2 + 1 : s.d_pr2);

  // Equal values (3,5 and 3,50) would give a zero difference; two more
  // fraction digits always change the value (3,8 becomes 3,10).
  if (StrToDec(s.s_pr1) == StrToDec(s.s_pr2)) s.s_pr1 = OperandText(s.c_pr1, s.d_pr1 + 2);
  // The larger number goes first so that the difference is positive; only
  // the texts change places, the drawn parts stay as drawn.
  if (StrToDec(s.s_pr1) < StrToDec(s.s_pr2)) std::swap(s.s_pr1, s.s_pr2);

  ShowExample(kMinus);
  s.otv_pr = s.x_pr1 - s.x_pr2;
}

// Puts the operand texts and the sign on the row that NewTask has cleared,
// lays the row out and reads the operands' values.
void Drill::ShowExample(const char* sign) {
  board_.SetCaption(Field::L_pr1, state_.s_pr1);
  board_.SetCaption(Field::L_pr2, state_.s_pr2);
  board_.SetCaption(Field::L_znak, sign);
  LayOutRow();
  state_.x_pr1 = StrToDec(state_.s_pr1);
  state_.x_pr2 = StrToDec(state_.s_pr2);
}

// The row's labels size themselves to their captions, so each is placed at
// the right edge of the one before it, measured after all captions are set.
// The answer label's Left is fixed here; the answer grows to the right.
void Drill::LayOutRow() {
  board_.SetLeft(Field::L_pr1, kRowLeft);
  const Field row[] = {Field::L_pr1, Field::L_znak, Field::L_pr2, Field::L_ravno, Field::L_otv};
  for (std::size_t i = 1; i < std::size(row); ++i) {
    board_.SetLeft(row[i], board_.Left(row[i - 1]) + board_.Width(row[i - 1]));
  }
}

}  // namespace drill
