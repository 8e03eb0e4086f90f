#include "window/Unit1.h"

#include <QUrl>

TForm1* Form1 = nullptr;

namespace {

const QColor kWindowGreen{167, 241, 158};

}  // namespace

// The drill sees the window only through its board: the captions of the
// example row, the verdict and the counters, the row's positions, the sign's
// font size, the mode dot and the stopwatch's timer.
class TForm1::FormBoard final : public drill::Board {
 public:
  explicit FormBoard(TForm1& form) : form_(form) {}

  std::string Caption(drill::Field f) const override {
    return Label(f)->Caption().toStdString();
  }
  void SetCaption(drill::Field f, std::string_view utf8) override {
    Label(f)->SetCaption(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
  }
  int Left(drill::Field f) const override { return Control(f)->Left(); }
  int Width(drill::Field f) const override { return Control(f)->Width(); }
  void SetLeft(drill::Field f, int left) override { Control(f)->SetLeft(left); }
  void SetTop(drill::Field f, int top) override { Control(f)->SetTop(top); }
  void SetFontSize(drill::Field f, int points) override { Label(f)->Font().SetSize(points); }
  void SetTimerEnabled(bool enabled) override { form_.Timer1->SetEnabled(enabled); }

 private:
  TControl* Control(drill::Field f) const {
    if (f == drill::Field::Sh_ind) return form_.Sh_ind;
    return Label(f);
  }

  TLabel* Label(drill::Field f) const {
    using drill::Field;
    switch (f) {
      case Field::L_tema: return form_.L_tema;
      case Field::L_pr1: return form_.L_pr1;
      case Field::L_znak: return form_.L_znak;
      case Field::L_pr2: return form_.L_pr2;
      case Field::L_ravno: return form_.L_ravno;
      case Field::L_otv: return form_.L_otv;
      case Field::L_ver: return form_.L_ver;
      case Field::Lbl_zad: return form_.Lbl_zad;
      case Field::Lbl_osh: return form_.Lbl_osh;
      case Field::Ls: return form_.Ls;
      case Field::Lds: return form_.Lds;
      case Field::Lm: return form_.Lm;
      case Field::Ldm: return form_.Ldm;
      case Field::Sh_ind: break;
    }
    // The dot has no caption; the drill never asks for one.
    std::abort();
  }

  TForm1& form_;
};

TForm1::TForm1() : TForm1(std::make_unique<drill::ClockRandom>()) {}

TForm1::TForm1(std::unique_ptr<drill::Random> random)
    : random_(std::move(random)),
      board_(std::make_unique<FormBoard>(*this)),
      drill_(std::make_unique<drill::Drill>(*board_, *random_)) {
  SetName("Form1");
  SetCaption(QStringLiteral("Крамелит"));
  SetBorderStyle(bsDialog);
  SetClientSize(672, 739);
  SetColor(clWhite);
  // The form's font is the font of the two small captions that have none of
  // their own, so it is set before any component is created.
  Font().SetName("MS Sans Serif");
  Font().SetHeight(11);
  Font().SetColor(clWindowText);
  SetKeyPreview(true);
  SetFormVisible(true);
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnKeyPress = [this](TObject* sender, char16_t& key) { FormKeyPress(sender, key); };
  CreateComponents();
}

TForm1::~TForm1() = default;

TLabel* TForm1::MakeLabel(const char* name, QRect box, const char* caption, const char* face,
                          int charHeight, const QColor& colour, TAlignment alignment,
                          bool autoSize) {
  auto* label = new TLabel(this);
  label->SetName(QString::fromLatin1(name));
  // A new label sizes itself to its caption. Sizing stays off while the font
  // and caption are set, so that an auto-sized label is measured once, in
  // its final font (each measurement in a new font loads a font engine), and
  // a fixed box never shrinks.
  label->SetAutoSize(false);
  if (face) {
    label->Font().SetName(QString::fromLatin1(face));
    label->Font().SetHeight(charHeight);
    label->Font().SetColor(colour);
  }
  label->SetAlignment(alignment);
  label->SetCaption(QString::fromUtf8(caption));
  label->SetAutoSize(autoSize);
  if (autoSize) {
    label->SetLeft(box.left());
    label->SetTop(box.top());
  } else {
    label->SetBounds(box.left(), box.top(), box.width(), box.height());
  }
  return label;
}

TSpeedButton* TForm1::MakeButton(const char* name, int left, int top, const char* caption,
                                 void (TForm1::*handler)(TObject*)) {
  auto* button = new TSpeedButton(this);
  button->SetName(QString::fromLatin1(name));
  button->SetBounds(left, top, 150, 30);
  button->Font().SetName("Arial");
  button->Font().SetHeight(19);
  button->Font().SetColor(clWindowText);
  button->SetCaption(QString::fromUtf8(caption));
  button->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
  return button;
}

TImage* TForm1::MakeKey(const char* name, int left, int top, const char* asset,
                        const char* accessibleName, void (TForm1::*handler)(TObject*)) {
  auto* image = new TImage(this);
  image->SetName(QString::fromLatin1(name));
  image->SetLeft(left);
  image->SetTop(top);
  image->SetAutoSize(true);
  image->SetTransparent(true);
  image->Picture().LoadFromResource(QStringLiteral(":/assets/%1").arg(QLatin1String(asset)));
  image->SetCursor(crHandPoint);
  image->SetAccessibleName(QString::fromUtf8(accessibleName));
  image->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
  return image;
}

TShape* TForm1::MakeShape(const char* name, QRect box, TShapeType type, const QColor& brush,
                          TBrushStyle brushStyle, const QColor& pen) {
  auto* shape = new TShape(this);
  shape->SetName(QString::fromLatin1(name));
  shape->SetBounds(box.left(), box.top(), box.width(), box.height());
  shape->SetShape(type);
  shape->Brush().SetColor(brush);
  shape->Brush().SetStyle(brushStyle);
  shape->Pen().SetColor(pen);
  return shape;
}

void TForm1::CreateComponents() {
  const char* const AUM = "Arial Unicode MS";
  const char* const TNR = "Times New Roman";

  // Decoding the pictures is the largest part of building the window: it
  // runs on other cores while the labels measure their fonts, the board
  // (by far the largest) first.
  QStringList pictures{QStringLiteral(":/assets/board.gif")};
  for (const char* key : {"key_6", "key_7", "key_8", "key_9", "key_2", "key_3", "key_4", "key_5",
                          "key_0", "key_1", "key_comma", "key_delete", "key_check",
                          "key_stopwatch", "key_internet"})
    pictures << QStringLiteral(":/assets/%1.gif").arg(QLatin1String(key));
  TGIFImage::Prefetch(pictures);


  Image1 = new TImage(this);
  Image1->SetName("Image1");
  Image1->SetBounds(20, 20, 445, 699);
  Image1->SetAutoSize(true);
  Image1->SetTransparent(true);
  Image1->SetAccessibleName(QStringLiteral("табло"));

  L_tema = MakeLabel("L_tema", {34, 50, 418, 35}, "Сложение десятичных дробей", AUM, 27, clWhite,
                     taCenter, false);
  Label7 = MakeLabel("Label7", {77, 225, 59, 27}, "ответ", AUM, 24, clWhite, taLeftJustify, true);
  L_ver = MakeLabel("L_ver", {310, 166, 120, 36}, "L_ver", AUM, 27, clWhite, taRightJustify,
                    false);
  SB1 = MakeButton("SB1", 494, 180, "сложение", &TForm1::SB1Click);
  SB2 = MakeButton("SB2", 494, 215, "вычитание", &TForm1::SB2Click);
  SB_zad = MakeButton("SB_zad", 494, 470, "задание", &TForm1::SB_zadClick);
  Shape1 = MakeShape("Shape1", {50, 110, 387, 55}, stRoundRect, clWhite, bsClear, clWhite);
  Sh_ind = MakeShape("Sh_ind", {504, 190, 10, 10}, stCircle, clWhite, bsSolid, clBlack);
  SpeedButton1 = MakeButton("SpeedButton1", 494, 544, "выход", &TForm1::SpeedButton1Click);
  L_otv = MakeLabel("L_otv", {344, 116, 69, 33}, "L_otv", AUM, 29, clWhite, taLeftJustify, true);
  L_znak = MakeLabel("L_znak", {120, 116, 14, 63}, ".", TNR, 56, clWhite, taLeftJustify, true);
  L_znak->Font().SetBold(true);
  L_pr1 = MakeLabel("L_pr1", {57, 116, 74, 33}, "L_pr1", AUM, 29, clWhite, taLeftJustify, true);
  L_pr2 = MakeLabel("L_pr2", {140, 116, 74, 33}, "L_pr2", AUM, 29, clWhite, taLeftJustify, true);
  L_ravno = MakeLabel("L_ravno", {264, 116, 49, 33}, "L_=", AUM, 29, clWhite, taLeftJustify,
                      true);
  Shape6 = MakeShape("Shape6", {494, 18, 57, 36}, stRoundRect, clWhite, bsSolid, clGray);
  Label1 = MakeLabel("Label1", {555, 34, 70, 22}, "задания", "Arial", 19, clWindowText,
                     taLeftJustify, true);
  Shape4 = MakeShape("Shape4", {494, 62, 57, 36}, stRoundRect, clWhite, bsSolid, clGray);
  Label6 = MakeLabel("Label6", {555, 78, 64, 22}, "ошибки", "Arial", 19, clWindowText,
                     taLeftJustify, true);
  Lbl_osh = MakeLabel("Lbl_osh", {494, 62, 57, 36}, "1,2", TNR, 32, clWindowText, taCenter,
                      false);
  Lbl_zad = MakeLabel("Lbl_zad", {494, 20, 57, 36}, "1,2", TNR, 32, clWindowText, taCenter,
                      false);
  SpeedButton3 = MakeButton("SpeedButton3", 494, 112, "сброс", &TForm1::SpeedButton3Click);

  Image4 = MakeKey("Image4", 149, 300, "key_6.gif", "цифра 6", &TForm1::Image4Click);
  Image5 = MakeKey("Image5", 219, 300, "key_7.gif", "цифра 7", &TForm1::Image5Click);
  Image6 = MakeKey("Image6", 289, 300, "key_8.gif", "цифра 8", &TForm1::Image6Click);
  Image7 = MakeKey("Image7", 359, 300, "key_9.gif", "цифра 9", &TForm1::Image7Click);
  Image8 = MakeKey("Image8", 219, 370, "key_2.gif", "цифра 2", &TForm1::Image8Click);
  Image9 = MakeKey("Image9", 289, 370, "key_3.gif", "цифра 3", &TForm1::Image9Click);
  Image10 = MakeKey("Image10", 359, 370, "key_4.gif", "цифра 4", &TForm1::Image10Click);
  Image11 = MakeKey("Image11", 79, 300, "key_5.gif", "цифра 5", &TForm1::Image11Click);
  Image12 = MakeKey("Image12", 79, 370, "key_0.gif", "цифра 0", &TForm1::Image12Click);
  Image13 = MakeKey("Image13", 149, 370, "key_1.gif", "цифра 1", &TForm1::Image13Click);
  Image14 = MakeKey("Image14", 79, 440, "key_comma.gif", "запятая", &TForm1::Image14Click);
  Image15 = MakeKey("Image15", 149, 440, "key_delete.gif", "стереть", &TForm1::Image15Click);
  Image16 = MakeKey("Image16", 289, 440, "key_check.gif", "проверить", &TForm1::Image16Click);
  Image17 = MakeKey("Image17", 289, 620, "key_stopwatch.gif", "секундомер",
                    &TForm1::Image17Click);
  Image18 = MakeKey("Image18", 359, 620, "key_internet.gif", "интернет", &TForm1::Image18Click);

  Shape2 = MakeShape("Shape2", {77, 540, 330, 65}, stRoundRect, clGreen, bsSolid, clGreen);
  Ldm = MakeLabel("Ldm", {90, 538, 32, 73}, "0", TNR, 64, clWhite, taLeftJustify, true);
  Lm = MakeLabel("Lm", {122, 538, 32, 73}, "0", TNR, 64, clWhite, taLeftJustify, true);
  Label2 = MakeLabel("Label2", {154, 532, 17, 73}, ":", TNR, 64, clWhite, taLeftJustify, true);
  Lds = MakeLabel("Lds", {171, 538, 32, 73}, "0", TNR, 64, clWhite, taLeftJustify, true);
  Ls = MakeLabel("Ls", {203, 538, 32, 73}, "0", TNR, 64, clWhite, taLeftJustify, true);
  // These two keep the form's font and the library's default transparency.
  Label3 = MakeLabel("Label3", {284, 672, 61, 13}, "секундомер", nullptr, 0, {}, taLeftJustify,
                     true);
  Label4 = MakeLabel("Label4", {360, 672, 46, 13}, "интернет", nullptr, 0, {}, taLeftJustify,
                     true);

  XPManifest1 = new TXPManifest(this);
  XPManifest1->SetName("XPManifest1");
  Timer1 = new TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };

  // The board's picture goes in last, so that its decoding has had the
  // whole build of the window to run beside.
  Image1->Picture().LoadFromResource(QStringLiteral(":/assets/board.gif"));
}

void TForm1::FormCreate(TObject*) {
  SetColor(kWindowGreen);
  Sh_ind->Brush().SetColor(kWindowGreen);
  drill_->Startup();
  drill_->StopwatchStartup();
  SetTop(10);
  SetLeft(120);
  SetDoubleBuffered(true);
  SB1->Click();
}

void TForm1::FormKeyPress(TObject*, char16_t& Key) {
  if (Key == 27) Close();
}

void TForm1::SB1Click(TObject*) { drill_->SelectAddition(); }
void TForm1::SB2Click(TObject*) { drill_->SelectSubtraction(); }
void TForm1::SB_zadClick(TObject*) { drill_->NewTask(); }
void TForm1::SpeedButton3Click(TObject*) { drill_->Reset(); }
void TForm1::SpeedButton1Click(TObject*) { Close(); }

void TForm1::Image4Click(TObject*) { drill_->Digit(6); }
void TForm1::Image5Click(TObject*) { drill_->Digit(7); }
void TForm1::Image6Click(TObject*) { drill_->Digit(8); }
void TForm1::Image7Click(TObject*) { drill_->Digit(9); }
void TForm1::Image8Click(TObject*) { drill_->Digit(2); }
void TForm1::Image9Click(TObject*) { drill_->Digit(3); }
void TForm1::Image10Click(TObject*) { drill_->Digit(4); }
void TForm1::Image11Click(TObject*) { drill_->Digit(5); }
void TForm1::Image12Click(TObject*) { drill_->Digit(0); }
void TForm1::Image13Click(TObject*) { drill_->Digit(1); }
void TForm1::Image14Click(TObject*) { drill_->Comma(); }
void TForm1::Image15Click(TObject*) { drill_->Delete(); }
void TForm1::Image16Click(TObject*) { drill_->Check(); }
void TForm1::Image17Click(TObject*) { drill_->StopwatchStartStop(); }

// The page opens in the user's browser through the desktop's URL handler;
// whether one is there or not, the drill goes on as it was, and nothing is
// said.
void TForm1::Image18Click(TObject*) { OpenUrlQuietly(HomePage()); }

void TForm1::Timer1Timer(TObject*) { drill_->StopwatchTick(); }

QUrl TForm1::HomePage() { return QUrl(QStringLiteral(KRAMELIT_HOMEPAGE)); }
