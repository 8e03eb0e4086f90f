// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/ColourValues.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#define KRAMELIT_QCOLOR(name, red, green, blue) inline const QColor name{red, green, blue};
KRAMELIT_NAMED_COLOURS(KRAMELIT_QCOLOR)
#undef KRAMELIT_QCOLOR

enum TBrushStyle { bsSolid, bsClear };

// A font of a label, a button or a form. Copying copies the face, height,
// colour and style, not the owner's change handler.
class TFont {
 public:
  TFont() = default;
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);  // runs OnChange when anything differs

  QString Name() const { return name_; }
  void SetName(const QString& face);
  // Character (em) height in pixels at 96 dpi.
  int Height() const { return height_; }
  void SetHeight(int pixels);
  // Points at 96 dpi, rounded as the Windows font dialog does: 8 -> 11 px, 22 -> 29 px.
  int Size() const;
  void SetSize(int points);
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);
  bool Bold() const { return bold_; }
  void SetBold(bool bold);

  // The substituted Qt font at a pixel size of Height.
  QFont ToQFont() const;

  std::function<void()> OnChange;

 private:
  void Changed();

  QString name_ = QStringLiteral("MS Sans Serif");
  int height_ = 11;
  QColor color_ = clWindowText;
  bool bold_ = false;
  mutable std::optional<QFont> cached_;
};

class TBrush {
 public:
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle style);
  std::function<void()> OnChange;

 private:
  QColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

// Always one pixel wide and solid: that is all the shapes here need.
class TPen {
 public:
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);
  std::function<void()> OnChange;

 private:
  QColor color_ = clBlack;
};
