// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"
#include "tests/support/gif_writer.h"
#include "tests/support/listened.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Checks what a form tells a screen reader through Qt's accessibility interfaces: roles, names,
// rectangles, press actions and visibility. AccessibilityTest leaves the form to list its controls
// in the order of their creation; LayoutTest hands it an explicit reading order with groups of
// labels that speak as one object. The tests ask QAccessible for the form's interface and reach
// children by index, so those indexes depend on the order of the calls in the fixture
// constructors. Two tests outside the fixtures check that an interface goes away with its control
// or form.
class AccessibilityTest : public ::testing::Test {
 protected:
  AccessibilityTest() {
    form_.SetClientSize(300, 200);
    form_.SetCaption("Крамелит");
    board_ = new TImage(&form_);
    board_->SetBounds(0, 0, 300, 200);
    board_->SetAccessibleName("табло");
    // Created between the board and the label: if it were listed, the label and everything after
    // it would move up one index.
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
    // The click handler is what turns this picture into a button; the board, also a TImage but
    // without one, is listed as a graphic.
    key_->OnClick = [this](TObject*) { ++keyClicks_; };
    // Off the screen's origin, so that a rectangle reported in form coordinates would not pass for
    // a screen rectangle.
    form_.move(40, 30);
  }

  // Qt keeps one interface per object in its cache and owns it, so repeated calls give the same
  // pointer and the tests must not delete it.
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
  // In the order of creation, which is the order the children are expected in.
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
    // Boxes are relative to the form, accessible rectangles to the screen: with the client area at
    // (40, 30), the key at (20, 100) is reported at (60, 130).
    EXPECT_EQ(child->rect(), QRect(form_.mapToGlobal(box.topLeft()), box.size())) << i;
  }
  EXPECT_EQ(window->child(0)->actionInterface(), nullptr) << "a picture without a click";
  EXPECT_EQ(window->child(1)->actionInterface(), nullptr);
}

TEST_F(AccessibilityTest, NamesFollowTheCaptions) {
  // Taken before the caption changes, so a name stored in the interface when it was made would
  // fail here.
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
  // One press here and two on the button: different counts show that an action reaches its own
  // control.
  key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(keyClicks_, 1);
  EXPECT_EQ(buttonClicks_, 2);
}

TEST_F(AccessibilityTest, ChildAtFindsTheTopmostControl) {
  QAccessibleInterface* window = Window();
  // Inside the key and also on the board, which fills the form; the key was created later and
  // wins.
  const QPoint onKey = form_.mapToGlobal(QPoint(30, 110));
  EXPECT_EQ(window->childAt(onKey.x(), onKey.y()), window->child(3));
  const QPoint onBoard = form_.mapToGlobal(QPoint(290, 190));
  EXPECT_EQ(window->childAt(onBoard.x(), onBoard.y()), window->child(0));
}

TEST_F(AccessibilityTest, HiddenControlIsMarkedInvisible) {
  // Shown first, so that hiding the label is the one thing that changes its state.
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
  // The pointer dangles once the label is deleted; the id can still be looked up and must then
  // give null.
  const QAccessible::Id id = QAccessible::uniqueId(child);
  delete label;
  EXPECT_EQ(window->childCount(), 0);
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

// A small sum in three labels with its word and a key, laid out for reading
// in an order other than creation's.
class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() {
    form_.SetClientSize(300, 200);
    key_ = new TImage(&form_);
    key_->SetBounds(10, 150, 50, 40);
    key_->SetAccessibleName("цифра 2");
    key_->OnClick = [](TObject*) {};
    first_ = MakeLabel(10, "2");
    sign_ = MakeLabel(40, "+");
    second_ = MakeLabel(70, "3");
    word_ = MakeLabel(10, "ответ");
    word_->SetTop(100);
    clock_ = MakeLabel(200, "0");
    AccessibleLayout& layout = form_.Accessibility();
    layout.AddGroup({first_, sign_, second_},
                    [this] { return first_->Caption() + " и " + second_->Caption(); });
    layout.Add(key_);
    layout.AddGroup(
        {clock_}, [this] { return "часы " + clock_->Caption(); }, NameUpdates::kAfterRead);
    key_->SetAccessibleDescription("набрать цифру два");
  }

  TLabel* MakeLabel(int left, const char* caption) {
    auto* label = new TLabel(&form_);
    label->SetBounds(left, 10, 0, 0);
    label->SetCaption(caption);
    return label;
  }

  QAccessibleInterface* Window() { return QAccessible::queryAccessibleInterface(&form_); }
  // Indexes follow the layout calls: 0 is the sum, 1 the key, 2 the clock.
  QAccessibleInterface* Sum() { return Window()->child(0); }
  QAccessibleInterface* Clock() { return Window()->child(2); }

  TForm form_;
  TImage* key_;
  TLabel *first_, *sign_, *second_, *word_, *clock_;
};

TEST_F(LayoutTest, ReadsInTheLayoutsOrderAndLeavesTheRestOut) {
  QAccessibleInterface* window = Window();
  ASSERT_EQ(window->childCount(), 3) << "the word is left out";
  const QString names[] = {"2 и 3", "цифра 2", "часы 0"};
  for (int i = 0; i < 3; ++i) {
    QAccessibleInterface* child = window->child(i);
    ASSERT_NE(child, nullptr) << i;
    EXPECT_EQ(child->text(QAccessible::Name), names[i]) << i;
    EXPECT_EQ(child->parent(), window) << i;
    EXPECT_EQ(window->indexOfChild(child), i) << i;
  }
  EXPECT_EQ(Sum()->role(), QAccessible::StaticText);
  EXPECT_EQ(window->child(1)->text(QAccessible::Description),
            QStringLiteral("набрать цифру два"));
  EXPECT_EQ(Sum()->actionInterface(), nullptr);
  EXPECT_EQ(window->indexOfChild(QAccessible::queryAccessibleInterface(&form_)), -1);
}

TEST_F(LayoutTest, GroupSpansItsPartsAndIsFoundThroughThem) {
  QAccessibleInterface* window = Window();
  // The union also covers the gaps between the three labels.
  const QRect parts = first_->BoundsRect() | sign_->BoundsRect() | second_->BoundsRect();
  EXPECT_EQ(Sum()->rect(), QRect(form_.mapToGlobal(parts.topLeft()), parts.size()));
  const QPoint onSign = form_.mapToGlobal(sign_->BoundsRect().center());
  EXPECT_EQ(window->childAt(onSign.x(), onSign.y()), Sum());
  const QPoint onWord = form_.mapToGlobal(word_->BoundsRect().center());
  EXPECT_EQ(window->childAt(onWord.x(), onWord.y()), nullptr) << "nothing read lies there";

  form_.show();
  EXPECT_FALSE(Sum()->state().invisible);
  // Two of three parts hidden leave the group visible; it turns invisible with the last one.
  for (TLabel* part : {first_, sign_}) part->SetVisible(false);
  EXPECT_FALSE(Sum()->state().invisible) << "one part still shows";
  second_->SetVisible(false);
  EXPECT_TRUE(Sum()->state().invisible);
}

TEST_F(LayoutTest, GroupNameFollowsItsParts) {
  QAccessibleInterface* sum = Sum();
  first_->SetCaption("4");
  second_->SetCaption("1");
  EXPECT_EQ(sum->text(QAccessible::Name), QStringLiteral("4 и 1"));
  clock_->SetCaption("7");
  EXPECT_EQ(Clock()->text(QAccessible::Name), QStringLiteral("часы 7"));
}

// The events themselves reach a screen reader only through a live bridge;
// tests/a11y listens to them on a real AT-SPI bus.
// The voice is a notification in a status bar of its own: Orca speaks such
// a notification as it shows, without naming its role first.
TEST_F(LayoutTest, AnnouncementIsANotificationInAStatusBarAfterTheLastObject) {
  form_.Accessibility().Announce("не слышно", desktop::AnnouncementKind::kOutcome);
  EXPECT_EQ(Window()->childCount(), 3) << "a hidden window says nothing";

  form_.show();
  form_.Accessibility().Announce("ошибка", desktop::AnnouncementKind::kOutcome);
  ASSERT_EQ(Window()->childCount(), 4);
  QAccessibleInterface* bar = Window()->child(3);
  EXPECT_EQ(bar->role(), QAccessible::StatusBar);
  EXPECT_EQ(bar->parent(), Window());
  EXPECT_EQ(Window()->indexOfChild(bar), 3);
  ASSERT_EQ(bar->childCount(), 1);
  QAccessibleInterface* voice = bar->child(0);
  EXPECT_EQ(voice->role(), QAccessible::Notification);
  EXPECT_EQ(voice->text(QAccessible::Name), QStringLiteral("ошибка"));
  EXPECT_FALSE(voice->state().invisible);
  EXPECT_EQ(voice->parent(), bar);
  EXPECT_EQ(bar->indexOfChild(voice), 0);
  form_.Accessibility().Announce("верно", desktop::AnnouncementKind::kOutcome);
  EXPECT_EQ(Window()->child(3)->child(0), voice) << "one voice for every announcement";
  EXPECT_EQ(voice->text(QAccessible::Name), QStringLiteral("верно"));
  form_.hide();
  EXPECT_TRUE(voice->state().invisible);
}

// Orca puts on a braille display the text of the labels under a
// notification, never its name: the one child holds what the display shows,
// the announcement's own words unless it was given other text to show. Orca
// skips a label whose text is part of the name, so the words come with a
// full stop.
TEST_F(LayoutTest, AnnouncementHoldsWhatABrailleDisplayShows) {
  form_.show();
  form_.Accessibility().Announce("ответ двенадцать", desktop::AnnouncementKind::kEcho, "ответ 12");
  QAccessibleInterface* voice = Window()->child(3)->child(0);
  ASSERT_NE(voice, nullptr);
  ASSERT_EQ(voice->childCount(), 1);
  QAccessibleInterface* shown = voice->child(0);
  EXPECT_EQ(shown->parent(), voice);
  EXPECT_EQ(voice->indexOfChild(shown), 0);
  EXPECT_EQ(shown->role(), QAccessible::StaticText);
  EXPECT_EQ(shown->text(QAccessible::Name), QString()) << "heard twice";
  QAccessibleTextInterface* text = shown->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("ответ 12"));
  EXPECT_EQ(voice->text(QAccessible::Name), QStringLiteral("ответ двенадцать"));
  EXPECT_FALSE(shown->state().invisible);

  form_.Accessibility().Announce("верно", desktop::AnnouncementKind::kOutcome);
  EXPECT_EQ(voice->child(0), shown) << "one text for every announcement";
  EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("верно."));
  form_.Accessibility().Announce("ответ пуст", desktop::AnnouncementKind::kEcho, "ответ пуст");
  EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("ответ пуст."));
  form_.hide();
  EXPECT_TRUE(shown->state().invisible);
}

// What a screen reader would be sent (tests/support/listened.h).
using Events = std::vector<QAccessible::Event>;

TEST_F(LayoutTest, AnnouncerShowsEveryAnnouncementAgain) {
  form_.show();
  Listened reader;
  form_.Accessibility().Announce("ошибка", desktop::AnnouncementKind::kOutcome);
  ASSERT_NE(Window()->child(3), nullptr);
  QAccessibleInterface* voice = Window()->child(3)->child(0);
  ASSERT_NE(voice, nullptr);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8 carries an announcement itself: each one is sent as one, the
  // same verdict twice too, and the notification only keeps the text.
  const Events first{QAccessible::ObjectCreated, QAccessible::Announcement};
  const Events again{QAccessible::NameChanged, QAccessible::Announcement};
#else
  // The same verdict twice is two verdicts: the reader speaks a notification
  // as it starts showing, so it hides and shows again, with its name sent.
  const Events first{QAccessible::ObjectCreated, QAccessible::ObjectShow};
  const Events again{QAccessible::ObjectHide, QAccessible::NameChanged, QAccessible::ObjectShow};
#endif
  EXPECT_EQ(reader.Take(voice), first);
  form_.Accessibility().Announce("ошибка", desktop::AnnouncementKind::kOutcome);
  EXPECT_EQ(reader.Take(voice), again);
  form_.Accessibility().Announce("верно", desktop::AnnouncementKind::kOutcome);
  EXPECT_EQ(reader.Take(voice), again);
}

TEST_F(LayoutTest, GroupNamesAreSentAsTheirUpdatesSay) {
  form_.show();
  Listened reader;
  ASSERT_EQ(Window()->childCount(), 3);  // a reader has walked the window
  // A group read whenever it changes: one change for two captions.
  first_->SetCaption("4");
  second_->SetCaption("1");
  EXPECT_EQ(reader.Take(Sum()), (Events{QAccessible::NameChanged}));
  // The clock's name is sent only once somebody has read it since the last
  // change: its ticks, unread, cost a reader nothing.
  for (const char* tick : {"1", "2", "3"}) clock_->SetCaption(tick);
  EXPECT_EQ(reader.Take(Clock()), Events{}) << "ticks sent while nobody read the clock";
  EXPECT_EQ(Clock()->text(QAccessible::Name), QStringLiteral("часы 3"));
  clock_->SetCaption("4");
  clock_->SetCaption("5");
  EXPECT_EQ(reader.Take(Clock()), (Events{QAccessible::NameChanged}));
  clock_->SetCaption("6");
  EXPECT_EQ(reader.Take(Clock()), Events{}) << "sent again before it was read again";
}

// The name a bridge reads to send along with the change is not a reader
// asking for it: the clock still sends one change per reading.
TEST_F(LayoutTest, TheNameSentWithAChangeIsNoReading) {
  form_.show();
  Listened reader(Listened::Bridge::kReadsTheNameItSends);
  ASSERT_EQ(Window()->childCount(), 3);  // a reader has walked the window
  EXPECT_EQ(Clock()->text(QAccessible::Name), QStringLiteral("часы 0"));
  clock_->SetCaption("1");
  EXPECT_EQ(reader.Take(Clock()), (Events{QAccessible::NameChanged}));
  for (const char* tick : {"2", "3", "4"}) {
    clock_->SetCaption(tick);
    EXPECT_EQ(reader.Take(Clock()), Events{}) << "tick " << tick << " sent while nobody read";
  }
  EXPECT_EQ(Clock()->text(QAccessible::Name), QStringLiteral("часы 4"));
  clock_->SetCaption("5");
  EXPECT_EQ(reader.Take(Clock()), (Events{QAccessible::NameChanged}));
}

TEST(Accessibility, FormGoesWithItsGroups) {
  auto form = std::make_unique<TForm>();
  auto* label = new TLabel(form.get());
  form->Accessibility().AddGroup({label}, [] { return QStringLiteral("x"); });
  QAccessibleInterface* group = QAccessible::queryAccessibleInterface(form.get())->child(0);
  const QAccessible::Id id = QAccessible::uniqueId(group);
  // The label and its group go with the form; the id outlives them and finds nothing.
  form.reset();
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

}  // namespace
