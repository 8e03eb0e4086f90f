// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/picture_table.h"
#include "drill/Spoken.h"
#include "tests/support/pixels.h"
#include "tests/support/places.h"
#include "tests/support/url_catcher.h"
#include "window/Unit1.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QImage>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

const QRgb kWindowGreen = qRgb(167, 241, 158);

// The places a pupil clicks, read from the window's tables; the test
// KeysAndButtonsStandWhereThePupilSeesThem pins those tables.
using namespace kramelit::places;
namespace key = kramelit::key_action;

std::string Text(QRect box) {
  return std::to_string(box.width()) + "x" + std::to_string(box.height()) + "+" +
         std::to_string(box.x()) + "+" + std::to_string(box.y());
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->AfterConstruction();
  }

  void Click(QPoint at) { QTest::mouseClick(form_.get(), Qt::LeftButton, {}, at); }

  void Type(const std::string& text) {
    for (char c : text) Click(Typing(c));
  }

  std::string Expected() { return drill::DecToStr(form_->Drill().State().otv_pr); }
  QString Answer() const { return form_->L_otv->Caption(); }
  QString Verdict() const { return form_->L_ver->Caption(); }
  QImage Render() { return form_->Render(); }

  std::unique_ptr<TForm1> form_;
};

TEST_F(WindowTest, OpensWithAnAdditionExampleAndFreshCounters) {
  EXPECT_EQ(form_->Caption(), QStringLiteral("Крамелит"));
  EXPECT_EQ(form_->ClientWidth(), 672);
  EXPECT_EQ(form_->ClientHeight(), 739);
  EXPECT_EQ(form_->Left(), 120);
  EXPECT_EQ(form_->Top(), 10);
  EXPECT_EQ(form_->L_tema->Caption(), QStringLiteral("Сложение дробей"));
  EXPECT_FALSE(form_->L_pr1->Caption().isEmpty());
  EXPECT_EQ(form_->L_znak->Caption(), QStringLiteral(" + "));
  EXPECT_EQ(form_->L_ravno->Caption(), QStringLiteral(" = "));
  EXPECT_EQ(Answer(), QString());
  EXPECT_EQ(Verdict(), QString());
  EXPECT_EQ(form_->Lbl_zad->Caption(), QStringLiteral("1"));
  EXPECT_EQ(form_->Lbl_osh->Caption(), QStringLiteral("0"));
  EXPECT_EQ(form_->Sh_ind->Top(), 190);
  EXPECT_EQ(form_->L_pr1->Left(), 56);
  EXPECT_EQ(form_->Timer1->Enabled(), false);
  for (TLabel* digit : {form_->Ldm, form_->Lm, form_->Lds, form_->Ls})
    EXPECT_EQ(digit->Caption(), QStringLiteral("0"));
}

// The window draws from its own clock-seeded source: windows opened a
// moment apart show different first examples. Three of them, so that two
// windows drawing the same example by chance cannot fail the test alone.
TEST(WindowStart, WindowsOpenedAMomentApartShowDifferentExamples) {
  std::set<QString> examples;
  for (int i = 0; i < 3; ++i) {
    const auto opened = std::chrono::system_clock::now();
    TForm1 form;
    form.AfterConstruction();
    examples.insert(form.L_pr1->Caption() + form.L_znak->Caption() + form.L_pr2->Caption());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::system_clock::now() == opened &&
           std::chrono::steady_clock::now() < deadline) {
    }
  }
  EXPECT_GT(examples.size(), 1u) << "every window showed " << examples.begin()->toStdString();
}

TEST_F(WindowTest, ComponentsAreCreatedInLayoutOrder) {
  const std::vector<TControl*> expected = {
      form_->Image1,  form_->L_tema,       form_->Label7,  form_->L_ver,   form_->SB1,
      form_->SB2,     form_->SB_zad,       form_->Shape1,  form_->Sh_ind,  form_->SpeedButton1,
      form_->L_otv,   form_->L_znak,       form_->L_pr1,   form_->L_pr2,   form_->L_ravno,
      form_->Shape6,  form_->Label1,       form_->Shape4,  form_->Label6,  form_->Lbl_osh,
      form_->Lbl_zad, form_->SpeedButton3, form_->Image4,  form_->Image5,  form_->Image6,
      form_->Image7,  form_->Image8,       form_->Image9,  form_->Image10, form_->Image11,
      form_->Image12, form_->Image13,      form_->Image14, form_->Image15, form_->Image16,
      form_->Image17, form_->Image18,      form_->Shape2,  form_->Ldm,     form_->Lm,
      form_->Label2,  form_->Lds,          form_->Ls,      form_->Label3,  form_->Label4,
  };
  EXPECT_EQ(form_->Controls(), expected);
}

TEST_F(WindowTest, StartUpFrameShowsSeeThroughCornersAndTheDot) {
  const QImage frame = Render();
  ASSERT_EQ(frame.size(), QSize(672, 739));
  EXPECT_EQ(form_->Image1->BoundsRect(), QRect(20, 20, 445, 699));
  // The board's outer corners show the window's colour.
  for (QPoint p : {QPoint(20, 20), QPoint(464, 20), QPoint(20, 718), QPoint(464, 718)})
    EXPECT_EQ(frame.pixel(p), kWindowGreen) << p.x() << "," << p.y();
  // Every key's corners show the board's white panel, never their own black,
  // blue-green or red.
  for (TImage* key :
       {form_->Image4, form_->Image5, form_->Image6, form_->Image7, form_->Image8, form_->Image9,
        form_->Image10, form_->Image11, form_->Image12, form_->Image13, form_->Image14,
        form_->Image15, form_->Image16, form_->Image17, form_->Image18}) {
    const QRect box = key->BoundsRect();
    for (QPoint p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
      EXPECT_TRUE(IsWhitish(frame.pixel(p)))
          << key->Name().toStdString() << " corner " << p.x() << "," << p.y() << " is " << std::hex
          << frame.pixel(p);
  }
  // The dot in the window's colour sits inside the addition button's left end.
  EXPECT_EQ(frame.pixel(509, 195), kWindowGreen);
  EXPECT_NE(frame.pixel(509, 230), kWindowGreen);
  // The stopwatch face is green where no digit stands.
  EXPECT_EQ(frame.pixel(350, 572), qRgb(0, 128, 0));
  // The digits are white on it.
  EXPECT_NE(InkColumns(frame, {203, 545, 32, 60}, IsWhitish).first, -1);
}

// The keys and buttons by their top-left corners as a pupil sees them: the
// keypad's grid, the keys under the stopwatch and the buttons' column.
// Written out here, not read from the window's tables, so that a wrong place
// in a table fails, though every click above follows the tables.
TEST_F(WindowTest, KeysAndButtonsStandWhereThePupilSeesThem) {
  const struct {
    const char* what;
    kramelit::KeyAction action;
    QRect box;
  } keys[] = {
      {"5", key::Digit(5), {79, 300, 50, 49}},
      {"6", key::Digit(6), {149, 300, 50, 49}},
      {"7", key::Digit(7), {219, 300, 50, 49}},
      {"8", key::Digit(8), {289, 300, 50, 49}},
      {"9", key::Digit(9), {359, 300, 50, 49}},
      {"0", key::Digit(0), {79, 370, 50, 49}},
      {"1", key::Digit(1), {149, 370, 50, 49}},
      {"2", key::Digit(2), {219, 370, 50, 49}},
      {"3", key::Digit(3), {289, 370, 50, 49}},
      {"4", key::Digit(4), {359, 370, 50, 49}},
      {",", key::Comma, {79, 440, 50, 49}},
      {"delete", key::Delete, {149, 440, 120, 49}},
      {"check", key::Check, {289, 440, 120, 49}},
      {"stopwatch", key::Stopwatch, {289, 620, 50, 49}},
      {"internet", key::Internet, {359, 620, 50, 49}},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key.what);
    const QPoint at = Key(key.action);
    EXPECT_TRUE(key.box.adjusted(5, 5, -5, -5).contains(at)) << at.x() << "," << at.y();
    int shown = 0;  // the window's keys that do this
    for (const kramelit::Picture& row : kramelit::kPictures) {
      if (row.action != key.action) continue;
      const QString name = QString::fromUtf8(row.component.data(), qsizetype(row.component.size()));
      for (TControl* control : form_->Controls()) {
        if (control->Name() != name) continue;
        ++shown;
        EXPECT_EQ(Text(control->BoundsRect()), Text(key.box)) << name.toStdString();
      }
    }
    EXPECT_EQ(shown, 1);
  }
  const struct {
    TSpeedButton* button;
    QPoint at;
    QRect box;
  } buttons[] = {
      {form_->SB1, kAddition, {494, 180, 150, 30}},
      {form_->SB2, kSubtraction, {494, 215, 150, 30}},
      {form_->SB_zad, kTask, {494, 470, 150, 30}},
      {form_->SpeedButton3, kReset, {494, 112, 150, 30}},
      {form_->SpeedButton1, kExit, {494, 544, 150, 30}},
  };
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.button->Name().toStdString());
    EXPECT_EQ(Text(button.button->BoundsRect()), Text(button.box));
    EXPECT_TRUE(button.box.adjusted(5, 5, -5, -5).contains(button.at))
        << button.at.x() << "," << button.at.y();
  }
}

// Each row of the table says what its key types; the key must show that
// glyph's picture and type it when clicked.
TEST_F(WindowTest, EveryKeyShowsWhatItTypes) {
  int keys = 0;
  for (const kramelit::Picture& row : kramelit::kPictures) {
    const kramelit::KeyAction action = row.action;
    if (action.kind != kramelit::KeyAction::kDigit && action.kind != kramelit::KeyAction::kComma)
      continue;
    ++keys;
    const std::string component(row.component);
    SCOPED_TRACE(component);
    TImage* key = nullptr;
    for (TControl* control : form_->Controls())
      if (control->Name() == QString::fromStdString(component))
        key = dynamic_cast<TImage*>(control);
    ASSERT_NE(key, nullptr);

    const bool digit = action.kind == kramelit::KeyAction::kDigit;
    const QString glyph = digit ? QString::number(action.digit) : QStringLiteral("comma");
    TGIFImage shown;
    shown.LoadFromResource(QStringLiteral(":/assets/key_%1.gif").arg(glyph));
    ASSERT_FALSE(shown.Empty());
    EXPECT_TRUE(key->Picture().Image() == shown.Image())
        << "shows another picture than key_" << glyph.toStdString();

    // A comma goes after a digit; the answer starts empty for every key.
    for (int i = 0; i < 20 && !Answer().isEmpty(); ++i) Click(Delete());
    ASSERT_EQ(Answer(), QString()) << "the delete key does not empty the answer";
    if (!digit) Click(Typing('1'));
    Click(key->BoundsRect().center());
    EXPECT_EQ(Answer(), digit ? glyph : QStringLiteral("1,"));
  }
  EXPECT_EQ(keys, 11);
}

TEST_F(WindowTest, SignIsTwentyFourPointBoldFromTheFirstFrame) {
  EXPECT_EQ(form_->L_znak->Font().Size(), 24);
  EXPECT_EQ(form_->L_znak->Font().Height(), 32);
  EXPECT_TRUE(form_->L_znak->Font().Bold());
  // Sized to the 32-pixel font, not to the 56-pixel one of the layout.
  EXPECT_LT(form_->L_znak->Height(), 45);
}

TEST_F(WindowTest, ExampleRowIsLaidOutSideBySideFromLeft56) {
  TLabel* row[] = {form_->L_pr1, form_->L_znak, form_->L_pr2, form_->L_ravno, form_->L_otv};
  EXPECT_EQ(row[0]->Left(), 56);
  for (int i = 1; i < 5; ++i)
    EXPECT_EQ(row[i]->Left(), row[i - 1]->Left() + row[i - 1]->Width()) << i;
}

TEST_F(WindowTest, ExerciseByClickingKeys) {
  const std::string expected = Expected();
  Type(expected);
  EXPECT_EQ(Answer().toStdString(), expected);
  Click(Check());
  EXPECT_EQ(Verdict(), QStringLiteral("верно"));
  EXPECT_EQ(form_->Lbl_osh->Caption(), QStringLiteral("0"));

  Click(kTask);
  EXPECT_EQ(form_->Lbl_zad->Caption(), QStringLiteral("2"));
  EXPECT_EQ(Answer(), QString());
  EXPECT_EQ(Verdict(), QString());

  // A wrong answer: the right one with a trailing zero after a comma.
  std::string wrong = Expected();
  wrong += wrong.find(',') == std::string::npos ? ",0" : "0";
  Type(wrong);
  Click(Check());
  EXPECT_EQ(Verdict(), QStringLiteral("ошибка"));
  EXPECT_EQ(form_->Lbl_osh->Caption(), QStringLiteral("1"));
  Click(Check());
  EXPECT_EQ(form_->Lbl_osh->Caption(), QStringLiteral("2"));

  // Deleting back to the right answer clears the verdict, then it is right.
  Click(Delete());
  EXPECT_EQ(Verdict(), QString());
  if (Expected().find(',') == std::string::npos) Click(Delete());
  Click(Check());
  EXPECT_EQ(Verdict(), QStringLiteral("верно"));
}

// Delete takes off a whole character, so a caption never ends in half of
// one, also where a character takes two UTF-16 units.
TEST_F(WindowTest, DeleteRemovesAWholeCharacter) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {{"1ё", "1"}, {"€", ""}, {"1𝟘", "1"}, {"𝟘𝟘", "𝟘"}, {"12", "1"}};
  for (const auto& c : cases) {
    form_->L_otv->SetCaption(QString::fromUtf8(c.before));
    Click(Delete());
    EXPECT_EQ(Answer(), QString::fromUtf8(c.after)) << c.before;
  }
}

TEST_F(WindowTest, VerdictEndsAtColumn429) {
  Click(Check());  // an empty answer is wrong
  ASSERT_EQ(Verdict(), QStringLiteral("ошибка"));
  const QImage frame = Render();
  auto [first, last] = InkColumns(frame, {300, 166, 145, 36}, IsWhitish);
  ASSERT_NE(last, -1);
  EXPECT_LE(last, 429);
  EXPECT_GE(last, 424);
  EXPECT_GT(first, 310);
}

TEST_F(WindowTest, CountersStayCentredInTheirBoxes) {
  for (int i = 0; i < 11; ++i) Click(kTask);  // 12 tasks: two digits
  ASSERT_EQ(form_->Lbl_zad->Caption(), QStringLiteral("12"));
  const QImage frame = Render();
  for (QRect box : {QRect(495, 21, 55, 32), QRect(495, 63, 55, 34)}) {
    auto [first, last] = InkColumns(frame, box, IsDark);
    ASSERT_NE(first, -1);
    const double centre = (first + last) / 2.0;
    EXPECT_NEAR(centre, 494 + 57 / 2.0, 2.0) << box.y();
  }
}

TEST_F(WindowTest, ModeButtonsResetAndTheDot) {
  Click(kSubtraction);
  EXPECT_EQ(form_->L_tema->Caption(), QStringLiteral("Вычитание дробей"));
  EXPECT_EQ(form_->L_znak->Caption(), QStringLiteral(" _ "));
  EXPECT_EQ(form_->L_znak->Top(), 100);
  EXPECT_EQ(form_->Sh_ind->Top(), 225);
  EXPECT_EQ(form_->Lbl_zad->Caption(), QStringLiteral("2"));

  // A click on the dot presses neither button under it.
  Click({509, 230});
  EXPECT_EQ(form_->Lbl_zad->Caption(), QStringLiteral("2"));
  EXPECT_EQ(form_->Drill().State().rezhim, 2);

  Click(kAddition);
  EXPECT_EQ(form_->L_tema->Caption(), QStringLiteral("Сложение дробей"));
  EXPECT_EQ(form_->L_znak->Top(), 118);
  EXPECT_EQ(form_->Sh_ind->Top(), 190);
  Click(kAddition);
  EXPECT_EQ(form_->Lbl_zad->Caption(), QStringLiteral("4"));

  Click(Check());
  ASSERT_EQ(form_->Lbl_osh->Caption(), QStringLiteral("1"));
  Click(kReset);
  EXPECT_EQ(form_->Lbl_zad->Caption(), QStringLiteral("1"));
  EXPECT_EQ(form_->Lbl_osh->Caption(), QStringLiteral("0"));

  // After the button under the dot was hovered and pressed, the dot is on top.
  QTest::mouseMove(form_.get(), kAddition);
  QTest::mousePress(form_.get(), Qt::LeftButton, {}, kAddition);
  EXPECT_EQ(Render().pixel(509, 195), kWindowGreen);
  QTest::mouseRelease(form_.get(), Qt::LeftButton, {}, kAddition);
  EXPECT_EQ(Render().pixel(509, 195), kWindowGreen);
}

TEST_F(WindowTest, StopwatchStartsStopsAndLeavesTheDrillAlone) {
  const QString example = form_->L_pr1->Caption();
  Click(Stopwatch());
  EXPECT_TRUE(form_->Timer1->Enabled());
  for (int i = 0; i < 75; ++i) form_->Timer1->OnTimer(form_->Timer1);
  auto face = [this] {
    return form_->Ldm->Caption() + form_->Lm->Caption() + ":" + form_->Lds->Caption() +
           form_->Ls->Caption();
  };
  EXPECT_EQ(face(), QStringLiteral("01:15"));
  Click(Stopwatch());
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_EQ(face(), QStringLiteral("01:15"));
  EXPECT_EQ(form_->L_pr1->Caption(), example);
  EXPECT_EQ(form_->Lbl_zad->Caption(), QStringLiteral("1"));
  Click(Stopwatch());
  EXPECT_EQ(face(), QStringLiteral("00:00"));
}

TEST_F(WindowTest, ExitButtonCloses) {
  Click(kExit);
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(WindowTest, InternetKeyOpensTheHomePageAndNothingElse) {
  // Which addresses the build takes is tested in tests/package.
  UrlCatcher catcher(TForm1::HomePage().scheme());
  const QString before = form_->L_pr1->Caption();
  Click(Internet());
  ASSERT_EQ(catcher.Opened().size(), 1);
  EXPECT_EQ(catcher.Opened().front(), TForm1::HomePage());
  EXPECT_EQ(form_->L_pr1->Caption(), before);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(WindowTest, KeysAndButtonsHaveRussianAccessibleNames) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
  ASSERT_NE(window, nullptr);
  // The captions under two keys repeat the keys' names, so buttons and texts
  // are looked up apart.
  std::map<QString, QAccessibleInterface*> byName, texts;
  for (int i = 0; i < window->childCount(); ++i) {
    QAccessibleInterface* child = window->child(i);
    if (!child) continue;
    const bool pressable =
        child->role() == QAccessible::Button || child->role() == QAccessible::RadioButton;
    auto& names = pressable ? byName : texts;
    names[child->text(QAccessible::Name)] = child;
  }
  for (const char* name :
       {"цифра 0", "цифра 5", "цифра 9", "запятая", "стереть", "проверить", "секундомер",
        "интернет", "сложение", "вычитание", "задание", "сброс", "выход"}) {
    auto it = byName.find(QString::fromUtf8(name));
    ASSERT_NE(it, byName.end()) << name;
    // The two mode buttons are the two choices of one setting.
    const bool mode = QString::fromUtf8(name) == QStringLiteral("сложение") ||
                      QString::fromUtf8(name) == QStringLiteral("вычитание");
    EXPECT_EQ(it->second->role(), mode ? QAccessible::RadioButton : QAccessible::Button) << name;
  }
  EXPECT_NE(texts.find(QStringLiteral("Сложение дробей")), texts.end());
  const auto spoken = [](const QString& number) {
    return QString::fromStdString(drill::SpokenNumber(number.toStdString()));
  };
  const auto example = texts.find(spoken(form_->L_pr1->Caption()) + " плюс " +
                                  spoken(form_->L_pr2->Caption()) + " равно");
  ASSERT_NE(example, texts.end());
  // The digits are in the example's text, for braille and reading by
  // character.
  QAccessibleTextInterface* text = example->second->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, text->characterCount()),
            form_->L_pr1->Caption() + " + " + form_->L_pr2->Caption() + " = ");

  // A screen reader's press on "цифра 7" types a 7.
  QAccessibleInterface* seven = byName.at(QStringLiteral("цифра 7"));
  ASSERT_NE(seven->actionInterface(), nullptr);
  seven->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(Answer(), QStringLiteral("7"));
}

}  // namespace
