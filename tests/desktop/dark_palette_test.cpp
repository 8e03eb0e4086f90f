// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Unit1.h"

#include "drill/Random.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A dark desktop theme as Qt hands it to every application: light text on
// dark faces and windows.
QPalette DarkPalette() {
  QPalette dark(QColor(53, 53, 53), QColor(42, 42, 42));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  return dark;
}

// WCAG's relative luminance and contrast ratio.
double Luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// The controls whose colours come from the layout, with their boxes as
// they are after start-up.
struct Drawn {
  std::string name;
  QRect box;
};

std::vector<Drawn> Controls(TForm1& form) {
  std::vector<Drawn> drawn;
  const std::vector<TControl*> controls{
      form.SB1,     form.SB2,    form.SB_zad, form.SpeedButton1, form.SpeedButton3,
      form.Label1,  form.Label6, form.Label3, form.Label4,       form.Lbl_zad,
      form.Lbl_osh, form.L_tema, form.Label7};
  for (TControl* c : controls) drawn.push_back({c->Name().toStdString(), c->BoundsRect()});
  return drawn;
}

// A button caption's ink against the button's face: the darkest pixel of
// the caption's middle, and the face's colour at the button's left end,
// left of the mode dot. The figure the dark theme's fault showed.
double CaptionContrast(const QImage& window, const QRect& b) {
  QRgb ink = window.pixel(b.center());
  for (int y = b.top() + 3; y < b.bottom() - 2; ++y)
    for (int x = b.left() + 30; x < b.right() - 30; ++x)
      if (Luminance(window.pixel(x, y)) < Luminance(ink)) ink = window.pixel(x, y);
  return Contrast(ink, window.pixel(b.left() + 5, b.center().y()));
}

QImage RenderNewWindow() {
  TForm1 form;
  form.AfterConstruction();
  return form.Render();
}

TEST(DarkTheme, ButtonsAndLabelsKeepTheLayoutsColours) {
  const QPalette desktop = QApplication::palette();
  const QImage light = RenderNewWindow();

  QApplication::setPalette(DarkPalette());
  TForm1 form;
  form.AfterConstruction();
  const QImage dark = form.Render();
  // For a look at it: KRAMELIT_SHOT_DIR=dir desktop_tests
  if (const QString dir = qEnvironmentVariable("KRAMELIT_SHOT_DIR"); !dir.isEmpty())
    dark.save(dir + QStringLiteral("/dark-theme.png"));
  // A theme that changes while the program runs does not reach it either.
  QApplication::setPalette(QPalette(QColor(20, 40, 60)));
  const QImage changed = form.Render();

  for (const Drawn& d : Controls(form)) {
    SCOPED_TRACE(d.name);
    int differing = 0, differingLater = 0;
    for (int y = d.box.top(); y <= d.box.bottom(); ++y)
      for (int x = d.box.left(); x <= d.box.right(); ++x) {
        differing += dark.pixel(x, y) != light.pixel(x, y);
        differingLater += changed.pixel(x, y) != light.pixel(x, y);
      }
    EXPECT_EQ(differing, 0) << "pixels drawn otherwise under a dark theme";
    EXPECT_EQ(differingLater, 0) << "pixels drawn otherwise after the theme changed";
  }

  const double contrast = CaptionContrast(dark, form.SB2->BoundsRect());
  std::printf("caption contrast under a dark theme: %.1f:1\n", contrast);
  EXPECT_GT(contrast, 12.0);

  QApplication::setPalette(desktop);
}

// The same draws every time, so that two windows show the same example.
class SameDraws final : public drill::Random {
 public:
  void Randomize() override {}
  int Below(int n) override { return n / 2; }
};

QImage RenderWindowWithSameDraws() {
  TForm1 form(std::make_unique<SameDraws>());
  form.AfterConstruction();
  return form.Render();
}

// A style that every Qt program of the desktop is told to use (by
// QT_STYLE_OVERRIDE, -style or the platform theme) has faces and text
// colours of its own; the window keeps the ones it was drawn with.
class GlobalStyle : public testing::TestWithParam<const char*> {};

TEST_P(GlobalStyle, LeavesEveryPixelAsDrawn) {
  const QImage own = RenderWindowWithSameDraws();
  const QString before = QApplication::style()->name();
  QStyle* style = QStyleFactory::create(QString::fromLatin1(GetParam()));
  ASSERT_NE(style, nullptr) << GetParam() << " is not installed (scripts/install-deps --test)";
  QApplication::setStyle(style);
  TForm1 form(std::make_unique<SameDraws>());
  form.AfterConstruction();
  const QImage styled = form.Render();
  if (const QString dir = qEnvironmentVariable("KRAMELIT_SHOT_DIR"); !dir.isEmpty())
    styled.save(dir + QStringLiteral("/style-%1.png").arg(QString::fromLatin1(GetParam())));
  int differing = 0;
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x) differing += styled.pixel(x, y) != own.pixel(x, y);
  const double contrast = CaptionContrast(styled, form.SB2->BoundsRect());
  QApplication::setStyle(before);
  EXPECT_EQ(styled.size(), own.size());
  EXPECT_EQ(differing, 0) << "pixels drawn otherwise under the style";
  std::printf("caption contrast under %s: %.1f:1\n", GetParam(), contrast);
  EXPECT_GE(contrast, 7.0);
}

// Debian's Adwaita styles for Qt 6 (adwaita-qt6), the qt6ct style and Qt's
// own Windows style.
INSTANTIATE_TEST_SUITE_P(Styles, GlobalStyle,
                         testing::Values("adwaita-dark", "Adwaita", "qt6ct-style", "Windows"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
