// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The drill's answer: the keys that type and edit it, and its check.

#include "drill/Drill.h"

namespace drill {

// Every change the keys make to the answer takes the verdict away, since it
// no longer belongs to what the board shows; a refused key leaves it.
void Drill::AnswerChanged() { board_.SetCaption(Field::L_ver, ""); }

// The keys change the answer at its end and ask the board small questions
// of it, so a press costs the same however long the answer is.
void Drill::Digit(int digit) {
  if (digit < 0 || digit > 9) return;
  if (board_.CaptionIs(Field::L_otv, "0")) return;  // no 00 or 05: a lone 0 takes only the comma
  const char typed = static_cast<char>('0' + digit);
  board_.AppendToCaption(Field::L_otv, std::string_view(&typed, 1));
  AnswerChanged();
}

void Drill::Comma() {
  if (board_.CaptionIs(Field::L_otv, "") || board_.CaptionContains(Field::L_otv, ',')) return;
  board_.AppendToCaption(Field::L_otv, ",");
  AnswerChanged();
}

void Drill::Delete() {
  if (board_.CaptionIs(Field::L_otv, "")) return;
  board_.RemoveLastCharacter(Field::L_otv);
  AnswerChanged();
}

// The answer is compared as text with the expected answer as DecToStr
// writes it: 50,0 or 50, is not 50, and 0,5 must have its leading 0.
void Drill::Check() {
  if (board_.CaptionIs(Field::L_pr1, "")) return;  // no example on the board
  if (board_.CaptionIs(Field::L_otv, DecToStr(state_.otv_pr))) {
    board_.SetCaption(Field::L_ver, kRight);
    return;
  }
  state_.k_osh = OneMore(state_.k_osh);
  board_.SetCaption(Field::Lbl_osh, IntToStr(state_.k_osh));
  board_.SetCaption(Field::L_ver, kWrong);
}

}  // namespace drill
