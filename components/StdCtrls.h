#pragma once

#include "components/Controls.h"
#include "components/Graphics.h"

#include <optional>

// A caption on one line, drawn at the top of its box.
class TLabel : public TControl {
 public:
  explicit TLabel(TForm* owner);

  QString Caption() const { return caption_; }
  // An auto-sized label takes its new size before this returns.
  void SetCaption(const QString& caption);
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
  // The background of an opaque label; until set it follows the form's colour.
  QColor Color() const;
  void SetColor(const QColor& color);

 protected:
  void Paint(QPainter& p) override;
  QAccessible::Role AccessibleRole() const override { return QAccessible::StaticText; }
  QString AccessibleText() const override;

 private:
  void FontChanged();
  void AdjustBounds();

  QString caption_;
  TFont font_;
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  bool transparent_ = true;
  std::optional<QColor> color_;
};
