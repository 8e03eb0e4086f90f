// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The topic and the first example are said once the window is up, unless
// the pupil has already moved on: an example said after its answer was
// typed or checked would be stale.

#include "window/Unit1.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>

namespace {

class StartAnnouncementTest : public ::testing::Test {
 public:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->AfterConstruction();
  }

  void Type(Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, {}, text);
    QKeyEvent release(QEvent::KeyRelease, key, {}, text);
    QApplication::sendEvent(form_.get(), &press);
    QApplication::sendEvent(form_.get(), &release);
  }
  // What the window's one voice said last, or nothing while it has not spoken.
  QString Said() const {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* child = window->child(i);
      if (child->role() == QAccessible::StatusBar && child->childCount() == 1)
        return child->child(0)->text(QAccessible::Name);
    }
    return {};
  }

  std::unique_ptr<TForm1> form_;
};

// Longer than the wait for a window that is never activated.
constexpr int kSettle = 1500;  // ms

TEST_F(StartAnnouncementTest, TheFirstExampleIsSaidOnceTheWindowIsUp) {
  form_->show();
  QTest::qWait(kSettle);
  EXPECT_TRUE(Said().startsWith(QStringLiteral("Сложение дробей. "))) << Said().toStdString();
}

// What the pupil did before the window was up: each brought words of its
// own, which the first example must not follow.
struct Move {
  const char* what;
  void (*make)(StartAnnouncementTest&);
};

void PrintTo(const Move& move, std::ostream* os) { *os << move.what; }

class StartAnnouncementAfter : public StartAnnouncementTest,
                               public ::testing::WithParamInterface<Move> {};

TEST_P(StartAnnouncementAfter, NotOnceThePupilHasMovedOn) {
  form_->show();
  GetParam().make(*this);
  const QString before = Said();
  QTest::qWait(kSettle);
  EXPECT_FALSE(Said().startsWith(QStringLiteral("Сложение дробей. "))) << Said().toStdString();
  EXPECT_EQ(Said(), before) << "said after " << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StartAnnouncementAfter,
    ::testing::Values(Move{"a digit typed", [](StartAnnouncementTest& t) { t.Type(Qt::Key_1, QStringLiteral("1")); }},
                      // The window opens with the focus on the check key.
                      Move{"the empty answer checked",
                           [](StartAnnouncementTest& t) { t.Type(Qt::Key_Return, QStringLiteral("\r")); }},
                      Move{"another task asked for",
                           [](StartAnnouncementTest& t) { t.form_->SB_zad->Click(); }}),
    [](const ::testing::TestParamInfo<Move>& info) { return "Move" + std::to_string(info.index); });

}  // namespace
