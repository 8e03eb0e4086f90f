// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The answer has no length limit, so neither a key press's cost nor the
// memory in use may grow with the presses: typing and deleting, each with
// its repaint, as the pupil's clicks would.

#include "tests/support/pixels.h"
#include "window/Unit1.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QTest>

#include <chrono>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// The sanitizer runtime keeps its own heap; GCC ships no header for its
// interface, so the one call needed is declared here.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

const QPoint kSeven{219 + 25, 300 + 24};
const QPoint kDelete{149 + 60, 440 + 24};

// Bytes of the heap in use, small blocks and mapped ones alike.
long long HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return (long long)__sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return (long long)info.uordblks + (long long)info.hblkhd;
#endif
}

// Counts the window's paints: a press that repaints nothing would make the
// figures below meaningless.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class LongAnswerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->installEventFilter(&painted_);
    form_->AfterConstruction();
    // Until the platform has exposed the window, nothing is painted.
    for (int i = 0; i < 500 && painted_.paints == 0; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      Repaint();
    }
    ASSERT_GT(painted_.paints, 0) << "the window was never painted";
  }

  // A click and the repaint it asks for, as the event loop would run them.
  void Press(QPoint at) {
    QTest::mouseClick(form_.get(), Qt::LeftButton, {}, at);
    Repaint();
  }
  static void Repaint() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents();
  }

  int MeasuredWidth() const {
    return QFontMetrics(form_->L_otv->Font().ToQFont()).horizontalAdvance(form_->L_otv->Caption());
  }

  PaintCounter painted_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(LongAnswerTest, TheLastPressesCostNoMoreThanTheFirst) {
  using Clock = std::chrono::steady_clock;
  constexpr int kPresses = 20000, kSample = 1000;
  Clock::duration first{}, last{};
  const int paintsBefore = painted_.paints;
  for (int i = 0; i < kPresses; ++i) {
    const Clock::time_point start = Clock::now();
    Press(kSeven);
    const Clock::duration took = Clock::now() - start;
    if (i < kSample) first += took;
    if (i >= kPresses - kSample) last += took;
  }
  ASSERT_EQ(form_->L_otv->Caption(), QString(kPresses, u'7'));
  ASSERT_GE(painted_.paints - paintsBefore, kPresses);
  // A ratio, not a time: the machine's speed cancels out.
  const double ratio = double(last.count()) / double(first.count());
  EXPECT_LE(ratio, 3.0) << "first " << kSample << " presses "
                        << std::chrono::duration<double, std::milli>(first).count() << " ms, last "
                        << std::chrono::duration<double, std::milli>(last).count() << " ms";

  // The width kept press by press is the one measured whole.
  EXPECT_EQ(form_->L_otv->Width(), MeasuredWidth());
  for (int i = 0; i < 10; ++i) Press(kDelete);
  EXPECT_EQ(form_->L_otv->Caption().size(), kPresses - 10);
  EXPECT_EQ(form_->L_otv->Width(), MeasuredWidth());
}

// Past about two million digits Qt's own sum of a line's width overflows;
// the answer's start must still show, and the keys still work on it.
TEST_F(LongAnswerTest, AnAnswerOfMillionsOfDigitsStillShowsItsStart) {
  const QRect row(344, 116, 672 - 344, 33);  // from the answer's left to the window's edge
  for (const qsizetype length : {qsizetype(2'100'000), qsizetype(5'000'000)}) {
    form_->L_otv->SetCaption(QString(length, u'7'));
    Press(kSeven);
    Press(kDelete);
    Press(kSeven);
    ASSERT_EQ(form_->L_otv->Caption().size(), length + 1);
    EXPECT_GT(form_->L_otv->Width(), 672);
    const auto [left, right] = InkColumns(form_->Render(), row, IsWhitish);
    EXPECT_GE(left, 344) << length;
    EXPECT_LE(left, 350) << length;
    // The digits run on over the whole green screen of the board.
    EXPECT_GE(right, 455) << length;
  }
}

TEST_F(LongAnswerTest, PressesAndDeletesLeaveTheHeapWhereItWas) {
  // Whatever fills once (fonts, glyphs, the button faces that the style
  // caches, once the answer reaches the reset button) fills here, before
  // the heap is read. Few presses: the style's cache holds 10 MiB, which a
  // new face per repaint fills in some 500 presses, and a full cache no
  // longer grows.
  for (int i = 0; i < 40; ++i) Press(kSeven);
  for (int i = 0; i < 40; ++i) Press(kDelete);
  const long long before = HeapInUse();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 1000; ++i) Press(kSeven);
    for (int i = 0; i < 1000; ++i) Press(kDelete);
  }
  const long long grown = HeapInUse() - before;
  EXPECT_LT(grown, 256 * 1024) << grown << " bytes more in use after 2,000 presses and deletes";
}

}  // namespace
