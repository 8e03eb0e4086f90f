// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Classes.h"

#include <QAccessible>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class TForm;
class AccessibleLayout;
class ControlAccessible;
class FormAccessible;
class GroupAccessible;

enum TCursor { crDefault, crHandPoint };

// A control is a box on its form's one canvas, without a native window of
// its own. The form paints its controls in creation order and gives the
// mouse to the last one whose box holds the pointer.
class TControl : public TComponent {
 public:
  explicit TControl(TForm* owner);
  ~TControl() override;

  int Left() const { return box_.left(); }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  int Top() const { return box_.top(); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  int Width() const { return box_.width(); }
  int Height() const { return box_.height(); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  // Repaints the old box and the new one, nothing else.
  void SetBounds(int left, int top, int width, int height);
  // In form client coordinates.
  QRect BoundsRect() const { return box_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  // What a screen reader says for the control; empty means its caption.
  QString AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const QString& name);
  // What the control does, which a screen reader says after its name.
  QString AccessibleDescription() const { return accessibleDescription_; }
  void SetAccessibleDescription(const QString& description);

  TNotifyEvent OnClick;
  // Runs OnClick, as a click with the mouse does.
  void Click();

  TForm* Form() const { return form_; }
  // Repaints this control's box and whatever overlaps it.
  void Invalidate();

 protected:
  friend class TForm;
  friend class AccessibleLayout;
  friend class ControlAccessible;
  friend class FormAccessible;

  // Paint in form coordinates; the painter is clipped to the box.
  virtual void Paint(QPainter& p) = 0;
  // A left press and a left release inside the box make a click. The
  // control that took the press gets the moves and the release, wherever
  // the pointer goes.
  virtual void MouseDown(Qt::MouseButton button, QPoint pos);
  virtual void MouseMove(QPoint pos);
  virtual void MouseUp(Qt::MouseButton button, QPoint pos);
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}

  // How the control shows to a screen reader. NoRole keeps it out of the
  // accessibility tree (pure decoration).
  virtual QAccessible::Role AccessibleRole() const;
  virtual QString AccessibleText() const { return accessibleName_; }
  virtual bool HasPressAction() const { return false; }
  // Tells a screen reader, or the group that reads this control as part of
  // one object, that the name has changed.
  void NotifyAccessibleNameChanged();

  bool MouseIsDown() const { return clicking_; }

 private:
  QAccessibleInterface* AccessibleInterface();

  TForm* form_;
  QRect box_;
  bool visible_ = true;
  TCursor cursor_ = crDefault;
  QString accessibleName_;
  QString accessibleDescription_;
  GroupAccessible* accessibleGroup_ = nullptr;
  bool clicking_ = false;
  QAccessible::Id accessibleId_ = 0;
};
