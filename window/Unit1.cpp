// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Unit1.h"

#include "assets/resources.h"
#include "window/Accessible.h"
#include "window/Layout.h"

#include <QUrl>

#include <iterator>

TForm1* Form1 = nullptr;

namespace {

const QColor kWindowGreen{kramelit::layout::kForm.green[0], kramelit::layout::kForm.green[1],
                          kramelit::layout::kForm.green[2]};
// The key that closes the window.
constexpr char16_t kEscape = u'\x1b';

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
  const kramelit::layout::Form& form = kramelit::layout::kForm;
  SetCaption(FromUtf8(form.caption));
  SetBorderStyle(bsDialog);
  SetClientSize(form.width, form.height);
  SetColor(clWhite);
  // The form's font is the font of the two small captions that have none of
  // their own, so it is set before any component is created.
  Font().SetName(FromUtf8(form.face));
  Font().SetHeight(form.charHeight);
  Font().SetColor(clWindowText);
  SetFormVisible(true);
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnKeyPress = [this](TObject* sender, char16_t& key) { FormKeyPress(sender, key); };
  OnKeyDown = [this](TObject* sender, unsigned short& key) { FormKeyDown(sender, key); };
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
  button->SetBounds(left, top, kramelit::layout::kButtonWidth, kramelit::layout::kButtonHeight);
  button->Font().SetName(FromUtf8(kramelit::layout::kButtonFace));
  button->Font().SetHeight(kramelit::layout::kButtonCharHeight);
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
  // Decoding the pictures is the largest part of building the window: it
  // runs on other cores while the labels measure their fonts, the board
  // (by far the largest, the table's first row) first.
  QStringList pictures;
  for (const kramelit::Picture& picture : kramelit::kPictures)
    pictures << kramelit::PictureResource(picture);
  TGIFImage::Prefetch(pictures);

  // The window's rows, in the order they are created and painted; the keys
  // are bound to their fields and handlers by the names in their rows.
  const char* const FormFont = nullptr;
#define KRAMELIT_FORM(...)
#define KRAMELIT_PICTURE(component) component = MakePicture(kramelit::PictureOf(#component));
#define KRAMELIT_LABEL(component, left, top, width, height, caption_, face_, charHeight_,  \
                       colour_, weight, alignment_, sizing)                                \
  component = MakeLabel({.name = #component,                                              \
                         .box = {left, top, width, height},                               \
                         .caption = caption_,                                             \
                         .face = face_,                                                   \
                         .charHeight = charHeight_,                                       \
                         .colour = colour_,                                               \
                         .bold = KRAMELIT_IS_##weight,                                    \
                         .alignment = ta##alignment_,                                     \
                         .autoSize = KRAMELIT_IS_##sizing});
#define KRAMELIT_IS_Bold true
#define KRAMELIT_IS_Regular false
#define KRAMELIT_IS_AutoSize true
#define KRAMELIT_IS_FixedBox false
#define KRAMELIT_BUTTON(component, left, top, caption, description) \
  component = MakeButton(#component, left, top, caption, description, &TForm1::component##Click);
#define KRAMELIT_SHAPE(component, left, top, width, height, shape_, brush_, brushStyle_, pen_) \
  component = MakeShape({.name = #component,                                                  \
                         .box = {left, top, width, height},                                   \
                         .shape = st##shape_,                                                 \
                         .brush = brush_,                                                     \
                         .brushStyle = bs##brushStyle_,                                       \
                         .pen = pen_});
#define KRAMELIT_KEYS() MakeKeys();
#include "window/layout.def"
#undef KRAMELIT_KEYS
#undef KRAMELIT_SHAPE
#undef KRAMELIT_BUTTON
#undef KRAMELIT_IS_FixedBox
#undef KRAMELIT_IS_AutoSize
#undef KRAMELIT_IS_Regular
#undef KRAMELIT_IS_Bold
#undef KRAMELIT_LABEL
#undef KRAMELIT_PICTURE
#undef KRAMELIT_FORM

  XPManifest1 = new TXPManifest(this);
  XPManifest1->SetName("XPManifest1");
  Timer1 = new TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };

  // The board's picture goes in last, so that its decoding has had the
  // whole build of the window to run beside.
  Image1->Picture().LoadFromResource(kramelit::PictureResource(kramelit::PictureOf("Image1")));
}

// The keys, each bound to its field and to its handler by the name in its
// row; the board's row is the window's own.
void TForm1::MakeKeys() {
#define KRAMELIT_BOARD(...)
#define KRAMELIT_KEY(component, ...) \
  component = MakeKey(kramelit::PictureOf(#component), &TForm1::component##Click);
#include "assets/pictures.def"
#undef KRAMELIT_KEY
#undef KRAMELIT_BOARD
}

void TForm1::FormCreate(TObject*) {
  SetColor(kWindowGreen);
  Sh_ind->Brush().SetColor(kWindowGreen);
  drill_->Startup();
  stopwatch_->Startup();
  SetTop(10);
  SetLeft(120);
  SB1->Click();
}

// Esc ends the program. The keyboard also types as the picture keys do,
// wherever the focus is: the digits of the main row and of the numpad, the
// comma and the full stop (both the comma key) and Backspace (the delete
// key), each a click on its key: through its handler and KeyPressed, by the
// same rules, and said after it as after a click.
void TForm1::FormKeyPress(TObject*, char16_t& Key) {
  if (Key == kEscape) {
    Close();
    return;
  }
  if (TControl* key = KeyTyping(Key)) key->Click();
}

// F1 says the whole board again, wherever the focus is, and changes
// nothing: neither Orca nor NVDA keeps F1 alone for itself, and a pressed
// key costs no error as a second check of a wrong answer would.
void TForm1::FormKeyDown(TObject*, unsigned short& Key) {
  if (Key == vkF1) SayEverything(*this);
}

TControl* TForm1::KeyTyping(char16_t typed) const {
  using kramelit::KeyAction;
  KeyAction action;
  if (typed >= u'0' && typed <= u'9')
    action = kramelit::key_action::Digit(typed - u'0');
  else if (typed == u',' || typed == u'.')
    action = kramelit::key_action::Comma;
  else if (typed == u'\b')
    action = kramelit::key_action::Delete;
  else
    return nullptr;
  for (const kramelit::Picture& picture : kramelit::kPictures) {
    if (!(picture.action == action)) continue;
    for (TControl* control : Controls())
      if (control->Name() == FromUtf8(picture.component)) return control;
  }
  return nullptr;
}

void TForm1::SB1Click(TObject*) { drill_->SelectAddition(); }
void TForm1::SB2Click(TObject*) { drill_->SelectSubtraction(); }
void TForm1::SB_zadClick(TObject*) { drill_->NewTask(); }
void TForm1::SpeedButton3Click(TObject*) { drill_->Reset(); }
void TForm1::SpeedButton1Click(TObject*) { Close(); }

// Each key's handler does what its row's action says.
#define KRAMELIT_BOARD(...)
#define KRAMELIT_KEY(component, ...) \
  void TForm1::component##Click(TObject*) { KeyPressed(kramelit::PictureOf(#component).action); }
#include "assets/pictures.def"
#undef KRAMELIT_KEY
#undef KRAMELIT_BOARD

void TForm1::KeyPressed(const kramelit::KeyAction& action) {
  switch (action.kind) {
    case kramelit::KeyAction::kDigit: drill_->Digit(action.digit); return;
    case kramelit::KeyAction::kComma: drill_->Comma(); return;
    case kramelit::KeyAction::kDelete: drill_->Delete(); return;
    case kramelit::KeyAction::kCheck: drill_->Check(); return;
    case kramelit::KeyAction::kStopwatch: stopwatch_->StartStop(); return;
    // The page opens in the user's browser through the desktop's URL
    // handler; whether one is there or not, the drill goes on as it was,
    // and nothing is said.
    case kramelit::KeyAction::kInternet: desktop::OpenUrl(HomePage()); return;
    case kramelit::KeyAction::kNothing: return;
  }
}

void TForm1::Timer1Timer(TObject*) { stopwatch_->Tick(); }

QUrl TForm1::HomePage() { return QUrl(QStringLiteral(KRAMELIT_HOMEPAGE)); }
