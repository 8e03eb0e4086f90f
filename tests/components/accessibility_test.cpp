#include "test_support.h"
#include "tests/support/gif_writer.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <memory>

namespace {

class AccessibilityTest : public ::testing::Test {
 protected:
  AccessibilityTest() {
    form_.SetClientSize(300, 200);
    form_.SetCaption("Крамелит");
    board_ = new TImage(&form_);
    board_->SetBounds(0, 0, 300, 200);
    board_->SetAccessibleName("табло");
    new TShape(&form_);
    label_ = new TLabel(&form_);
    label_->SetBounds(10, 10, 0, 0);
    label_->SetCaption("37,45");
    button_ = new TSpeedButton(&form_);
    button_->SetBounds(100, 50, 150, 30);
    button_->SetCaption("сложение");
    button_->OnClick = [this](TObject*) { ++buttonClicks_; };
    key_ = new TImage(&form_);
    key_->SetBounds(20, 100, 50, 49);
    key_->SetAccessibleName("цифра 7");
    key_->OnClick = [this](TObject*) { ++keyClicks_; };
    form_.move(40, 30);
  }

  QAccessibleInterface* Window() { return QAccessible::queryAccessibleInterface(&form_); }

  TForm form_;
  TImage* board_;
  TLabel* label_;
  TSpeedButton* button_;
  TImage* key_;
  int buttonClicks_ = 0, keyClicks_ = 0;
};

TEST_F(AccessibilityTest, ListsTheControlsWithRolesAndNames) {
  QAccessibleInterface* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Крамелит"));
  // The shape is decoration and stays out.
  ASSERT_EQ(window->childCount(), 4);
  struct Expected {
    QAccessible::Role role;
    QString name;
    TControl* control;
  } expected[] = {
      {QAccessible::Graphic, QStringLiteral("табло"), board_},
      {QAccessible::StaticText, QStringLiteral("37,45"), label_},
      {QAccessible::Button, QStringLiteral("сложение"), button_},
      {QAccessible::Button, QStringLiteral("цифра 7"), key_},
  };
  for (int i = 0; i < 4; ++i) {
    QAccessibleInterface* child = window->child(i);
    ASSERT_NE(child, nullptr) << i;
    EXPECT_EQ(child->role(), expected[i].role) << i;
    EXPECT_EQ(child->text(QAccessible::Name), expected[i].name) << i;
    EXPECT_EQ(child->parent(), window) << i;
    EXPECT_EQ(window->indexOfChild(child), i);
    const QRect box = expected[i].control->BoundsRect();
    EXPECT_EQ(child->rect(), QRect(form_.mapToGlobal(box.topLeft()), box.size())) << i;
  }
  EXPECT_EQ(window->child(0)->actionInterface(), nullptr) << "a picture without a click";
  EXPECT_EQ(window->child(1)->actionInterface(), nullptr);
}

TEST_F(AccessibilityTest, NamesFollowTheCaptions) {
  QAccessibleInterface* label = Window()->child(1);
  label_->SetCaption("49,95");
  EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("49,95"));
}

TEST_F(AccessibilityTest, PressActionClicks) {
  QAccessibleInterface* button = Window()->child(2);
  QAccessibleInterface* key = Window()->child(3);
  ASSERT_NE(button->actionInterface(), nullptr);
  ASSERT_NE(key->actionInterface(), nullptr);
  EXPECT_EQ(key->actionInterface()->actionNames(),
            QStringList{QAccessibleActionInterface::pressAction()});
  key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(keyClicks_, 1);
  EXPECT_EQ(buttonClicks_, 2);
}

TEST_F(AccessibilityTest, ChildAtFindsTheTopmostControl) {
  QAccessibleInterface* window = Window();
  const QPoint onKey = form_.mapToGlobal(QPoint(30, 110));
  EXPECT_EQ(window->childAt(onKey.x(), onKey.y()), window->child(3));
  const QPoint onBoard = form_.mapToGlobal(QPoint(290, 190));
  EXPECT_EQ(window->childAt(onBoard.x(), onBoard.y()), window->child(0));
}

TEST_F(AccessibilityTest, HiddenControlIsMarkedInvisible) {
  form_.show();
  QAccessibleInterface* label = Window()->child(1);
  EXPECT_FALSE(label->state().invisible);
  label_->SetVisible(false);
  EXPECT_TRUE(label->state().invisible);
}

TEST(Accessibility, DeletedControlTakesItsInterfaceAlong) {
  TForm form;
  auto* label = new TLabel(&form);
  label->SetCaption("x");
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
  QAccessibleInterface* child = window->child(0);
  ASSERT_NE(child, nullptr);
  const QAccessible::Id id = QAccessible::uniqueId(child);
  delete label;
  EXPECT_EQ(window->childCount(), 0);
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

}  // namespace
