// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"
#include "tests/support/gif_writer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Checks forms and their controls by sending them mouse and key events, then reading rendered
// pixels, click counts, cursors, window flags and lists of owned components. FormTest starts from
// a 200 x 150 form and can read frames from Render() without showing a window. CanvasTest needs
// its form shown first, then looks at what was repainted between ForgetPainted() and
// WaitForPaints(). The click rules are tables of steps replayed by parameterized tests. Controls
// are created with new and belong to the form, which deletes them, so a test normally frees none
// itself.
const QRgb kFormColour = qRgb(167, 241, 158);
// The colours differ from each other and from the form's, so a single pixel tells which control
// painted it.
const QColor kRed{255, 0, 0}, kBlue{0, 0, 255}, kDotColour{10, 120, 30};

// The form owns the shape, and later shapes lie above earlier ones. The pen takes the fill's
// colour too, so an outline cannot upset a pixel check near the edge.
TShape* MakeShape(TForm* form, QRect box, const QColor& fill, TShapeType type = stRectangle) {
  auto* shape = new TShape(form);
  shape->SetBounds(box.x(), box.y(), box.width(), box.height());
  shape->SetShape(type);
  shape->Brush().SetColor(fill);
  shape->Pen().SetColor(fill);
  return shape;
}

// A 20 x 20 key: red, with black see-through corners of 3 x 3 pixels.
QByteArray KeyWithCorners() {
  GifRecipe recipe;
  recipe.width = recipe.height = 20;
  recipe.palette = {qRgb(0, 0, 0), qRgb(255, 0, 0)};
  // Index 0 is both black and see-through: a transparent image lets the background show there, any
  // other paints black, and the tests tell the two apart by that.
  recipe.transparentIndex = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // Columns and rows 0 to 2 and 17 to 19 make the corners. Pixel (2, 0) is see-through, while
      // (3, 0) is already red.
      const bool corner = (x < 3 || x > 16) && (y < 3 || y > 16);
      recipe.pixels.push_back(corner ? 0 : 1);
    }
  return WriteGif(recipe);
}

class FormTest : public ::testing::Test {
 protected:
  FormTest() {
    form_ = std::make_unique<TForm>();
    form_->SetClientSize(200, 150);
    form_->SetColor(QColor(kFormColour));
  }

  std::unique_ptr<TForm> form_;
};

// The boxes span 10 to 59 and 40 to 89 on both axes, so (50, 50) lies in both and must show the
// later shape. (150, 120) lies in neither.
TEST_F(FormTest, LaterControlPaintsOverEarlierOne) {
  MakeShape(form_.get(), {10, 10, 50, 50}, kRed);
  MakeShape(form_.get(), {40, 40, 50, 50}, kBlue);
  const QImage frame = form_->Render();
  EXPECT_EQ(frame.pixel(20, 20), kRed.rgb());
  EXPECT_EQ(frame.pixel(50, 50), kBlue.rgb());
  EXPECT_EQ(frame.pixel(80, 80), kBlue.rgb());
  EXPECT_EQ(frame.pixel(150, 120), kFormColour);
}

TEST_F(FormTest, ColourChangesAtRunTime) {
  form_->SetColor(QColor(1, 2, 3));
  EXPECT_EQ(form_->Render().pixel(100, 100), qRgb(1, 2, 3));
}

TEST_F(FormTest, MouseGoesToTheTopmostVisibleBoxAndSilentControlsSwallowClicks) {
  auto* key = new TImage(form_.get());
  key->SetBounds(0, 0, 50, 50);
  int keyClicks = 0;
  // The handler holds references to locals of this test, while the form lives on until the fixture
  // is destroyed. It must therefore run only during the clicks sent here.
  key->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, key);
    ++keyClicks;
  };
  // The cover spans 25 to 74 and the key 0 to 49: (30, 30) lies in both, (60, 60) in the cover
  // alone. The cover has no OnClick, yet a click on it must not fall through to the key.
  TShape* cover = MakeShape(form_.get(), {25, 25, 50, 50}, kBlue);

  EXPECT_EQ(form_->ControlAt({10, 10}), key);
  EXPECT_EQ(form_->ControlAt({30, 30}), cover);
  EXPECT_EQ(form_->ControlAt({150, 100}), nullptr);

  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, {10, 10});
  EXPECT_EQ(keyClicks, 1);
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, {30, 30});  // on the shape over the key
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, {60, 60});
  EXPECT_EQ(keyClicks, 1);

  // A hidden control no longer takes the mouse, so the same point now reaches the key.
  cover->SetVisible(false);
  EXPECT_EQ(form_->ControlAt({30, 30}), key);
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, {30, 30});
  EXPECT_EQ(keyClicks, 2);
  QTest::mouseClick(form_.get(), Qt::RightButton, {}, {30, 30});
  EXPECT_EQ(keyClicks, 2);
}

TEST_F(FormTest, SeeThroughCornersShowWhatLiesUnderAndStillBelongToThePicture) {
  MakeShape(form_.get(), {0, 0, 100, 100}, kBlue);
  auto* key = new TImage(form_.get());
  // The 1 x 1 box is a placeholder: with auto size on, loading the picture must grow it to 20 x 20
  // and keep its top left corner.
  key->SetBounds(30, 30, 1, 1);
  key->SetAutoSize(true);
  key->SetTransparent(true);
  key->SetCursor(crHandPoint);
  key->Picture().LoadFromData(KeyWithCorners());
  int clicks = 0;
  key->OnClick = [&](TObject*) { ++clicks; };
  ASSERT_EQ(key->BoundsRect(), QRect(30, 30, 20, 20));

  const QImage frame = form_->Render();
  for (QPoint corner : {QPoint(30, 30), QPoint(49, 30), QPoint(30, 49), QPoint(49, 49)})
    EXPECT_EQ(frame.pixel(corner), kBlue.rgb()) << corner.x() << "," << corner.y();
  EXPECT_EQ(frame.pixel(40, 40), kRed.rgb());
  // Column 3 of the top row is the first opaque pixel beside the corner, so the see-through part
  // must end exactly there.
  EXPECT_EQ(frame.pixel(33, 30), kRed.rgb());

  // (31, 31) falls on a see-through pixel. Hit testing goes by the box and not by the drawn
  // pixels, so cursor and click still belong to the key.
  MouseMove(form_.get(), {31, 31});
  EXPECT_EQ(form_->HotControl(), key);
  EXPECT_EQ(form_->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, {31, 31});
  EXPECT_EQ(clicks, 1);
  // (70, 70) is past the key, whose box ends at 49, but still on the blue shape, which sets no
  // cursor of its own.
  MouseMove(form_.get(), {70, 70});
  EXPECT_EQ(form_->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FormTest, PictureNotTransparentShowsItsCorners) {
  MakeShape(form_.get(), {0, 0, 100, 100}, kBlue);
  auto* key = new TImage(form_.get());
  key->SetAutoSize(true);
  key->Picture().LoadFromData(KeyWithCorners());
  // The key was given no position, so this relies on its default box covering (0, 0). Black proves
  // that the corner was painted, as the shape under it is blue.
  EXPECT_EQ(form_->Render().pixel(0, 0), qRgb(0, 0, 0));
}

struct Step {
  enum Kind { Press, Move, Release } kind;
  QPoint at;
  // Left is the default, so a step in the tables names a button only when it uses another one.
  Qt::MouseButton button = Qt::LeftButton;
};

struct ClickCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<Step> steps;
  int clicks;
};

// The button lies at (20, 20, 150, 30).
const QPoint kIn{60, 35}, kIn2{150, 40}, kOut{60, 100};

// A click needs both press and release inside the button. What the pointer does in between does
// not matter: leaving and coming back still counts, as LeftAndCameBack shows.
const ClickCase kClickCases[] = {
    {"PressAndReleaseInside", {{Step::Press, kIn}, {Step::Release, kIn2}}, 1},
    {"ReleasedOutside", {{Step::Press, kIn}, {Step::Move, kOut}, {Step::Release, kOut}}, 0},
    {"PressedOutside", {{Step::Press, kOut}, {Step::Move, kIn}, {Step::Release, kIn}}, 0},
    {"LeftAndCameBack",
     {{Step::Press, kIn}, {Step::Move, kOut}, {Step::Move, kIn2}, {Step::Release, kIn2}},
     1},
    {"RightButton",
     {{Step::Press, kIn, Qt::RightButton}, {Step::Release, kIn, Qt::RightButton}},
     0},
};

class SpeedButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(SpeedButtonClick, FiresOnlyOnReleaseInsideAfterPressInside) {
  TForm form;
  form.SetClientSize(200, 150);
  auto* button = new TSpeedButton(&form);
  button->SetBounds(20, 20, 150, 30);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::Press:
        MousePress(&form, step.at, step.button);
        // Holds for every press because each case has a single press, as its first step. A case
        // with a second click would need another check here.
        EXPECT_EQ(clicks, 0) << "a press alone is no click";
        break;
      case Step::Move:
        MouseMove(&form, step.at, Qt::LeftButton);
        // The button looks pressed only while the pointer is inside and the press began on it. In
        // LeftAndCameBack the move to kOut gives false and the move to kIn2 true; in
        // PressedOutside the move to kIn stays false. The comparison with kIn means that a case
        // pressing at another inner point would be misjudged.
        EXPECT_EQ(button->Pressed(),
                  button->BoundsRect().contains(step.at) && GetParam().steps.front().at == kIn);
        break;
      case Step::Release: MouseRelease(&form, step.at, step.button); break;
    }
  }
  EXPECT_EQ(clicks, GetParam().clicks);
  // The release must clear the pressed state wherever it happens, outside the button too.
  EXPECT_FALSE(button->Pressed());
}

INSTANTIATE_TEST_SUITE_P(FormTest, SpeedButtonClick, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the left button clicks, on a speed button as on a picture key; the
// other buttons' presses neither click nor spoil a left click around them.
struct ButtonCase {
  const char* name;
  // The position is left out because these cases vary only the order of the buttons, and the test
  // sends each step at kIn.
  std::vector<std::pair<Step::Kind, Qt::MouseButton>> steps;  // all at kIn
  int clicks;
};

const ButtonCase kButtonCases[] = {
    {"Left", {{Step::Press, Qt::LeftButton}, {Step::Release, Qt::LeftButton}}, 1},
    {"Right", {{Step::Press, Qt::RightButton}, {Step::Release, Qt::RightButton}}, 0},
    {"Middle", {{Step::Press, Qt::MiddleButton}, {Step::Release, Qt::MiddleButton}}, 0},
    {"RightReleasedWhileLeftIsHeld",
     {{Step::Press, Qt::LeftButton},
      {Step::Press, Qt::RightButton},
      {Step::Release, Qt::RightButton},
      {Step::Release, Qt::LeftButton}},
     1},
    {"MiddleHeldThroughALeftClick",
     {{Step::Press, Qt::MiddleButton},
      {Step::Press, Qt::LeftButton},
      {Step::Release, Qt::LeftButton},
      {Step::Release, Qt::MiddleButton}},
     1},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ButtonCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

// The bool chooses the control: true for a picture key, false for a speed button. Five button
// cases by two controls give ten tests.
class MouseButtons : public ::testing::TestWithParam<std::tuple<ButtonCase, bool>> {};

TEST_P(MouseButtons, OnlyTheLeftButtonClicks) {
  const auto& [buttons, pictureKey] = GetParam();
  TForm form;
  form.SetClientSize(200, 150);
  // TImage* and TSpeedButton* have no common type for the conditional operator, so the branches
  // are cast to their base.
  TControl* control = pictureKey ? static_cast<TControl*>(new TImage(&form))
                                 : static_cast<TControl*>(new TSpeedButton(&form));
  control->SetBounds(20, 20, 150, 30);
  int clicks = 0;
  control->OnClick = [&](TObject*) { ++clicks; };
  // The buttons down besides the one a step is about. A press passes the set before adding its own
  // button, a release after removing it. In RightReleasedWhileLeftIsHeld the values passed are
  // none, left, left, none.
  Qt::MouseButtons held;
  for (const auto& [kind, button] : buttons.steps) {
    if (kind == Step::Press) {
      MousePress(&form, kIn, button, held);
      held |= button;
    } else {
      held &= ~button;
      MouseRelease(&form, kIn, button, held);
    }
  }
  EXPECT_EQ(clicks, buttons.clicks);
}

INSTANTIATE_TEST_SUITE_P(FormTest, MouseButtons,
                         ::testing::Combine(::testing::ValuesIn(kButtonCases), ::testing::Bool()),
                         [](const auto& info) {
                           // The order of the tuple follows Combine: case first, control second.
                           // This gives names such as LeftOnAPictureKey, unique across both
                           // controls.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "OnAPictureKey" : "OnASpeedButton");
                         });

TEST(SpeedButton, ClickRunsOnClick) {
  TForm form;
  auto* button = new TSpeedButton(&form);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  // Click() is called directly, with no mouse event and no window shown.
  button->Click();
  EXPECT_EQ(clicks, 1);
}

// The style keeps one drawn face per palette key: buttons whose captions
// share a colour share a palette, and a palette of the form's own follows
// every change of the form's.
TEST(SpeedButton, FacePalettesAreSharedAndFollowTheForm) {
  TForm form;
  const QColor black = clWindowText, red{200, 0, 0};
  const QPalette first = form.ButtonPalette(black);
  // Copies of one QPalette share a cache key while palettes built separately get different ones,
  // so equal keys show that the same palette was handed out again.
  EXPECT_EQ(form.ButtonPalette(black).cacheKey(), first.cacheKey());
  EXPECT_EQ(first.color(QPalette::ButtonText), black);
  const QPalette other = form.ButtonPalette(red);
  EXPECT_NE(other.cacheKey(), first.cacheKey());
  EXPECT_EQ(other.color(QPalette::ButtonText), red);
  // Asking for red in between must not push out the palette kept for black.
  EXPECT_EQ(form.ButtonPalette(black).cacheKey(), first.cacheKey());

  // This is a copy, so the form sees the new colour only through setPalette().
  QPalette changed = form.palette();
  changed.setColor(QPalette::Button, QColor(10, 20, 30));
  form.setPalette(changed);
  // The palette kept from before would still hold the old Button colour. It must be made anew from
  // the form's, with the caption's colour put back as ButtonText.
  const QPalette after = form.ButtonPalette(black);
  EXPECT_EQ(after.color(QPalette::Button), QColor(10, 20, 30));
  EXPECT_EQ(after.color(QPalette::ButtonText), black);
}

class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : form_(200, 150, QColor(kFormColour)) {}

  CanvasForm form_;
};

TEST_F(CanvasTest, DotStaysOnTopOfTheButtonUnderItWhenHoveredAndPressed) {
  // On Windows the test moves the real pointer, which Wine's desktop on a
  // virtual display delivers to a new window only once it has settled; the
  // X-level tests of the program cover the hover and the press there.
  if (QGuiApplication::platformName() == QLatin1String("windows"))
    GTEST_SKIP() << "hover by the real pointer";
  auto* button = new TSpeedButton(&form_);
  button->SetBounds(20, 20, 150, 30);
  button->SetCaption("сложение");
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  // Created after the button, so it lies above it. Its box, 30 to 39 on both axes, is wholly
  // inside the button's.
  MakeShape(&form_, {30, 30, 10, 10}, kDotColour, stCircle);
  // The window must be on screen before the canvas is read or the pointer moved, so the test stops
  // here if it does not show.
  ASSERT_TRUE(form_.ShowAndWait());
  ASSERT_EQ(form_.Canvas().pixel(35, 35), kDotColour.rgb());
  // The whole face: styles differ in where a pressed face shows it (the
  // Fusion style darkens it all, Windows' visual style its edge and fill).
  const QImage faceBefore = form_.Canvas().copy(20, 20, 150, 30);

  // Clears the record of painted areas, so that Painted() covers just the step that follows.
  form_.ForgetPainted();
  // (100, 35) is on the button but clear of the dot, so the button and not the dot gets the hover.
  QTest::mouseMove(&form_, {100, 35});
  form_.WaitForPaints();
  ASSERT_TRUE(button->MouseInControl());
  // Redrawing the button's face covers the dot, so the dot has to be drawn again after it.
  // QRegion::contains() with a rectangle is true on any overlap, and the pixel check that follows
  // shows which of the two was painted last.
  EXPECT_TRUE(form_.Painted().contains(QRect(30, 30, 10, 10)));
  EXPECT_EQ(form_.Canvas().pixel(35, 35), kDotColour.rgb());

  form_.ForgetPainted();
  QTest::mousePress(&form_, Qt::LeftButton, {}, {100, 35});
  form_.WaitForPaints();
  ASSERT_TRUE(button->Pressed());
  EXPECT_TRUE(form_.Painted().contains(QRect(30, 30, 10, 10)));
  EXPECT_EQ(form_.Canvas().pixel(35, 35), kDotColour.rgb());
  EXPECT_NE(form_.Canvas().copy(20, 20, 150, 30), faceBefore) << "the pressed face looks pressed";

  QTest::mouseRelease(&form_, Qt::LeftButton, {}, {100, 35});
  form_.WaitForPaints();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form_.Canvas().pixel(35, 35), kDotColour.rgb());

  // A click on the dot itself does not press the button.
  QTest::mouseClick(&form_, Qt::LeftButton, {}, {35, 35});
  // Still the one click from before: the dot has no handler but takes the mouse from the button
  // beneath it.
  EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, ChangeRepaintsOnlyTheOldAndTheNewBox) {
  auto* label = new TLabel(&form_);
  // Width and height are left at zero because the label sizes itself to its caption, which the
  // test uses to get a box that grows.
  label->SetBounds(10, 10, 0, 0);
  label->SetCaption("1");
  TShape* dot = MakeShape(&form_, {100, 100, 10, 10}, kDotColour, stCircle);
  ASSERT_TRUE(form_.ShowAndWait());

  const QRect before = label->BoundsRect();
  form_.ForgetPainted();
  label->SetCaption("12345");
  form_.WaitForPaints();
  const QRect after = label->BoundsRect();
  ASSERT_GT(after.width(), before.width());
  // An exact comparison: a missing part would leave stale pixels, and an extra part would mean
  // needless painting.
  EXPECT_EQ(form_.Painted(), QRegion(before) + QRegion(after));

  form_.ForgetPainted();
  dot->SetTop(120);
  form_.WaitForPaints();
  // The old and new boxes do not touch, rows 100 to 109 and 120 to 129, so the strip between them
  // must not be repainted.
  EXPECT_EQ(form_.Painted(), QRegion(100, 100, 10, 10) + QRegion(100, 120, 10, 10));

  form_.ForgetPainted();
  dot->Brush().SetColor(kRed);
  form_.WaitForPaints();
  // A new colour moves nothing, so the single box where the dot now lies is enough.
  EXPECT_EQ(form_.Painted(), QRegion(100, 120, 10, 10));
  EXPECT_EQ(form_.Canvas().pixel(105, 125), kRed.rgb());
  // The middle of the dot's old place, which must have gone back to the form's colour after the
  // move.
  EXPECT_EQ(form_.Canvas().pixel(105, 105), kFormColour);
}

TEST_F(CanvasTest, HoveringRepaintsTheButtonAlone) {
  // On Windows the test moves the real pointer, which Wine's desktop on a
  // virtual display delivers to a new window only once it has settled; the
  // X-level tests of the program cover the hover and the press there.
  if (QGuiApplication::platformName() == QLatin1String("windows"))
    GTEST_SKIP() << "hover by the real pointer";
  auto* button = new TSpeedButton(&form_);
  button->SetBounds(20, 20, 150, 30);
  // A second control on the form, so that a repaint reaching beyond the button has something else
  // to hit.
  new TLabel(&form_);
  ASSERT_TRUE(form_.ShowAndWait());
  form_.ForgetPainted();
  QTest::mouseMove(&form_, {100, 35});
  form_.WaitForPaints();
  ASSERT_TRUE(button->MouseInControl());
  EXPECT_EQ(form_.Painted(), QRegion(button->BoundsRect()));
}

TEST_F(FormTest, RendersAtRatioTwoTwiceAsLargeAndSharp) {
  // The 1x key is red, the 2x one blue: the 2x picture must be the one drawn.
  GifRecipe twice;
  // Twice the 20 x 20 key, with corners of 6 pixels instead of 3, so both pictures cover the same
  // logical shape.
  twice.width = twice.height = 40;
  twice.palette = {qRgb(0, 0, 0), qRgb(0, 0, 255)};
  twice.transparentIndex = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      twice.pixels.push_back((x < 6 || x > 33) && (y < 6 || y > 33) ? 0 : 1);
  auto* key = new TImage(form_.get());
  key->SetBounds(100, 20, 0, 0);
  key->SetAutoSize(true);
  key->SetTransparent(true);
  key->Picture().LoadFromData(KeyWithCorners(), WriteGif(twice));
  auto* label = new TLabel(form_.get());
  label->SetBounds(10, 80, 0, 0);
  label->Font().SetName("Times New Roman");
  label->Font().SetHeight(32);
  label->SetCaption("12,5");

  const QImage single = form_->Render(1);
  const QImage doubled = form_->Render(2);
  ASSERT_EQ(single.size(), QSize(200, 150));
  ASSERT_EQ(doubled.size(), QSize(400, 300));
  EXPECT_EQ(doubled.devicePixelRatio(), 2);
  EXPECT_EQ(single.pixel(110, 30), kRed.rgb());
  // The same spot as (110, 30) in the single frame. Red here would mean that the 1x picture had
  // been scaled up.
  EXPECT_EQ(doubled.pixel(220, 60), kBlue.rgb());
  // The key starts at (200, 40) in device pixels, so this is its pixel (1, 1), inside the
  // see-through corner.
  EXPECT_EQ(doubled.pixel(201, 41), kFormColour) << "the 2x picture's own corner";
  EXPECT_EQ(key->BoundsRect(), QRect(100, 20, 20, 20)) << "coordinates stay logical";

  const QRect box = label->BoundsRect();
  const auto [first1, last1] = InkColumns(single, box, IsDark);
  const auto [first2, last2] =
      InkColumns(doubled, QRect(box.topLeft() * 2, box.size() * 2), IsDark);
  // A first column of -1 means no ink was found. Without this stop a missing caption could pass
  // the next check, since -1 is within 3 of -2.
  ASSERT_NE(first1, -1);
  // Text is rasterized anew at each scale, so its edges may land a few pixels away from exact
  // doubling.
  EXPECT_NEAR(first2, first1 * 2, 3);
  EXPECT_NEAR(last2 - first2, (last1 - first1) * 2, 4);
  // Drawn at the higher resolution, not scaled up: the doubled text has
  // edges a single device pixel wide that a scaled 1x frame could not have.
  bool oddEdge = false;
  // Compares each odd column with the even one to its left. Both come from one logical pixel, so
  // plain doubling would make them equal, and a single dark and light pair proves finer drawing.
  for (int y = box.top() * 2; y < (box.top() + box.height()) * 2 && !oddEdge; ++y)
    for (int x = box.left() * 2 + 1; x < (box.left() + box.width()) * 2; x += 2)
      if (IsDark(doubled.pixel(x, y)) != IsDark(doubled.pixel(x - 1, y))) {
        // The break leaves only the current row; the flag in the outer condition ends the search.
        oddEdge = true;
        break;
      }
  EXPECT_TRUE(oddEdge);
}

TEST_F(FormTest, OnCreateFiresOnceBeforeTheFirstShow) {
  int created = 0;
  // Starts as true so that the later check fails if the handler never runs.
  bool visibleDuringCreate = true;
  form_->OnCreate = [&](TObject* sender) {
    EXPECT_EQ(sender, form_.get());
    ++created;
    visibleDuringCreate = form_->isVisible();
  };
  // Before AfterConstruction() this only notes the wish to be visible: OnCreate has not run yet.
  // AfterConstruction() then runs OnCreate on a hidden form and shows it.
  form_->SetFormVisible(true);
  EXPECT_EQ(created, 0);
  form_->AfterConstruction();
  EXPECT_EQ(created, 1);
  EXPECT_FALSE(visibleDuringCreate);
  EXPECT_TRUE(form_->isVisible());
  // Neither showing the form again nor a second AfterConstruction() may repeat OnCreate.
  form_->hide();
  form_->show();
  form_->AfterConstruction();
  EXPECT_EQ(created, 1);
}

TEST_F(FormTest, ShowingWithoutAfterConstructionStillRunsOnCreateFirst) {
  int created = 0;
  form_->OnCreate = [&](TObject*) { ++created; };
  // show() must run OnCreate by itself when nobody has called AfterConstruction().
  form_->show();
  EXPECT_EQ(created, 1);
}

TEST_F(FormTest, InvisibleLayoutStaysHidden) {
  form_->SetFormVisible(false);
  form_->AfterConstruction();
  EXPECT_FALSE(form_->isVisible());
  // Once construction is over the same setter acts at once, unlike a call made before it.
  form_->SetFormVisible(true);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(FormTest, DialogFrameIsFixedWithTheCloseButtonOnly) {
  form_->SetBorderStyle(bsDialog);
  form_->SetClientSize(672, 739);
  const Qt::WindowFlags flags = form_->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(form_->minimumSize(), QSize(672, 739));
  EXPECT_EQ(form_->maximumSize(), QSize(672, 739));
  EXPECT_EQ(form_->ClientWidth(), 672);
  EXPECT_EQ(form_->ClientHeight(), 739);
}

TEST_F(FormTest, LeftAndTopPlaceTheOuterCorner) {
  form_->SetCaption("Крамелит");
  // Set while the form is hidden, so the position has to survive the first show.
  form_->SetTop(10);
  form_->SetLeft(120);
  form_->show();
  EXPECT_EQ(form_->Left(), 120);
  EXPECT_EQ(form_->Top(), 10);
  // frameGeometry() includes the title bar and borders, so Left and Top refer to the frame and not
  // to the client area.
  EXPECT_EQ(form_->frameGeometry().topLeft(), QPoint(120, 10));
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Крамелит"));
}

TEST_F(FormTest, KeyPressGivesTheTypedCharacter) {
  std::u16string typed;
  form_->OnKeyPress = [&](TObject*, char16_t& key) { typed.push_back(key); };
  QTest::keyClick(form_.get(), Qt::Key_5);
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  QTest::keyClick(form_.get(), Qt::Key_Return);
  QTest::keyClick(form_.get(), Qt::Key_Shift);  // no character
  // Escape arrives as 0x1B and Return as a carriage return, not a line feed. Shift alone adds
  // nothing.
  EXPECT_EQ(typed, std::u16string(u"5\x1b\r"));
}

// A function key alone reaches OnKeyDown by its code; with a modifier it is
// left to whoever else keeps it (Shift+F1, a screen reader's Insert+F1),
// and it types nothing.
TEST_F(FormTest, KeyDownGivesAPlainFunctionKey) {
  std::vector<unsigned short> down;
  std::u16string typed;
  form_->OnKeyDown = [&](TObject*, unsigned short& key) { down.push_back(key); };
  form_->OnKeyPress = [&](TObject*, char16_t& key) { typed.push_back(key); };
  QTest::keyClick(form_.get(), Qt::Key_F1);
  QTest::keyClick(form_.get(), Qt::Key_F1, Qt::ShiftModifier);
  QTest::keyClick(form_.get(), Qt::Key_F12);
  QTest::keyClick(form_.get(), Qt::Key_5);
  // Function key codes are consecutive, so F12 is vkF1 + 11. Shift+F1 and the digit 5 leave no
  // entry.
  EXPECT_EQ(down, (std::vector<unsigned short>{vkF1, vkF1 + 11}));
  EXPECT_EQ(typed, std::u16string(u"5"));
}

TEST_F(FormTest, CloseHidesTheWindow) {
  form_->show();
  // Closing only hides the form; the fixture still owns the object, so it can be asked about its
  // state afterwards.
  form_->Close();
  EXPECT_FALSE(form_->isVisible());
}

// Writes its id to a shared list when destroyed, which makes the order of deletion visible.
class Witness : public TComponent {
 public:
  Witness(TComponent* owner, std::vector<int>& gone, int id)
      : TComponent(owner), gone_(gone), id_(id) {}
  ~Witness() override { gone_.push_back(id_); }

 private:
  // Held by reference, so the list must outlive every witness that writes to it.
  std::vector<int>& gone_;
  int id_;
};

TEST(Ownership, OwnerDeletesItsComponentsLastCreatedFirst) {
  // Declared outside the inner block, so it is still there when the form and its witnesses are
  // destroyed.
  std::vector<int> gone;
  {
    TForm form;
    auto* first = new Witness(&form, gone, 1);
    new Witness(first, gone, 11);
    new Witness(&form, gone, 2);
    auto* label = new TLabel(&form);
    new Witness(&form, gone, 3);
    // Witnesses 1, 2 and 3 and the label. Witness 11 belongs to the first witness, so the form
    // does not count it.
    EXPECT_EQ(form.Components().size(), 4u);
    EXPECT_EQ(label->Owner(), &form);
    EXPECT_EQ(form.Controls(), std::vector<TControl*>{label});
  }
  // The form deletes 3, the label, 2 and then 1. A derived destructor's body runs before its
  // base's, so 1 is noted before TComponent deletes the 11 it owns.
  EXPECT_EQ(gone, (std::vector<int>{3, 2, 1, 11}));
}

TEST(Ownership, DeletedControlLeavesTheForm) {
  TForm form;
  auto* a = new TLabel(&form);
  auto* b = new TLabel(&form);
  // Deleting a control by hand must take it off both of the form's lists, or the form would delete
  // it a second time when it goes.
  delete a;
  EXPECT_EQ(form.Controls(), std::vector<TControl*>{b});
  EXPECT_EQ(form.Components().size(), 1u);
}

}  // namespace
