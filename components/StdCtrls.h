// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Controls.h"
#include "components/Graphics.h"

#include <array>
#include <optional>

// A caption on one line, drawn at the top of its box.
class TLabel : public TControl {
 public:
  explicit TLabel(ControlHost* owner);

  QString Caption() const { return caption_; }
  // An auto-sized label takes its new size before this returns.
  void SetCaption(const QString& caption);
  // The same as setting the caption with text added at its end, or its last
  // character (a surrogate pair counts as one) taken off, but at a cost that
  // does not grow with the caption where the characters at the join are
  // digits, commas, points or blanks: kerning is off, so the width then
  // moves by their advance alone.
  void AppendCaption(const QString& tail);
  void RemoveLastCharacter();
  TFont& Font() { return font_; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  // The width and height of the caption on one line in the label's font;
  // Left and Top stay. An empty caption measures as one blank.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  // Visual styles are always on here, so a label is see-through unless told
  // otherwise.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  // The background of an opaque label; until set it follows the host's colour.
  QColor Color() const;
  void SetColor(const QColor& color);

 protected:
  void Paint(QPainter& p) override;
  QAccessible::Role AccessibleRole() const override { return QAccessible::StaticText; }
  QString ShownText() const override { return caption_; }
  QRect CharacterBox(int index) const override;
  void SizeToContent() override;

 private:
  void FontChanged();
  // Where the caption starts, as Paint places it.
  int TextLeft() const;
  // While the window is being built, a label is measured only when its size
  // is read: the captions and fonts given there are mostly given again
  // before anything shows (the sign's layout font is never seen), and each
  // font measured for the first time costs a font engine. Says whether the
  // measuring waits; remeasure: the caption's advance too, not the box alone.
  bool LaterWhileLoading(bool remeasure);
  // The caption changed (and measures `advance` in 1/64 pixel, unless that
  // waits): the box follows it, and the host repaints.
  void CaptionChanged(std::optional<qint64> advance);
  void AdjustBounds();
  int TextWidth() const;
  // The advance of text in 1/64 pixel, as Qt sums it.
  qint64 Measure(QStringView text);
  // What of the caption can show from x to the host's right edge.
  QString VisibleCaption(const QFontMetrics& metrics, int x) const;

  QString caption_;
  // The caption's advance in 1/64 pixel, as Qt sums it, without the limit
  // of Qt's own sum (32 bits of 1/64 pixel: about two million digits).
  qint64 advance_ = 0;
  bool advanceKnown_ = true;  // false: measured when the size is next read
  // In this font, the advances of the characters that stand alone (digits,
  // comma, point, blank), measured when first met; -1 is not yet.
  std::array<qint64, 13> aloneAdvance_;
  TFont font_;
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  bool transparent_ = true;
  std::optional<QColor> color_;
};
