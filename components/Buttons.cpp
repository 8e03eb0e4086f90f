// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Buttons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

// Tracks whether the mouse is over the button and whether a held press is still over it, and has
// the application's style draw the face from that. MouseDown starts a press through TControl,
// MouseMove follows it in and out of the box, and MouseUp ends it and leaves the click to
// TControl. Changes only ask for a repaint; Paint then reads the state afresh.
TSpeedButton::TSpeedButton(ControlHost* owner) : TControl(owner), font_(owner->Font()) {
  font_.OnChange = [this] { Invalidate(); };
}

void TSpeedButton::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Invalidate();
  NotifyAccessibleNameChanged();
}

void TSpeedButton::MouseDown(Qt::MouseButton button, QPoint pos) {
  TControl::MouseDown(button, pos);
  SetPointerInside(BoundsRect().contains(pos));
  Invalidate();
}

void TSpeedButton::MouseMove(QPoint pos) {
  // Without a press the position doesn't matter. During one, sliding off the box raises the face
  // and sliding back sinks it again.
  if (MouseIsDown()) SetPointerInside(BoundsRect().contains(pos));
}

void TSpeedButton::MouseUp(Qt::MouseButton button, QPoint pos) {
  const bool wasDown = MouseIsDown();
  // The face comes up before the click runs, as the pupil sees it.
  pointerInside_ = false;
  if (wasDown) Invalidate();
  TControl::MouseUp(button, pos);
}

void TSpeedButton::MouseEnter() {
  mouseInControl_ = true;
  Invalidate();
}

void TSpeedButton::MouseLeave() {
  mouseInControl_ = false;
  Invalidate();
}

void TSpeedButton::SetPointerInside(bool inside) {
  if (inside == pointerInside_) return;
  pointerInside_ = inside;
  Invalidate();
}

void TSpeedButton::Paint(QPainter& p) {
  QWidget* canvas = Host().HostWidget();
  QStyle* style = canvas->style();
  const QFont font = font_.ToQFont();

  QStyleOptionButton option;
  // Fills the option from the whole window, so the button's own box, state, font metrics and
  // palette must be set after it, or they would be overwritten.
  option.initFrom(canvas);
  option.rect = BoundsRect();
  // The window's own focus and hover say nothing about this button.
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Sunken |
                    QStyle::State_On | QStyle::State_Raised);
  option.state |= QStyle::State_Enabled;
  option.state |= Pressed() ? QStyle::State_Sunken : QStyle::State_Raised;
  if (mouseInControl_) option.state |= QStyle::State_MouseOver;
  // Some styles draw the focus frame only when the keyboard flag is set as well.
  if (ShowsFocus()) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  option.features = QStyleOptionButton::None;
  option.text = caption_;
  option.fontMetrics = QFontMetrics(font);
  option.palette = Host().ButtonPalette(font_.Color());

  p.setFont(font);
  style->drawControl(QStyle::CE_PushButton, &option, &p, canvas);
}
