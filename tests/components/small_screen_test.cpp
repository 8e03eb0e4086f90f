// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// A dialog larger than its screen's free area (this program's offscreen
// screen is a netbook's, 1024 x 600) shows all of itself, scaled down: its frame inside the area,
// one side of it filling the area, and every control drawn and clicked where
// the scale puts it, the far corner's too.
TEST(SmallScreen, DialogTooLargeForItsScreenIsShownWholeAtTheScaleThatFits) {
  auto form = std::make_unique<TForm>();
  TForm* form_ = form.get();
  form_->SetBorderStyle(bsDialog);
  form_->SetClientSize(672, 739);
  form_->SetTop(10);
  form_->SetLeft(120);
  auto* word = new TLabel(form_);
  word->SetCaption("задания");
  word->Font().SetName("Arial");
  word->Font().SetHeight(19);
  word->SetLeft(560);
  word->SetTop(34);
  auto* key = new TImage(form_);
  key->SetBounds(600, 680, 60, 50);
  int clicks = 0;
  key->OnClick = [&](TObject*) { ++clicks; };
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  QCoreApplication::processEvents();

  const QRect available = form_->screen()->availableGeometry();
  ASSERT_LT(available.height(), 739) << "the test needs a screen lower than the window";
  EXPECT_LT(form_->FitScale(), 1);
  EXPECT_TRUE(available.contains(form_->frameGeometry()))
      << "frame " << form_->frameGeometry().y() << "+" << form_->frameGeometry().height();
  // Fitted first to a usual frame, then again to the real one once the
  // window has kept still.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return form_->frameGeometry().height() >= available.height() - 2; }, 5000))
      << "frame " << form_->frameGeometry().height() << " high in " << available.height();
  EXPECT_TRUE(available.contains(form_->frameGeometry()));
  const qreal scale = form_->FitScale();
  EXPECT_EQ(form_->size(), form_->minimumSize());
  EXPECT_EQ(form_->size(), form_->maximumSize());
  EXPECT_NEAR(form_->width(), 672 * scale, 1);
  EXPECT_NEAR(form_->height(), 739 * scale, 1);
  // The layout is the layout's, whatever the screen.
  EXPECT_EQ(form_->ClientWidth(), 672);
  EXPECT_EQ(form_->Render().size(), QSize(672, 739));

  const QImage shown = form_->grab().toImage();
  const QRect wordBox = form_->LayoutToWidget(word->BoundsRect());
  EXPECT_NE(InkColumns(shown, wordBox, IsDark).first, -1) << "the word past the scaled width";
  const QPoint keyCentre = form_->LayoutToWidget(key->BoundsRect()).center();
  QTest::mouseClick(form_, Qt::LeftButton, {}, keyCentre);
  EXPECT_EQ(clicks, 1);
  // Just outside the key's box, scaled, the key takes no click.
  QTest::mouseClick(form_, Qt::LeftButton, {},
                    form_->LayoutToWidget(QRect(598, 680, 1, 1)).topLeft());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
