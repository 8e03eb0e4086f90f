// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/StdCtrls.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

// Characters that no font here kerns or joins with a neighbour, so that a
// caption's width is the sum of theirs: their place in the label's table of
// advances, or -1.
int AloneIndex(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c == u',') return 10;
  if (c == u'.') return 11;
  if (c == u' ') return 12;
  return -1;
}

bool StandsAlone(QChar c) { return AloneIndex(c) >= 0; }

// The advance of text in 1/64 pixel. Qt sums a line in 32 bits of 1/64
// pixel, which a caption of a few million characters overflows, so a long
// one is measured in pieces.
qint64 Advance(const QFontMetricsF& metrics, QStringView text) {
  constexpr qsizetype kPiece = 4096;
  qint64 sum = 0;
  for (qsizetype at = 0; at < text.size();) {
    qsizetype n = std::min(kPiece, text.size() - at);
    // A surrogate pair stays whole.
    if (at + n < text.size() && text[at + n - 1].isHighSurrogate()) ++n;
    sum += qRound64(metrics.horizontalAdvance(text.mid(at, n).toString()) * 64);
    at += n;
  }
  return sum;
}

}  // namespace

TLabel::TLabel(ControlHost* owner) : TControl(owner), font_(owner->Font()) {
  aloneAdvance_.fill(-1);
  font_.OnChange = [this] { FontChanged(); };
}

qint64 TLabel::Measure(QStringView text) {
  // Captions of digits and their signs (the example's numbers, the counters,
  // the stopwatch) are summed from their characters, so that a new task or
  // a stopwatch tick lays out no text to size its labels.
  qint64 sum = 0;
  for (QChar c : text) {
    const int i = AloneIndex(c);
    if (i < 0) return Advance(QFontMetricsF(font_.ToQFont()), text);
    if (aloneAdvance_[i] < 0) aloneAdvance_[i] = Advance(QFontMetricsF(font_.ToQFont()), {&c, 1});
    sum += aloneAdvance_[i];
  }
  return sum;
}

bool TLabel::LaterWhileLoading(bool remeasure) {
  if (!Host().Loading()) return false;
  if (remeasure) advanceKnown_ = false;
  SizeLater();
  return true;
}

void TLabel::SizeToContent() {
  if (!advanceKnown_) {
    advance_ = Measure(caption_);
    advanceKnown_ = true;
  }
  AdjustBounds();
}

void TLabel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  CaptionChanged(LaterWhileLoading(true) ? std::nullopt : std::optional(Measure(caption_)));
}

void TLabel::AppendCaption(const QString& tail) {
  if (tail.isEmpty()) return;
  const bool wasEmpty = caption_.isEmpty();
  const bool alone = !wasEmpty && StandsAlone(caption_.back()) &&
                     std::all_of(tail.begin(), tail.end(), StandsAlone);
  caption_ += tail;
  if (LaterWhileLoading(true))
    CaptionChanged(std::nullopt);
  else
    CaptionChanged(alone ? advance_ + Measure(tail) : Measure(caption_));
}

void TLabel::RemoveLastCharacter() {
  if (caption_.isEmpty()) return;
  const qsizetype n = caption_.size();
  const qsizetype cut =
      n >= 2 && caption_[n - 1].isLowSurrogate() && caption_[n - 2].isHighSurrogate() ? 2 : 1;
  const QString last = caption_.right(cut);
  caption_.chop(cut);
  const bool alone = !caption_.isEmpty() && StandsAlone(caption_.back()) && StandsAlone(last[0]);
  if (LaterWhileLoading(true))
    CaptionChanged(std::nullopt);
  else
    CaptionChanged(alone ? advance_ - Measure(last) : Measure(caption_));
}

void TLabel::CaptionChanged(std::optional<qint64> advance) {
  if (advance) {
    advance_ = *advance;
    AdjustBounds();
  }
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
  if (!LaterWhileLoading(false)) AdjustBounds();
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Invalidate();
}

QColor TLabel::Color() const { return color_.value_or(Host().Color()); }

void TLabel::SetColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  if (!transparent_) Invalidate();
}

void TLabel::FontChanged() {
  aloneAdvance_.fill(-1);
  if (!LaterWhileLoading(true)) {
    advance_ = Measure(caption_);
    AdjustBounds();
  }
  Invalidate();
}

int TLabel::TextWidth() const {
  // Rounded as Qt rounds its own sum; no box is wider than Qt lets a
  // widget be, however long the caption.
  return int(std::min<qint64>((advance_ + 32) >> 6, QWIDGETSIZE_MAX));
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  const QFontMetrics metrics(font_.ToQFont());
  const int width = caption_.isEmpty() ? metrics.horizontalAdvance(u' ') : TextWidth();
  SetBounds(Left(), Top(), width, metrics.height());
}

QString TLabel::VisibleCaption(const QFontMetrics& metrics, int x) const {
  constexpr qsizetype kShort = 64;
  const int room = Host().ClientWidth() - x;
  if (room <= 0) return QString();
  if (caption_.size() <= kShort || x < 0) return caption_;
  // A prefix that reaches past the host's edge draws the same pixels as the
  // whole caption: whatever a cut changes lies beyond the edge. (Qt lays
  // out the whole string even to measure a part of it, hence the copies.)
  QString prefix = caption_.left(kShort);
  while (prefix.size() < caption_.size() && metrics.horizontalAdvance(prefix) <= room)
    prefix = caption_.left(prefix.size() * 2);
  return prefix;
}

int TLabel::TextLeft() const {
  const QRect box = BoundsRect();
  const int textWidth = TextWidth();
  int x = box.left();
  if (alignment_ == taCenter)
    x += (box.width() - textWidth) / 2;
  else if (alignment_ == taRightJustify)
    x += box.width() - textWidth;
  return x;
}

// From the advances of the caption's characters before it and of its own,
// as the caption is drawn: "79,35" stands as one word where it is drawn, and
// a reader that reviews the screen by where text stands reads it whole.
// Each box measures the caption up to it, so a reader asking for every box
// of a long answer would cost the square of its length: past the first
// kMeasured characters, the rest share one box up to the text's end.
QRect TLabel::CharacterBox(int index) const {
  constexpr int kMeasured = 256;
  if (index < 0 || index >= caption_.size()) return BoundsRect();
  const QFontMetrics metrics(font_.ToQFont());
  if (index >= kMeasured) {
    const int left = TextLeft() + metrics.horizontalAdvance(caption_.left(kMeasured));
    return QRect(left, Top(), std::max(1, TextLeft() + TextWidth() - left), metrics.height());
  }
  const int left = TextLeft() + metrics.horizontalAdvance(caption_.left(index));
  const int right = TextLeft() + metrics.horizontalAdvance(caption_.left(index + 1));
  return QRect(left, Top(), std::max(1, right - left), metrics.height());
}

void TLabel::Paint(QPainter& p) {
  const QRect box = BoundsRect();
  if (!transparent_) p.fillRect(box, Color());
  if (caption_.isEmpty()) return;
  const QFont font = font_.ToQFont();
  const QFontMetrics metrics(font);
  const int x = TextLeft();
  const QString visible = VisibleCaption(metrics, x);
  if (visible.isEmpty()) return;
  p.setFont(font);
  p.setPen(font_.Color());
  p.drawText(QPoint(x, box.top() + metrics.ascent()), visible);
}
