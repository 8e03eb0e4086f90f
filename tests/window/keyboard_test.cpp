// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole drill from the keyboard: Tab and Shift+Tab in reading order,
// Space and Enter press once per key press, the digits, the comma, the full
// stop and Backspace type from anywhere, and the focus shows only to the
// keyboard, so that the mouse alone sees the window as it always was.

#include "window/Unit1.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->AfterConstruction();
  }

  // A key press as a platform sends it, with its text.
  void Press(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {},
             bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(form_.get(), &press);
    QApplication::sendEvent(form_.get(), &release);
  }
  // As std::string, which gtest prints readably.
  std::string Focused() const {
    TControl* focused = form_->FocusedControl();
    return focused ? focused->AccessibleText().toStdString() : std::string();
  }
  std::string Answer() const { return form_->L_otv->Caption().toStdString(); }
  // Tabs on to the control named `name`; fails when more Tabs than the
  // window has controls do not reach it, rather than Tabbing for ever.
  void TabTo(const std::string& name) {
    for (int i = 0; i < 64 && Focused() != name; ++i) QTest::keyClick(form_.get(), Qt::Key_Tab);
    ASSERT_EQ(Focused(), name) << "Tab does not reach it";
  }

  std::unique_ptr<TForm1> form_;
};

// The keys and buttons as a pupil reads the window, from the check key,
// where the window opens.
const char* const kTabOrder[] = {"проверить", "секундомер", "интернет", "сброс",   "сложение",
                                 "вычитание", "задание",    "выход",    "цифра 5", "цифра 6",
                                 "цифра 7",   "цифра 8",    "цифра 9",  "цифра 0", "цифра 1",
                                 "цифра 2",   "цифра 3",    "цифра 4",  "запятая", "стереть"};

TEST_F(KeyboardTest, TabAndShiftTabGoRoundInReadingOrder) {
  const int n = int(std::size(kTabOrder));
  for (int i = 0; i <= n; ++i) {
    EXPECT_EQ(Focused(), kTabOrder[i % n]) << "after " << i << " Tabs";
    QTest::keyClick(form_.get(), Qt::Key_Tab);
  }
  // Now one past the check key; back round the other way.
  for (int i = n + 1; i >= 0; --i) {
    EXPECT_EQ(Focused(), kTabOrder[i % n]) << "Shift+Tab back to " << i;
    QTest::keyClick(form_.get(), Qt::Key_Backtab, Qt::ShiftModifier);
  }
}

TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedKeyOncePerPress) {
  ASSERT_NO_FATAL_FAILURE(TabTo("цифра 5"));
  Press(Qt::Key_Space, " ");
  EXPECT_EQ(Answer(), "5");
  Press(Qt::Key_Return, "\r");
  EXPECT_EQ(Answer(), "55");
  Press(Qt::Key_Enter, "\r", Qt::KeypadModifier);
  EXPECT_EQ(Answer(), "555");
  // A key held down repeats; the repeats press nothing.
  for (int i = 0; i < 5; ++i) Press(Qt::Key_Space, " ", {}, true);
  EXPECT_EQ(Answer(), "555");

  // A button the same way: the task button draws a new example.
  ASSERT_NO_FATAL_FAILURE(TabTo("задание"));
  const QString tasks = form_->Lbl_zad->Caption();
  Press(Qt::Key_Space, " ");
  EXPECT_EQ(form_->Lbl_zad->Caption().toInt(), tasks.toInt() + 1);
  EXPECT_EQ(Answer(), "");
}

TEST_F(KeyboardTest, TypingWorksFromAnywhereThroughTheKeysRules) {
  struct Step {
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
    const char* answer;
  };
  const Step steps[] = {
      {Qt::Key_Comma, ",", {}, ""},  // a comma cannot start an answer
      {Qt::Key_0, "0", {}, "0"},
      {Qt::Key_7, "7", {}, "0"},                    // nor a digit follow a lone 0
      {Qt::Key_Period, ".", {}, "0,"},              // the full stop is the comma key
      {Qt::Key_Comma, ",", {}, "0,"},               // and an answer has one comma
      {Qt::Key_5, "5", Qt::KeypadModifier, "0,5"},  // the numpad's digits
      {Qt::Key_Period, ".", Qt::KeypadModifier, "0,5"},
      {Qt::Key_1, "1", {}, "0,51"},
      {Qt::Key_Backspace, "\b", {}, "0,5"},
      {Qt::Key_Backspace, "\b", {}, "0,"},
      {Qt::Key_A, "a", {}, "0,"},  // other keys do nothing
      {Qt::Key_Minus, "-", Qt::KeypadModifier, "0,"},
  };
  // Wherever the focus is: on a button far from the keypad.
  ASSERT_NO_FATAL_FAILURE(TabTo("сброс"));
  for (const Step& step : steps) {
    Press(step.key, QString::fromUtf8(step.text), step.modifiers);
    EXPECT_EQ(Answer(), step.answer) << "after " << step.text;
  }
  EXPECT_EQ(Focused(), "сброс");
}

TEST_F(KeyboardTest, TheRightAnswerTypedAndCheckedFromTheKeyboard) {
  const std::string expected = drill::DecToStr(form_->Drill().State().otv_pr);
  for (char c : expected) Press(Qt::Key_unknown, QString(QChar(c)));
  EXPECT_EQ(Answer(), expected);
  Press(Qt::Key_Return, "\r");  // the window opens on the check key
  EXPECT_EQ(form_->L_ver->Caption(), QStringLiteral("верно"));
  Press(Qt::Key_Backspace, "\b");
  Press(Qt::Key_Return, "\r");
  EXPECT_EQ(form_->L_ver->Caption(), QStringLiteral("ошибка"));
  EXPECT_EQ(form_->Lbl_osh->Caption(), "1");
}

// Each button that draws a new example hands the focus to the check key, so
// that the answer typed next is checked by Enter and not thrown away for yet
// another example.
TEST_F(KeyboardTest, ANewExampleLeavesTheFocusOnTheCheckKey) {
  for (const char* button : {"задание", "вычитание", "сброс", "сложение"}) {
    SCOPED_TRACE(button);
    ASSERT_NO_FATAL_FAILURE(TabTo(button));
    Press(Qt::Key_Space, " ");
    EXPECT_EQ(Focused(), "проверить");
    const std::string expected = drill::DecToStr(form_->Drill().State().otv_pr);
    for (char c : expected) Press(Qt::Key_unknown, QString(QChar(c)));
    Press(Qt::Key_Return, "\r");
    EXPECT_EQ(form_->L_ver->Caption(), QStringLiteral("верно"));
  }
}

// F1 says it all again and changes nothing on the board.
TEST_F(KeyboardTest, F1ChangesNothing) {
  Press(Qt::Key_unknown, "7");
  Press(Qt::Key_Return, "\r");
  const drill::DrillState before = form_->Drill().State();
  const QImage shown = form_->Render();
  QTest::keyClick(form_.get(), Qt::Key_F1);
  EXPECT_EQ(form_->Render(), shown);
  EXPECT_EQ(form_->Drill().State().k_osh, before.k_osh);
  EXPECT_EQ(form_->Drill().State().k_zad, before.k_zad);
  EXPECT_EQ(Answer(), "7");
}

TEST_F(KeyboardTest, EscEndsEvenWhileTheStopwatchRuns) {
  ASSERT_NO_FATAL_FAILURE(TabTo("секундомер"));
  Press(Qt::Key_Space, " ");
  ASSERT_TRUE(form_->Timer1->Enabled());
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_FALSE(form_->isVisible());
}

// Only the keyboard shows the focus: the mouse alone leaves every pixel as
// it was, and a mouse press hides the focus again.
TEST_F(KeyboardTest, FocusIsDrawnOnlyAfterTheKeyboardIsUsed) {
  const QImage untouched = form_->Render();
  QTest::mouseMove(form_.get(), QPoint(5, 5));
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(form_->Render(), untouched) << "a click beside the keys drew something";

  QTest::keyClick(form_.get(), Qt::Key_Tab);
  QTest::keyClick(form_.get(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(Focused(), "проверить");
  const QImage focused = form_->Render();
  const QRect box = form_->Image16->BoundsRect();
  int changed = 0, outside = 0;
  for (int y = 0; y < untouched.height(); ++y)
    for (int x = 0; x < untouched.width(); ++x)
      if (untouched.pixel(x, y) != focused.pixel(x, y)) ++(box.contains(x, y) ? changed : outside);
  EXPECT_GT(changed, 100) << "no focus ring on the check key";
  EXPECT_EQ(outside, 0) << "the focus changed pixels outside the focused key";

  // The buttons draw their focus too.
  ASSERT_NO_FATAL_FAILURE(TabTo("задание"));
  const QRect button = form_->SB_zad->BoundsRect();
  EXPECT_NE(form_->Render().copy(button), untouched.copy(button)) << "no focus on the task button";

  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(form_->Render().copy(button), untouched.copy(button))
      << "the mouse left the focus shown";

  // A new example by the mouse moves the focus to the check key unseen.
  const QPoint task = button.center();
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, task);
  ASSERT_EQ(Focused(), "проверить");
  const QImage after = form_->Render();
  EXPECT_EQ(after.copy(box), untouched.copy(box)) << "the mouse's new example drew the focus";
}

}  // namespace
