// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fixed window's title bar on Qt's Wayland platform, painted offscreen
// at the scales a desktop has (1, 1.25, 1.5, 2): its colour round the
// client area, the title, the close box's cross where a click closes, and
// nothing where Qt's own bar has maximise and minimise; what a pointer or a
// finger does where; and which desktops it is asked for on.

#include "components/linux/FixedTitleBar.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <vector>

namespace desktop::detail {
namespace {

using Area = FixedTitleBar::Area;
using Action = FixedTitleBar::Action;

// The surface round the 672 x 739 window, in logical pixels.
const QSize kSurface = QSize(672, 739).grownBy(FixedTitleBar::kMargins);

QImage Painted(qreal scale, const QString& title = QStringLiteral("Крамелит")) {
  QImage image((QSizeF(kSurface) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  FixedTitleBar::Paint(painter, kSurface, title, QIcon(), true, QGuiApplication::palette());
  return image;
}

// The device pixels of a logical rectangle whose colour is far from the
// bar's own: the strokes of glyphs and boxes.
struct Ink {
  int pixels = 0;
  QRect box;  // in device pixels
};
Ink InkIn(const QImage& image, QRectF logical) {
  const QColor bar = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
  const qreal s = image.devicePixelRatio();
  const QRect device = QRectF(logical.topLeft() * s, logical.size() * s).toAlignedRect() &
                       image.rect();
  Ink ink;
  for (int y = device.top(); y <= device.bottom(); ++y)
    for (int x = device.left(); x <= device.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The rounded corners' pixels let what is behind show through.
      if (c.alpha() == 255 && std::abs(c.red() - bar.red()) + std::abs(c.green() - bar.green()) +
              std::abs(c.blue() - bar.blue()) > 120) {
        ++ink.pixels;
        ink.box |= QRect(x, y, 1, 1);
      }
    }
  return ink;
}

class TitleBarAtScale : public testing::TestWithParam<qreal> {};

TEST_P(TitleBarAtScale, ShowsTheTitleAndACloseBoxAndNothingWhereMaximiseAndMinimiseWouldBe) {
  const qreal scale = GetParam();
  const QImage image = Painted(scale);
  // Qt's own bar puts minimise and maximise, 18 square, 5 apart, left of
  // the close box (652..670): from 606 to 647. Nothing is drawn from well
  // right of the title to the close box.
  EXPECT_EQ(InkIn(image, QRectF(440, 0, 652 - 1 - 440, 30)).pixels, 0);
  EXPECT_GT(InkIn(image, QRectF(250, 4, 180, 22)).pixels, 40 * scale * scale) << "no title";

  // The cross: 18 / 2.3 logical pixels square, in lines 2 wide, centred on
  // the close box at every scale (a cross drawn in device pixels would
  // shrink and drift with the scale).
  const QRectF close = FixedTitleBar::CloseBox(kSurface);
  const Ink cross = InkIn(image, close);
  ASSERT_GT(cross.pixels, 20 * scale * scale);
  const QPointF centre = QRectF(cross.box).center() / scale + QPointF(0.5, 0.5) / scale;
  EXPECT_NEAR(centre.x(), close.center().x(), 1.0);
  EXPECT_NEAR(centre.y(), close.center().y(), 1.0);
  EXPECT_NEAR(cross.box.width() / scale, 18 / 2.3 + 2, 2.0);
  EXPECT_NEAR(cross.box.height() / scale, 18 / 2.3 + 2, 2.0);
}

TEST_P(TitleBarAtScale, PaintsTheBarAndTheBorderInTheWindowsColourAndLeavesTheClientArea) {
  const qreal scale = GetParam();
  const QImage image = Painted(scale);
  const QColor bar = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
  const auto at = [&](qreal x, qreal y) { return image.pixelColor(QPointF(x * scale, y * scale).toPoint()); };
  for (const QPointF p : {QPointF(150, 15), QPointF(1, 400), QPointF(676, 400), QPointF(339, 770),
                          QPointF(600, 2)})
    EXPECT_EQ(at(p.x(), p.y()), bar) << p.x() << "," << p.y();
  for (const QPointF p : {QPointF(4, 31), QPointF(339, 400), QPointF(673, 767)})
    EXPECT_EQ(at(p.x(), p.y()).alpha(), 0) << p.x() << "," << p.y() << " is the window's own";
  // The corners are rounded, as Qt's are.
  EXPECT_LT(at(0, 0).alpha(), 255);
}

INSTANTIATE_TEST_SUITE_P(Scales, TitleBarAtScale, testing::Values(1.0, 1.25, 1.5, 2.0));

TEST(TitleBar, ALongTitleStopsShortOfTheCloseBox) {
  const QImage image = Painted(1.5, QString(200, u'Ж'));
  const QRectF close = FixedTitleBar::CloseBox(kSurface);
  // The title is cut 5 pixels before the box (a device pixel is left for
  // the glyphs' soft edge).
  EXPECT_EQ(InkIn(image, QRectF(close.left() - 4, 0, 4, 30)).pixels, 0);
  EXPECT_EQ(InkIn(image, QRectF(0, 0, 3 + 5, 30)).pixels, 0);
}

TEST(TitleBar, EachPointBelongsToOneArea) {
  const struct {
    QPointF point;
    Area area;
  } kCases[] = {
      {{661, 15}, Area::kClose},   {{652, 6}, Area::kClose},     {{669.9, 23.9}, Area::kClose},
      {{651.9, 15}, Area::kTitle}, {{670, 15}, Area::kTitle},    {{661, 5.9}, Area::kTitle},
      {{661, 24}, Area::kTitle},   {{10, 15}, Area::kTitle},     {{0, 0}, Area::kTitle},
      {{677, 29.9}, Area::kTitle}, {{1, 400}, Area::kBorder},    {{676, 400}, Area::kBorder},
      {{339, 770}, Area::kBorder}, {{3, 30}, Area::kContent},    {{674.9, 768.9}, Area::kContent},
      {{675, 400}, Area::kBorder}, {{339, 769}, Area::kBorder},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(FixedTitleBar::At(kSurface, c.point), c.area) << c.point.x() << "," << c.point.y();
}

TEST(TitleBar, ClosesOnlyOnAClickPressedAndReleasedOnTheCloseBox) {
  const QPointF close(661, 15), title(300, 15), content(300, 300), border(1, 400);
  const Qt::MouseButtons none = Qt::NoButton, left = Qt::LeftButton, right = Qt::RightButton;
  struct Event {
    QPointF point;
    Qt::MouseButtons buttons;
    Action action;
  };
  const struct {
    const char* what;
    std::vector<Event> events;
  } kCases[] = {
      {"clicked on the close box",
       {{close, none, Action::kNone}, {close, left, Action::kNone}, {close, none, Action::kClose}}},
      {"moved within the box while pressed",
       {{close, left, Action::kNone}, {close + QPointF(4, 4), left, Action::kNone},
        {close - QPointF(4, 4), none, Action::kClose}}},
      {"pressed on the box, let go on the title",
       {{close, left, Action::kNone}, {title, left, Action::kNone}, {title, none, Action::kNone},
        {close, none, Action::kNone}}},
      {"pressed on the box, left and come back",
       {{close, left, Action::kNone}, {title, left, Action::kNone}, {close, left, Action::kNone},
        {close, none, Action::kNone}}},
      {"pressed on the window's own, let go on the box",
       {{content, left, Action::kPassOn}, {close, left, Action::kNone}, {close, none, Action::kNone}}},
      {"pressed on the title, let go on the box",
       {{title, left, Action::kMove}, {close, left, Action::kNone}, {close, none, Action::kNone}}},
      {"the right button on the box",
       {{close, right, Action::kNone}, {close, none, Action::kNone}}},
      {"the title: a press moves, the right button shows the menu",
       {{title, none, Action::kNone}, {title, left, Action::kMove}, {title, none, Action::kNone},
        {title, right, Action::kMenu}, {title, none, Action::kNone}}},
      {"the border and the window's own",
       {{border, left, Action::kNone}, {border, none, Action::kNone}, {content, left, Action::kPassOn},
        {content, none, Action::kPassOn}}},
      {"a second click after a closing one closes again",
       {{close, left, Action::kNone}, {close, none, Action::kClose}, {close, left, Action::kNone},
        {close, none, Action::kClose}}},
  };
  for (const auto& c : kCases) {
    FixedTitleBar bar;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      const Event& e = c.events[i];
      EXPECT_EQ(bar.Pointer(kSurface, e.point, e.buttons), e.action) << c.what << ", event " << i;
    }
  }
}

TEST(TitleBar, AFingerClosesOnTheBoxAndMovesByTheTitle) {
  EXPECT_EQ(FixedTitleBar::TouchDown(kSurface, {661, 15}), Action::kClose);
  EXPECT_EQ(FixedTitleBar::TouchDown(kSurface, {300, 15}), Action::kMove);
  EXPECT_EQ(FixedTitleBar::TouchDown(kSurface, {1, 400}), Action::kNone);
  EXPECT_EQ(FixedTitleBar::TouchDown(kSurface, {300, 300}), Action::kPassOn);
}

TEST(TitleBar, IsAskedForOnGnomeAlone) {
  const struct {
    const char* desktop;
    bool gnome;
  } kCases[] = {
      {"GNOME", true},        {"ubuntu:GNOME", true}, {"GNOME-Classic:GNOME", true},
      {"gnome", true},        {"KDE", false},         {"GNOME-Flashback", false},
      {"X-Cinnamon", false},  {"", false},            {":", false},
      {"sway:wlroots", false}, {"Budgie:GNOME", true},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(NamesGnome(QString::fromUtf8(c.desktop)), c.gnome) << c.desktop;
}

}  // namespace
}  // namespace desktop::detail
