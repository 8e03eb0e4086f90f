// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPainterPath>
#include <QRectF>

// The glyphs of the picture keys, as filled outlines in the coordinates of a
// key picture at its natural size. The figures are our own shapes, not a
// font, so every machine draws the same pixels. The drawing program paints
// them; the checker renders them again to recognise each key's glyph.
namespace artwork {

enum class Glyph {
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Comma,
  Delete,  // a left-pointing arrow with an open head
  Check,   // a check mark
};

Glyph digitGlyph(int digit);

// The box that the glyph fills exactly, in whole pixels; nothing of the glyph,
// its smoothing included, falls outside it.
QRectF glyphBox(Glyph glyph);

// The outline; paint it with the winding fill rule and clip to glyphBox().
QPainterPath glyphPath(Glyph glyph);

}  // namespace artwork
