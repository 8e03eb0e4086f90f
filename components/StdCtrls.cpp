#include "components/StdCtrls.h"

#include "components/Forms.h"

#include <QFontMetrics>
#include <QPainter>

TLabel::TLabel(TForm* owner) : TControl(owner), font_(owner->Font()) {
  font_.OnChange = [this] { FontChanged(); };
}

void TLabel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  AdjustBounds();
  Invalidate();
  NotifyAccessibleNameChanged();
}

void TLabel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_) return;
  autoSize_ = autoSize;
  AdjustBounds();
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Invalidate();
}

QColor TLabel::Color() const { return color_.value_or(Form()->Color()); }

void TLabel::SetColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  if (!transparent_) Invalidate();
}

QString TLabel::AccessibleText() const {
  return AccessibleName().isEmpty() ? caption_ : AccessibleName();
}

void TLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  const QFontMetrics metrics(font_.ToQFont());
  const QString measured = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
  SetBounds(Left(), Top(), metrics.horizontalAdvance(measured), metrics.height());
}

void TLabel::Paint(QPainter& p) {
  const QRect box = BoundsRect();
  if (!transparent_) p.fillRect(box, Color());
  if (caption_.isEmpty()) return;
  const QFont font = font_.ToQFont();
  const QFontMetrics metrics(font);
  const int textWidth = metrics.horizontalAdvance(caption_);
  int x = box.left();
  if (alignment_ == taCenter)
    x += (box.width() - textWidth) / 2;
  else if (alignment_ == taRightJustify)
    x += box.width() - textWidth;
  p.setFont(font);
  p.setPen(font_.Color());
  p.drawText(QPoint(x, box.top() + metrics.ascent()), caption_);
}
