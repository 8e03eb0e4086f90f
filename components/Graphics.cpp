// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Graphics.h"

#include "components/Desktop.h"

#include <cmath>

TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), color_(other.color_), bold_(other.bold_) {}

TFont& TFont::operator=(const TFont& other) {
  if (this == &other) return *this;
  if (name_ == other.name_ && height_ == other.height_ && color_ == other.color_ &&
      bold_ == other.bold_)
    return *this;
  name_ = other.name_;
  height_ = other.height_;
  color_ = other.color_;
  bold_ = other.bold_;
  Changed();
  return *this;
}

void TFont::SetName(const QString& face) {
  if (face == name_) return;
  name_ = face;
  Changed();
}

void TFont::SetHeight(int pixels) {
  if (pixels < 1) pixels = 1;
  if (pixels == height_) return;
  height_ = pixels;
  Changed();
}

int TFont::Size() const { return int(std::lround(height_ * 72.0 / 96.0)); }

void TFont::SetSize(int points) { SetHeight(int(std::lround(points * 96.0 / 72.0))); }

void TFont::SetColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  Changed();
}

QFont TFont::ToQFont() const {
  if (!cached_) {
    // The family is named outright, so a caption is as wide here as on any
    // other machine with the same faces, whatever the local font
    // configuration maps the Windows names to.
    QFont font;
    font.setFamilies(desktop::SubstitutedFaces(name_));
    font.setPixelSize(height_);
    font.setBold(bold_);
    font.setItalic(false);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    font.setStretch(QFont::AnyStretch);
    // Windows lays captions out from the advance widths alone; kerning pairs
    // would make a caption narrower than the box the layout gave it.
    font.setKerning(false);
    // The faces named here hold every character the window shows (Cyrillic,
    // digits, signs); without fallback fonts to merge, Qt asks fontconfig
    // for no sorted list of fallbacks per face, which was the dearest part
    // of matching the fonts at start-up.
    font.setStyleStrategy(QFont::NoFontMerging);
    cached_ = font;
  }
  return *cached_;
}

void TFont::Changed() {
  cached_.reset();
  if (OnChange) OnChange();
}

void TBrush::SetColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  if (OnChange) OnChange();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == style_) return;
  style_ = style;
  if (OnChange) OnChange();
}

void TPen::SetColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  if (OnChange) OnChange();
}
