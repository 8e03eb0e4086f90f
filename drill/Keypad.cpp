#include "drill/Drill.h"

namespace drill {

namespace {

constexpr char kRight[] = "верно";
constexpr char kWrong[] = "ошибка";

// Drops the last UTF-8 code point, continuation bytes included, so that a
// caption never ends in half a character.
void DropLastCharacter(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}

}  // namespace

// Every change the keys make to the answer takes the verdict away, since it
// no longer belongs to what the board shows.
void Drill::SetAnswer(std::string_view answer) {
  board_.SetCaption(Field::L_otv, answer);
  board_.SetCaption(Field::L_ver, "");
}

void Drill::Digit(int digit) {
  if (digit < 0 || digit > 9) return;
  std::string answer = board_.Caption(Field::L_otv);
  if (answer == "0") return;  // no 00 or 05: a lone 0 takes only the comma
  answer += static_cast<char>('0' + digit);
  SetAnswer(answer);
}

void Drill::Comma() {
  std::string answer = board_.Caption(Field::L_otv);
  if (answer.empty() || answer.find(',') != std::string::npos) return;
  answer += ',';
  SetAnswer(answer);
}

void Drill::Delete() {
  std::string answer = board_.Caption(Field::L_otv);
  if (answer.empty()) return;
  DropLastCharacter(answer);
  SetAnswer(answer);
}

// The answer is compared as text with the expected answer as DecToStr
// writes it: 50,0 or 50, is not 50, and 0,5 must have its leading 0.
void Drill::Check() {
  if (board_.Caption(Field::L_pr1).empty()) return;  // no example on the board
  if (DecToStr(otv_pr) == board_.Caption(Field::L_otv)) {
    board_.SetCaption(Field::L_ver, kRight);
    return;
  }
  ++k_osh;
  board_.SetCaption(Field::Lbl_osh, IntToStr(k_osh));
  board_.SetCaption(Field::L_ver, kWrong);
}

}  // namespace drill
