// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "assets/picture_table.h"
#include "components/Vcl.h"
#include "drill/Drill.h"
#include "drill/Stopwatch.h"

#include <memory>

// The drill's one window: the pictured device with its keypad on the left,
// the counters and buttons on the right. The fields are the window's
// components in the order the class has always declared them; the
// constructor creates them in layout order, which is also the order they are
// painted in and, read backwards, the order the mouse finds them in.
class TForm1 : public TForm {
 public:
  // The program's window draws its examples from the clock-seeded source;
  // a test may hand in its own, to replay a run of examples.
  TForm1();
  explicit TForm1(std::unique_ptr<drill::Random> random);
  ~TForm1() override;

  TLabel* L_otv;
  TLabel* L_tema;
  TLabel* Ldm;
  TLabel* Label7;
  TLabel* L_ver;
  TXPManifest* XPManifest1;
  TImage* Image1;
  TLabel* L_znak;
  TSpeedButton* SB1;
  TShape* Sh_ind;
  TSpeedButton* SB2;
  TSpeedButton* SB_zad;
  TShape* Shape1;
  TSpeedButton* SpeedButton1;
  TLabel* L_pr1;
  TLabel* L_pr2;
  TLabel* L_ravno;
  TLabel* Lm;
  TLabel* Label2;
  TLabel* Lds;
  TLabel* Ls;
  TTimer* Timer1;
  TLabel* Lbl_osh;
  TLabel* Lbl_zad;
  TShape* Shape6;
  TLabel* Label1;
  TShape* Shape4;
  TLabel* Label6;
  TSpeedButton* SpeedButton3;
  TImage* Image4;
  TImage* Image5;
  TImage* Image6;
  TImage* Image7;
  TImage* Image8;
  TImage* Image9;
  TImage* Image10;
  TImage* Image11;
  TImage* Image12;
  TImage* Image13;
  TImage* Image14;
  TImage* Image15;
  TImage* Image16;
  TImage* Image17;
  TImage* Image18;
  TShape* Shape2;
  TLabel* Label3;
  TLabel* Label4;

  void FormCreate(TObject* Sender);
  void FormKeyPress(TObject* Sender, char16_t& Key);
  void FormKeyDown(TObject* Sender, unsigned short& Key);
  void SB1Click(TObject* Sender);
  void SB2Click(TObject* Sender);
  void SB_zadClick(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  // The keys' handlers, Image4Click to Image18Click, one for each key of
  // assets/pictures.def; each hands its row's action to KeyPressed.
#define KRAMELIT_BOARD(...)
#define KRAMELIT_KEY(component, ...) void component##Click(TObject* Sender);
#include "assets/pictures.def"
#undef KRAMELIT_KEY
#undef KRAMELIT_BOARD
  void Timer1Timer(TObject* Sender);

  // The drill and the stopwatch behind the board; tests read their state.
  const drill::Drill& Drill() const { return *drill_; }
  const drill::Stopwatch& Stopwatch() const { return *stopwatch_; }

  // The picture key that a typed character works, or nullptr.
  TControl* KeyTyping(char16_t typed) const;

  // What a key does, as its row of assets/pictures.def says: the one place
  // where a key's action reaches the drill, the stopwatch or the browser.
  void KeyPressed(const kramelit::KeyAction& action);

  // The web page that the internet key opens, fixed when the program is built.
  static QUrl HomePage();

 private:
  class FormBoard;

  // A label's layout values; what is left out keeps the value most labels
  // of the window have.
  struct LabelLayout {
    const char* name;
    QRect box;                   // a label that sizes itself keeps only the corner
    const char* caption;         // UTF-8
    const char* face = nullptr;  // nullptr: the form's font, untouched
    int charHeight = 0;
    QColor colour = clWindowText;
    bool bold = false;
    TAlignment alignment = taLeftJustify;
    bool autoSize = true;
  };
  // A shape's layout values; the library's default is a solid white brush
  // and a black pen.
  struct ShapeLayout {
    const char* name;
    QRect box;
    TShapeType shape;
    QColor brush = clWhite;
    TBrushStyle brushStyle = bsSolid;
    QColor pen = clBlack;
  };

  void CreateComponents();
  TLabel* MakeLabel(const LabelLayout& layout);
  // The description says what the button does, for a screen reader.
  TSpeedButton* MakeButton(const char* name, int left, int top, const char* caption,
                           const char* description, void (TForm1::*handler)(TObject*));
  TImage* MakePicture(const kramelit::Picture& picture);
  TImage* MakeKey(const kramelit::Picture& picture, void (TForm1::*handler)(TObject*));
  void MakeKeys();
  TShape* MakeShape(const ShapeLayout& layout);

  std::unique_ptr<drill::Random> random_;
  std::unique_ptr<FormBoard> board_;
  std::unique_ptr<drill::Drill> drill_;
  std::unique_ptr<drill::Stopwatch> stopwatch_;
};

extern TForm1* Form1;
