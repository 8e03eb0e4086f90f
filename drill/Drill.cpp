#include "drill/Drill.h"

#include <iterator>
#include <utility>

namespace drill {

namespace {

constexpr char kAdditionTopic[] = "Сложение дробей";
constexpr char kSubtractionTopic[] = "Вычитание дробей";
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

struct Drill::Mode {
  int indicator_top;
  std::int32_t rezhim;
  int sign_top;
  const char* topic;
};

Drill::Drill(Board& board, Random& random) : board_(board), random_(random) {}

void Drill::Startup() {
  random_.Randomize();
  for (Field f : {Field::L_pr1, Field::L_znak, Field::L_pr2, Field::L_ravno, Field::L_otv, Field::L_ver,
                  Field::L_tema}) {
    board_.SetCaption(f, "");
  }
  board_.SetCaption(Field::Lbl_osh, "0");
  board_.SetCaption(Field::Lbl_zad, "0");
  otv_pr = Dec::FromWhole(0);
}

void Drill::SelectAddition() { Select({190, 1, 118, kAdditionTopic}); }

void Drill::SelectSubtraction() { Select({225, 2, 100, kSubtractionTopic}); }

void Drill::Select(const Mode& mode) {
  board_.SetTop(Field::Sh_ind, mode.indicator_top);
  rezhim = mode.rezhim;
  board_.SetCaption(Field::L_pr1, "");
  board_.SetCaption(Field::L_znak, "");
  board_.SetFontSize(Field::L_znak, kSignPoints);
  board_.SetTop(Field::L_znak, mode.sign_top);
  for (Field f : {Field::L_pr2, Field::L_ravno, Field::L_otv, Field::L_ver}) board_.SetCaption(f, "");
  board_.SetCaption(Field::L_tema, mode.topic);
  NewTask();
}

void Drill::Reset() {
  k_zad = 0;
  board_.SetCaption(Field::Lbl_zad, "0");
  k_osh = 0;
  board_.SetCaption(Field::Lbl_osh, "0");
  NewTask();
}

void Drill::NewTask() {
  board_.SetCaption(Field::L_pr1, "");
  board_.SetCaption(Field::L_znak, "");
  board_.SetCaption(Field::L_pr2, "");
  board_.SetCaption(Field::L_ravno, kEquals);
  board_.SetCaption(Field::L_otv, "");
  board_.SetCaption(Field::L_ver, "");
  ++k_zad;
  board_.SetCaption(Field::Lbl_zad, IntToStr(k_zad));
  if (rezhim == 1) {
    DrawAddition();
  } else if (rezhim == 2) {
    DrawSubtraction();
  }
}

// The integral part, the separator and the fraction digits, each written
// as drawn: 37 and 5 give 37,5; 37 and 50 give 37,50; 37 and 0 give 37,0.
std::string Drill::OperandText(double whole, double fraction_digits) const {
  return DecToStr(Dec::FromWhole(static_cast<std::int64_t>(whole))) + razd +
         DecToStr(Dec::FromWhole(static_cast<std::int64_t>(fraction_digits)));
}

void Drill::DrawAddition() {
  razd = ',';
  c_pr1 = random_.Below(kWholeBound);
  d_pr1 = random_.Below(kFirstAddendFractionBound);
  if (c_pr1 == 0 && d_pr1 == 0) d_pr1 = 1;  // never 0,0
  s_pr1 = OperandText(c_pr1, d_pr1);
  board_.SetCaption(Field::L_pr1, s_pr1);

  c_pr2 = random_.Below(kWholeBound);
  d_pr2 = random_.Below(kSecondAddendFractionBound);
  if (c_pr2 == 0 && d_pr2 == 0) d_pr2 = 1;
  s_pr2 = OperandText(c_pr2, d_pr2);
  board_.SetCaption(Field::L_pr2, s_pr2);

  board_.SetCaption(Field::L_znak, kPlus);
  LayOutRow();
  x_pr1 = StrToDec(s_pr1);
  x_pr2 = StrToDec(s_pr2);
  otv_pr = x_pr1 + x_pr2;
  board_.SetCaption(Field::L_ver, "");
  board_.SetCaption(Field::L_otv, "");
}

void Drill::DrawSubtraction() {
  razd = ',';
  // A drawn 0 and 0 is shown as 0,1; the drawn digits themselves are kept.
  c_pr1 = random_.Below(kWholeBound);
  d_pr1 = random_.Below(kSubtractionFractionBound);
  s_pr1 = OperandText(c_pr1, c_pr1 == 0 && d_pr1 == 0 ? d_pr1 + 1 : d_pr1);
  c_pr2 = random_.Below(kWholeBound);
  d_pr2 = random_.Below(kSubtractionFractionBound);
  s_pr2 = OperandText(c_pr2, c_pr2 == 0 && d_pr2 == 0 ? d_pr2 + 1 : d_pr2);

  // Equal values (3,5 and 3,50) would give a zero difference; two more
  // fraction digits always change the value (3,8 becomes 3,10).
  if (StrToDec(s_pr1) == StrToDec(s_pr2)) s_pr1 = OperandText(c_pr1, d_pr1 + 2);
  // The larger number goes first so that the difference is positive; only
  // the texts change places, the drawn parts stay as drawn.
  if (StrToDec(s_pr1) < StrToDec(s_pr2)) std::swap(s_pr1, s_pr2);

  board_.SetCaption(Field::L_pr1, s_pr1);
  board_.SetCaption(Field::L_pr2, s_pr2);
  board_.SetCaption(Field::L_znak, kMinus);
  LayOutRow();
  x_pr1 = StrToDec(s_pr1);
  x_pr2 = StrToDec(s_pr2);
  otv_pr = x_pr1 - x_pr2;
  board_.SetCaption(Field::L_ver, "");
  board_.SetCaption(Field::L_otv, "");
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
