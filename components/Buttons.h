// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Controls.h"
#include "components/Graphics.h"

#include <QPalette>

// A push button whose face the application's style draws: normal, hot
// under the mouse, pressed while held. It clicks when the left button is
// released over it after being pressed over it.
class TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(ControlHost* owner);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  TFont& Font() { return font_; }

  bool MouseInControl() const { return mouseInControl_; }
  // Held down with the pointer over it: the face is drawn sunken.
  bool Pressed() const { return MouseIsDown() && pointerInside_; }

 protected:
  void Paint(QPainter& p) override;
  void MouseDown(Qt::MouseButton button, QPoint pos) override;
  void MouseMove(QPoint pos) override;
  void MouseUp(Qt::MouseButton button, QPoint pos) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // A button that stands for one of several choices reads as a radio
  // button, whose checked state screen readers say; any other as a button.
  QAccessible::Role AccessibleRole() const override {
    return AccessibleChecked() ? QAccessible::RadioButton : QAccessible::Button;
  }
  QString ShownText() const override { return caption_; }
  bool HasPressAction() const override { return true; }

 private:
  void SetPointerInside(bool inside);

  QString caption_;
  TFont font_;
  bool mouseInControl_ = false;
  bool pointerInside_ = false;
};
