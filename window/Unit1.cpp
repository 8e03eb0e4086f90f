// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Unit1.h"

#include "assets/resources.h"
#include "window/Accessible.h"

#include <QUrl>

#include <iterator>

TForm1* Form1 = nullptr;

namespace {

const QColor kWindowGreen{167, 241, 158};

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

// The drill sees the window only through its board: the captions of the
// example row, the verdict, the counters and the stopwatch's face, the row's
// positions, the sign's font size, the mode dot and the stopwatch's timer.
class TForm1::FormBoard final : public drill::Board {
 public:
  explicit FormBoard(TForm1& form) : form_(form) {}

  void SetCaption(drill::Field f, std::string_view utf8) override {
    Label(f)->SetCaption(FromUtf8(utf8));
  }
  // The keypad's calls, at a cost that does not grow with the answer: the
  // label edits its caption in place and moves its width by the advance of
  // the characters; captions of different lengths differ at once. Only the
  // comma key's question scans the caption, at memory speed.
  void AppendToCaption(drill::Field f, std::string_view utf8) override {
    Label(f)->AppendCaption(FromUtf8(utf8));
  }
  void RemoveLastCharacter(drill::Field f) override { Label(f)->RemoveLastCharacter(); }
  bool CaptionIs(drill::Field f, std::string_view utf8) const override {
    return Label(f)->Caption() == FromUtf8(utf8);
  }
  bool CaptionContains(drill::Field f, char ascii) const override {
    return Label(f)->Caption().contains(QLatin1Char(ascii));
  }

  int Left(drill::Field f) const override { return Label(f)->Left(); }
  int Width(drill::Field f) const override { return Label(f)->Width(); }
  void SetLeft(drill::Field f, int left) override { Label(f)->SetLeft(left); }
  void SetTop(drill::Field f, int top) override { Label(f)->SetTop(top); }
  void SetFontSize(drill::Field f, int points) override { Label(f)->Font().SetSize(points); }
  void SetModeDotTop(int top) override { form_.Sh_ind->SetTop(top); }
  void SetTimerEnabled(bool enabled) override { form_.Timer1->SetEnabled(enabled); }

 private:
  // Indexed by drill::Field: the form's labels carry the fields' names.
  static constexpr TLabel* TForm1::*kLabels[] = {
#define FORM_LABEL(name) &TForm1::name,
      DRILL_FIELDS(FORM_LABEL)
#undef FORM_LABEL
  };

  TLabel* Label(drill::Field f) const { return form_.*kLabels[static_cast<std::size_t>(f)]; }

  TForm1& form_;
};

TForm1::TForm1() : TForm1(std::make_unique<drill::ClockRandom>()) {}

TForm1::TForm1(std::unique_ptr<drill::Random> random)
    : random_(std::move(random)),
      board_(std::make_unique<FormBoard>(*this)),
      drill_(std::make_unique<drill::Drill>(*board_, *random_)),
      stopwatch_(std::make_unique<drill::Stopwatch>(*board_)) {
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
  SetFormVisible(true);
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  // No key preview to ask for: the form sees every key before its controls.
  OnKeyPress = [this](TObject* sender, char16_t& key) { FormKeyPress(sender, key); };
  CreateComponents();
  ArrangeForScreenReaders(*this);
}

TForm1::~TForm1() = default;

TLabel* TForm1::MakeLabel(const LabelLayout& layout) {
  auto* label = new TLabel(this);
  label->SetName(QString::fromLatin1(layout.name));
  // A new label sizes itself to its caption. Sizing stays off while the font
  // and caption are set, so that an auto-sized label is measured once, in
  // its final font (each measurement in a new font loads a font engine), and
  // a fixed box never shrinks.
  label->SetAutoSize(false);
  if (layout.face) {
    label->Font().SetName(QString::fromLatin1(layout.face));
    label->Font().SetHeight(layout.charHeight);
    label->Font().SetColor(layout.colour);
    label->Font().SetBold(layout.bold);
  }
  label->SetAlignment(layout.alignment);
  label->SetCaption(QString::fromUtf8(layout.caption));
  label->SetAutoSize(layout.autoSize);
  const QRect& box = layout.box;
  if (layout.autoSize) {
    label->SetLeft(box.left());
    label->SetTop(box.top());
  } else {
    label->SetBounds(box.left(), box.top(), box.width(), box.height());
  }
  return label;
}

TSpeedButton* TForm1::MakeButton(const char* name, int left, int top, const char* caption,
                                 const char* description, void (TForm1::*handler)(TObject*)) {
  auto* button = new TSpeedButton(this);
  button->SetName(QString::fromLatin1(name));
  button->SetBounds(left, top, 150, 30);
  button->Font().SetName("Arial");
  button->Font().SetHeight(19);
  button->Font().SetColor(clWindowText);
  button->SetCaption(QString::fromUtf8(caption));
  button->SetAccessibleDescription(QString::fromUtf8(description));
  button->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
  return button;
}

// A picture takes its size from its GIF and leaves the GIF's transparent
// colour see-through.
TImage* TForm1::MakePicture(const kramelit::Picture& picture) {
  auto* image = new TImage(this);
  image->SetName(FromUtf8(picture.component));
  image->SetLeft(picture.left);
  image->SetTop(picture.top);
  image->SetAutoSize(true);
  image->SetTransparent(true);
  image->SetAccessibleName(FromUtf8(picture.accessibleName));
  image->SetAccessibleDescription(FromUtf8(picture.accessibleDescription));
  return image;
}

TImage* TForm1::MakeKey(const kramelit::Picture& picture, void (TForm1::*handler)(TObject*)) {
  TImage* image = MakePicture(picture);
  image->Picture().LoadFromResource(kramelit::PictureResource(picture));
  image->SetCursor(crHandPoint);
  image->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
  return image;
}

TShape* TForm1::MakeShape(const ShapeLayout& layout) {
  auto* shape = new TShape(this);
  shape->SetName(QString::fromLatin1(layout.name));
  const QRect& box = layout.box;
  shape->SetBounds(box.left(), box.top(), box.width(), box.height());
  shape->SetShape(layout.shape);
  shape->Brush().SetColor(layout.brush);
  shape->Brush().SetStyle(layout.brushStyle);
  shape->Pen().SetColor(layout.pen);
  return shape;
}

void TForm1::CreateComponents() {
  const char* const AUM = "Arial Unicode MS";
  const char* const TNR = "Times New Roman";

  // Decoding the pictures is the largest part of building the window: it
  // runs on other cores while the labels measure their fonts, the board
  // (by far the largest, the table's first row) first.
  QStringList pictures;
  for (const kramelit::Picture& picture : kramelit::kPictures)
    pictures << kramelit::PictureResource(picture);
  TGIFImage::Prefetch(pictures);

  constexpr const kramelit::Picture& board = kramelit::PictureOf("Image1");
  Image1 = MakePicture(board);

  L_tema = MakeLabel({.name = "L_tema",
                      .box = {34, 50, 418, 35},
                      .caption = "Сложение десятичных дробей",
                      .face = AUM,
                      .charHeight = 27,
                      .colour = clWhite,
                      .alignment = taCenter,
                      .autoSize = false});
  Label7 = MakeLabel({.name = "Label7",
                      .box = {77, 225, 59, 27},
                      .caption = "ответ",
                      .face = AUM,
                      .charHeight = 24,
                      .colour = clWhite});
  L_ver = MakeLabel({.name = "L_ver",
                     .box = {310, 166, 120, 36},
                     .caption = "L_ver",
                     .face = AUM,
                     .charHeight = 27,
                     .colour = clWhite,
                     .alignment = taRightJustify,
                     .autoSize = false});
  SB1 = MakeButton("SB1", 494, 180, "сложение", "выбрать сложение дробей, новое задание",
                   &TForm1::SB1Click);
  SB2 = MakeButton("SB2", 494, 215, "вычитание", "выбрать вычитание дробей, новое задание",
                   &TForm1::SB2Click);
  SB_zad = MakeButton("SB_zad", 494, 470, "задание", "новое задание", &TForm1::SB_zadClick);
  Shape1 = MakeShape({.name = "Shape1",
                      .box = {50, 110, 387, 55},
                      .shape = stRoundRect,
                      .brushStyle = bsClear,
                      .pen = clWhite});
  Sh_ind = MakeShape({.name = "Sh_ind", .box = {504, 190, 10, 10}, .shape = stCircle});
  SpeedButton1 = MakeButton("SpeedButton1", 494, 544, "выход", "выход из программы",
                            &TForm1::SpeedButton1Click);
  L_otv = MakeLabel({.name = "L_otv",
                     .box = {344, 116, 69, 33},
                     .caption = "L_otv",
                     .face = AUM,
                     .charHeight = 29,
                     .colour = clWhite});
  L_znak = MakeLabel({.name = "L_znak",
                      .box = {120, 116, 14, 63},
                      .caption = ".",
                      .face = TNR,
                      .charHeight = 56,
                      .colour = clWhite,
                      .bold = true});
  L_pr1 = MakeLabel({.name = "L_pr1",
                     .box = {57, 116, 74, 33},
                     .caption = "L_pr1",
                     .face = AUM,
                     .charHeight = 29,
                     .colour = clWhite});
  L_pr2 = MakeLabel({.name = "L_pr2",
                     .box = {140, 116, 74, 33},
                     .caption = "L_pr2",
                     .face = AUM,
                     .charHeight = 29,
                     .colour = clWhite});
  L_ravno = MakeLabel({.name = "L_ravno",
                       .box = {264, 116, 49, 33},
                       .caption = "L_=",
                       .face = AUM,
                       .charHeight = 29,
                       .colour = clWhite});
  Shape6 =
      MakeShape({.name = "Shape6", .box = {494, 18, 57, 36}, .shape = stRoundRect, .pen = clGray});
  Label1 = MakeLabel({.name = "Label1",
                      .box = {555, 34, 70, 22},
                      .caption = "задания",
                      .face = "Arial",
                      .charHeight = 19});
  Shape4 =
      MakeShape({.name = "Shape4", .box = {494, 62, 57, 36}, .shape = stRoundRect, .pen = clGray});
  Label6 = MakeLabel({.name = "Label6",
                      .box = {555, 78, 64, 22},
                      .caption = "ошибки",
                      .face = "Arial",
                      .charHeight = 19});
  Lbl_osh = MakeLabel({.name = "Lbl_osh",
                       .box = {494, 62, 57, 36},
                       .caption = "1,2",
                       .face = TNR,
                       .charHeight = 32,
                       .alignment = taCenter,
                       .autoSize = false});
  Lbl_zad = MakeLabel({.name = "Lbl_zad",
                       .box = {494, 20, 57, 36},
                       .caption = "1,2",
                       .face = TNR,
                       .charHeight = 32,
                       .alignment = taCenter,
                       .autoSize = false});
  SpeedButton3 =
      MakeButton("SpeedButton3", 494, 112, "сброс",
                 "сбросить счётчики заданий и ошибок, новое задание", &TForm1::SpeedButton3Click);

  // The keys, each bound to its field and to its handler by the name in its
  // row; the board's row is the one above.
#define KRAMELIT_BOARD(...)
#define KRAMELIT_KEY(component, ...) \
  component = MakeKey(kramelit::PictureOf(#component), &TForm1::component##Click);
#include "assets/pictures.def"
#undef KRAMELIT_KEY
#undef KRAMELIT_BOARD

  Shape2 = MakeShape({.name = "Shape2",
                      .box = {77, 540, 330, 65},
                      .shape = stRoundRect,
                      .brush = clGreen,
                      .pen = clGreen});
  // The stopwatch face: four digits and their colon in one white face.
  const auto stopwatchLabel = [&](const char* name, QRect box, const char* caption) {
    return MakeLabel({.name = name,
                      .box = box,
                      .caption = caption,
                      .face = TNR,
                      .charHeight = 64,
                      .colour = clWhite});
  };
  Ldm = stopwatchLabel("Ldm", {90, 538, 32, 73}, "0");
  Lm = stopwatchLabel("Lm", {122, 538, 32, 73}, "0");
  Label2 = stopwatchLabel("Label2", {154, 532, 17, 73}, ":");
  Lds = stopwatchLabel("Lds", {171, 538, 32, 73}, "0");
  Ls = stopwatchLabel("Ls", {203, 538, 32, 73}, "0");
  // These two keep the form's font and the library's default transparency.
  Label3 = MakeLabel({.name = "Label3", .box = {284, 672, 61, 13}, .caption = "секундомер"});
  Label4 = MakeLabel({.name = "Label4", .box = {360, 672, 46, 13}, .caption = "интернет"});

  XPManifest1 = new TXPManifest(this);
  XPManifest1->SetName("XPManifest1");
  Timer1 = new TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };

  // The board's picture goes in last, so that its decoding has had the
  // whole build of the window to run beside.
  Image1->Picture().LoadFromResource(kramelit::PictureResource(board));
}

void TForm1::FormCreate(TObject*) {
  SetColor(kWindowGreen);
  Sh_ind->Brush().SetColor(kWindowGreen);
  drill_->Startup();
  stopwatch_->Startup();
  SetTop(10);
  SetLeft(120);
  // Double buffering needs no call: Qt paints every window through a back buffer.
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
void TForm1::Image17Click(TObject*) { stopwatch_->StartStop(); }

// The page opens in the user's browser through the desktop's URL handler;
// whether one is there or not, the drill goes on as it was, and nothing is
// said.
void TForm1::Image18Click(TObject*) { desktop::OpenUrl(HomePage()); }

void TForm1::Timer1Timer(TObject*) { stopwatch_->Tick(); }

QUrl TForm1::HomePage() { return QUrl(QStringLiteral(KRAMELIT_HOMEPAGE)); }
