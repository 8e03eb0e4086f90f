// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include "components/Desktop.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Sets captions, fonts, alignment and colours on labels, then compares the resulting boxes with
// Qt's own font metrics and the drawing with pixels of a rendered form. LabelTest supplies one
// form and one label with a fixed face and height; suites that vary the font or the loading state
// build their own objects. Expected widths come from the font the label holds at that moment, so
// metrics must be taken after the last font change. A rendered image is a snapshot, so the colour
// checks render again after each change.
const QRgb kBackground = qRgb(167, 241, 158);

// The constructor leaves automatic sizing on, so a test that needs a fixed box must switch it off
// and set the bounds again.
class LabelTest : public ::testing::Test {
 protected:
  LabelTest() {
    form_.SetClientSize(300, 120);
    // The temporary label is gone at the end of this statement, before label_ exists, so the
    // default is read from an object nothing has configured. EXPECT is used because gtest's ASSERT
    // macros return from the function, which a constructor does not allow.
    EXPECT_TRUE(TLabel(&form_).AutoSize()) << "auto-sized unless told otherwise";
    form_.SetColor(QColor(kBackground));
    label_ = new TLabel(&form_);
    label_->SetBounds(20, 30, 100, 40);
    label_->Font().SetName("Arial Unicode MS");
    label_->Font().SetHeight(29);
  }

  // Built anew on every call: a QFontMetrics keeps the font it was made from and would not follow
  // a later change to the label's font.
  QFontMetrics Metrics() const { return QFontMetrics(label_->Font().ToQFont()); }

  TForm form_;
  TLabel* label_;
};

TEST_F(LabelTest, EmptyAutoSizedCaptionHasTheSizeOfABlank) {
  label_->SetAutoSize(true);
  // A caption with visible characters comes first, so the label has to shrink to the blank's width
  // and cannot pass by never having been measured.
  label_->SetCaption("12");
  label_->SetCaption("");
  const int blank = Metrics().horizontalAdvance(QLatin1Char(' '));
  // With a zero advance the width check below would also accept a label collapsed to nothing.
  ASSERT_GT(blank, 0);
  EXPECT_EQ(label_->Width(), blank);
  EXPECT_EQ(label_->Height(), Metrics().height());
  // Resizing works from the top left corner, so the position given in the fixture stays.
  EXPECT_EQ(label_->Left(), 20);
  EXPECT_EQ(label_->Top(), 30);
}

TEST_F(LabelTest, WidthReadRightAfterACaptionIsTheNewCaptionsWidth) {
  label_->SetAutoSize(true);
  // One label takes all the captions in turn, so a width left over from the previous caption shows
  // up as a mismatch. The list mixes numbers with signs and Cyrillic letters, hence fromUtf8 for
  // every entry.
  for (const char* caption : {"37,45", " + ", "1", "49,95", "100,001", "ошибка", " = "}) {
    label_->SetCaption(QString::fromUtf8(caption));
    EXPECT_EQ(label_->Width(), Metrics().horizontalAdvance(QString::fromUtf8(caption))) << caption;
  }
  // Wider captions make wider labels: the measurement is real, not a constant.
  label_->SetCaption("1");
  // Kept as a plain number, because the next caption changes what Width() returns.
  const int one = label_->Width();
  label_->SetCaption("1111");
  // Four ones against three leaves a whole character of slack: at 16 pixels each, 64 must exceed
  // 48.
  EXPECT_GT(label_->Width(), 3 * one);
}

TEST_F(LabelTest, FontChangeResizesAtOnce) {
  label_->SetAutoSize(true);
  label_->SetCaption("+");
  // A copy of the size, which stays at the 29-pixel font's measure while the label shrinks.
  const QSize large = label_->BoundsRect().size();
  label_->Font().SetSize(14);
  // 14 points at 96 dpi are 14 * 96 / 72 = 18.67 pixels, rounded to 19.
  EXPECT_EQ(label_->Font().Height(), 19);
  EXPECT_LT(label_->Height(), large.height());
  EXPECT_EQ(label_->Height(), Metrics().height());
  // Bold can change the advance without changing the height, so the width is compared with metrics
  // of the bold font.
  label_->Font().SetBold(true);
  EXPECT_EQ(label_->Width(), Metrics().horizontalAdvance("+"));
  // A caption of digits is summed from its characters' advances, which a
  // new font measures again.
  label_->SetCaption("8,5");
  // The caption is already set when the font grows, so its width must be summed again without a
  // new SetCaption.
  label_->Font().SetHeight(64);
  EXPECT_EQ(label_->Width(), Metrics().horizontalAdvance("8,5"));
  // The same characters in another order, now with the font unchanged: their advances must be
  // those of the 64-pixel font.
  label_->SetCaption("5,8");
  EXPECT_EQ(label_->Width(), Metrics().horizontalAdvance("5,8"));
}

// A font as a label would be given it; the height is in pixels.
struct WindowFace {
  const char* face;
  int height;
  bool bold;
};

class DigitCaption : public ::testing::TestWithParam<WindowFace> {};

// Captions of digits, commas, points and blanks take their width from the
// sum of their characters'; in each of the window's faces that sum is the
// width Qt lays the whole caption out to.
TEST_P(DigitCaption, IsAsWideAsTheWholeCaptionLaidOut) {
  TForm form;
  auto* label = new TLabel(&form);
  label->Font().SetName(GetParam().face);
  label->Font().SetHeight(GetParam().height);
  label->Font().SetBold(GetParam().bold);
  // Taken only after name, height and weight are set, since it would otherwise describe an earlier
  // font. The loop changes captions alone, so one object serves them all.
  const QFontMetrics metrics(label->Font().ToQFont());
  // The blanks at both ends of " ,. " must count towards the width, and in "1111111" a rounding
  // error of one character would add up seven times.
  for (const char* caption : {"0123456789", "37,45", "1 000,05", "9.99", " ,. ", "1111111", "0"}) {
    label->SetCaption(QString::fromLatin1(caption));
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance(QString::fromLatin1(caption))) << caption;
  }
}

INSTANTIATE_TEST_SUITE_P(Label, DigitCaption,
                         ::testing::Values(WindowFace{"Arial Unicode MS", 29, false},
                                           WindowFace{"Arial Unicode MS", 24, false},
                                           WindowFace{"Times New Roman", 32, false},
                                           WindowFace{"Times New Roman", 56, true},
                                           WindowFace{"Times New Roman", 64, false},
                                           WindowFace{"Arial", 19, false},
                                           WindowFace{"MS Sans Serif", 11, false}));

TEST_F(LabelTest, TurningAutoSizeOnTakesTheCaptionsSize) {
  label_->SetAutoSize(false);
  label_->SetBounds(20, 30, 100, 40);
  label_->SetCaption("L_pr1");
  // With automatic sizing off a new caption leaves the box alone; switching it on must then resize
  // the label without another SetCaption.
  EXPECT_EQ(label_->Width(), 100);
  label_->SetAutoSize(true);
  EXPECT_EQ(label_->Width(), Metrics().horizontalAdvance("L_pr1"));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct AlignCase {
  const char* name;
  TAlignment alignment;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from LabelTest.
class AlignedLabel : public LabelTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignedLabel, KeepsItsBoxAndPlacesTheCaptionInIt) {
  // Must be off before the captions change, or each of them would resize the box that the
  // alignment is measured against.
  label_->SetAutoSize(false);
  label_->SetBounds(100, 20, 120, 60);
  label_->Font().SetColor(clBlack);
  label_->SetAlignment(GetParam().alignment);
  const QRect box = label_->BoundsRect();
  for (const char* caption : {"7", "верно", "ошибка", "123"}) {
    label_->SetCaption(QString::fromUtf8(caption));
    EXPECT_EQ(label_->BoundsRect(), box) << caption;
    const QImage frame = form_.Render();
    // The search reaches ten pixels past the box on both sides, columns 90 to 229 for a box of 100
    // to 219, so text that spills out is found and fails the limits below.
    const auto [first, last] = InkColumns(frame, box.adjusted(-10, 0, 10, 0), IsDark);
    // Stops here when no dark column was found, as -1 would make the position checks meaningless.
    ASSERT_NE(first, -1) << caption;
    EXPECT_GE(first, box.left()) << caption;
    EXPECT_LE(last, box.right()) << caption;
    switch (GetParam().alignment) {
      // Glyphs have some empty space at their sides, so the ink may start up to three pixels in.
      case taLeftJustify: EXPECT_LE(first, box.left() + 3) << caption; break;
      // QRect::right() is the last column inside, 100 + 120 - 1 = 219, so the ink must reach at
      // least column 215.
      case taRightJustify: EXPECT_GE(last, box.right() - 4) << caption; break;
      case taCenter:
        // The box's middle is 100 + 120 / 2 = 160. The tolerance covers glyphs whose side spaces
        // are unequal.
        EXPECT_NEAR((first + last) / 2.0, box.left() + box.width() / 2.0, 2.5) << caption;
        break;
    }
    // At the top of the box, not centred in it.
    const auto [top, bottom] = InkRows(frame, box, IsDark);
    // Ascent less x-height is where small letters begin below the top of the line, so the limit
    // also holds for a word such as "верно" without tall letters.
    EXPECT_LE(top, box.top() + Metrics().ascent() - Metrics().xHeight() + 1) << caption;
  }
}

INSTANTIATE_TEST_SUITE_P(Label, AlignedLabel,
                         ::testing::Values(AlignCase{"Left", taLeftJustify},
                                           AlignCase{"Right", taRightJustify},
                                           AlignCase{"Centre", taCenter}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, TransparentByDefaultOtherwiseFilledWithTheFormsColour) {
  label_->SetCaption("x");
  EXPECT_TRUE(label_->Transparent());
  // Covers the whole form in a shape's default white and is created before the second label, so
  // white at the probed pixel means that label lets it through.
  auto* under = new TShape(&form_);
  under->SetBounds(0, 0, 300, 120);
  auto* top = new TLabel(&form_);
  top->SetBounds(200, 10, 40, 30);
  // An empty caption would otherwise shrink the label to a blank's width, and the probed pixel,
  // ten pixels in from its left edge, could fall outside.
  top->SetAutoSize(false);
  top->SetCaption("");
  EXPECT_EQ(form_.Render().pixel(210, 20), qRgb(255, 255, 255));
  top->SetTransparent(false);
  EXPECT_EQ(form_.Render().pixel(210, 20), kBackground);
  // The label has no colour of its own yet, so it must follow the form's new one; after SetColor
  // below it uses its own.
  form_.SetColor(QColor(1, 2, 3));
  EXPECT_EQ(form_.Render().pixel(210, 20), qRgb(1, 2, 3));
  top->SetColor(QColor(9, 9, 9));
  EXPECT_EQ(form_.Render().pixel(210, 20), qRgb(9, 9, 9));
}

TEST(LabelFont, StartsAsACopyOfTheFormsFont) {
  TForm form;
  form.Font().SetName("MS Sans Serif");
  form.Font().SetHeight(11);
  auto* label = new TLabel(&form);
  label->SetCaption("секундомер");
  EXPECT_EQ(label->Font().Name(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(label->Font().Height(), 11);
  // Read before the form's font changes, to show that the later change leaves the label's size
  // alone as well.
  const int width = label->Width();
  // A copy, not a link: the label keeps its own font.
  form.Font().SetHeight(30);
  EXPECT_EQ(label->Font().Height(), 11);
  EXPECT_EQ(label->Width(), width);
}

struct PointCase {
  int points;
  int pixels;
};

class FontSize : public ::testing::TestWithParam<PointCase> {};

// Pixels are points * 96 / 72 rounded to the nearest: 8 gives 10.67 and so 11, 22 gives 29.33 and
// so 29. Size() must still return the points asked for despite that rounding.
TEST_P(FontSize, PointsAndPixelsAt96Dpi) {
  TFont font;
  font.SetSize(GetParam().points);
  EXPECT_EQ(font.Height(), GetParam().pixels);
  EXPECT_EQ(font.Size(), GetParam().points);
  EXPECT_EQ(font.ToQFont().pixelSize(), GetParam().pixels);
}

// 18, 24, 42 and 48 points convert exactly; the other four need rounding, 22 downwards and the
// rest upwards.
INSTANTIATE_TEST_SUITE_P(Font, FontSize,
                         ::testing::Values(PointCase{8, 11}, PointCase{14, 19}, PointCase{18, 24},
                                           PointCase{20, 27}, PointCase{22, 29}, PointCase{24, 32},
                                           PointCase{42, 56}, PointCase{48, 64}));

struct FaceCase {
  const char* asked;
  const char* family;         // the face Qt picks on Linux
  const char* windowsFamily;  // and on Windows, where Office's Arial Unicode MS is missing
};

class FaceSubstitution : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceSubstitution, WindowsFacesBecomeTheMetricCompatibleOnes) {
  // The platform plugin decides, not the system built for: an offscreen run expects the first
  // column wherever it happens.
  const bool windows = QGuiApplication::platformName() == QLatin1String("windows");
  const QString family =
      QString::fromLatin1(windows ? GetParam().windowsFamily : GetParam().family);
  TFont font;
  font.SetName(GetParam().asked);
  // Name() keeps the name asked for; the substitution shows only in the QFont made from it.
  EXPECT_EQ(font.Name(), QString::fromLatin1(GetParam().asked));
  EXPECT_TRUE(desktop::SubstitutedFaces(GetParam().asked).contains(family));
  // The face Qt really picks, not just the name it was given.
  EXPECT_EQ(QFontInfo(font.ToQFont()).family(), family);
}

// The check of the picked face needs these families installed on the machine that runs the tests.
INSTANTIATE_TEST_SUITE_P(
    Font, FaceSubstitution,
    ::testing::Values(FaceCase{"Arial Unicode MS", "Liberation Sans", "Arial"},
                      FaceCase{"Arial", "Liberation Sans", "Arial"},
                      FaceCase{"MS Sans Serif", "Liberation Sans", "Microsoft Sans Serif"},
                      FaceCase{"Times New Roman", "Liberation Serif", "Times New Roman"}));

TEST(Font, LiberationSansHasArialsAdvanceWidths) {
  // "L_pr1" at 29 px is 74 pixels wide in Arial, the width the layout gave
  // the first operand's label.
  TFont font;
  font.SetName("Arial Unicode MS");
  font.SetHeight(29);
  // A fixed number on purpose: metrics of the same font would agree with themselves whatever face
  // was picked.
  EXPECT_EQ(QFontMetrics(font.ToQFont()).horizontalAdvance("L_pr1"), 74);
}

TEST(Font, ChangeHandlerRunsOnRealChangesOnly) {
  TFont font;
  int changes = 0;
  font.OnChange = [&] { ++changes; };
  font.SetHeight(11);  // the default already
  font.SetName("MS Sans Serif");
  EXPECT_EQ(changes, 0);
  font.SetBold(true);
  font.SetColor(clWhite);
  // One call for each property that really changed, and none for the two assignments of default
  // values above.
  EXPECT_EQ(changes, 2);
  TFont copy(font);
  EXPECT_FALSE(copy.OnChange) << "a copy does not take the owner's handler";
  EXPECT_TRUE(copy.Bold());
}

// While a form is being built its labels are measured only when read; what
// they show and how large they are must be what measuring at once gives.
TEST(LabelWhileLoading, IsSizedAsALabelMeasuredAtOnce) {
  using Step = std::function<void(TLabel&)>;
  // Order matters, as each step works on what the earlier ones left. Near the end a fixed 30 x 40
  // box is set with automatic sizing off, which switching it on must replace by the measured size.
  const Step steps[] = {
      [](TLabel& l) { l.SetCaption("L_znak"); },
      [](TLabel& l) { l.Font().SetName("Times New Roman"); },
      [](TLabel& l) { l.Font().SetHeight(56); },
      [](TLabel& l) { l.Font().SetBold(true); },
      [](TLabel& l) { l.SetLeft(120); },
      [](TLabel& l) { l.SetTop(116); },
      [](TLabel& l) { l.SetCaption(""); },
      [](TLabel& l) { l.Font().SetSize(24); },
      [](TLabel& l) { l.SetTop(118); },
      [](TLabel& l) { l.SetCaption(" + "); },
      [](TLabel& l) { l.AppendCaption("12"); },
      [](TLabel& l) { l.RemoveLastCharacter(); },
      [](TLabel& l) { l.SetAutoSize(false); },
      [](TLabel& l) { l.SetCaption("ошибка"); },
      [](TLabel& l) { l.SetBounds(10, 20, 30, 40); },
      [](TLabel& l) { l.SetAutoSize(true); },
  };
  // Goes through the four getters, since reading is what makes a label on a loading form measure
  // itself.
  auto box = [](TLabel& l) { return QRect(l.Left(), l.Top(), l.Width(), l.Height()); };
  // Read after every step, and read only at the end.
  for (const bool readEachStep : {true, false}) {
    TForm built, building;
    for (TForm* form : {&built, &building}) {
      form->SetClientSize(300, 200);
      form->SetColor(QColor(kBackground));
    }
    // Ends loading for this form only, so its label is measured at once while the other form's
    // label waits.
    built.AfterConstruction();
    ASSERT_FALSE(built.Loading());
    ASSERT_TRUE(building.Loading());
    auto* atOnce = new TLabel(&built);
    auto* later = new TLabel(&building);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      steps[i](*atOnce);
      steps[i](*later);
      // A read forces the measuring, so the second pass makes none until all 16 steps have piled
      // up.
      if (readEachStep) {
        ASSERT_EQ(box(*later), box(*atOnce)) << "after step " << i;
      }
    }
    // Loading ends before the final comparison, so both forms are in the same state when read and
    // rendered.
    building.AfterConstruction();
    EXPECT_FALSE(building.Loading());
    EXPECT_EQ(box(*later), box(*atOnce)) << readEachStep;
    EXPECT_EQ(building.Render(), built.Render()) << readEachStep;
  }
}

}  // namespace
