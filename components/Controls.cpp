// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Controls.h"

#include "components/Accessibility.h"
#include "components/Forms.h"

#include <algorithm>

TControl::TControl(TForm* owner) : TComponent(owner), form_(owner) { form_->AddControl(this); }

TControl::~TControl() {
  if (accessibleId_) QAccessible::deleteAccessibleInterface(accessibleId_);
  form_->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const QRect box(left, top, std::max(width, 0), std::max(height, 0));
  if (box == box_) return;
  const QRect old = box_;
  box_ = box;
  if (visible_) {
    form_->InvalidateRect(old);
    form_->InvalidateRect(box_);
  }
  if (accessibleId_ && QAccessible::isActive()) {
    QAccessibleEvent event(AccessibleInterface(), QAccessible::LocationChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  form_->InvalidateRect(box_);
  if (!visible_) form_->ControlChangedCursor(this);
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  form_->ControlChangedCursor(this);
}

void TControl::SetAccessibleName(const QString& name) {
  if (name == accessibleName_) return;
  accessibleName_ = name;
  NotifyAccessibleNameChanged();
}

void TControl::SetAccessibleDescription(const QString& description) {
  if (description == accessibleDescription_) return;
  accessibleDescription_ = description;
  if (!accessibleId_ || !QAccessible::isActive()) return;
  QAccessibleEvent event(AccessibleInterface(), QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

void TControl::Invalidate() {
  if (visible_) form_->InvalidateRect(box_);
}

void TControl::MouseDown(Qt::MouseButton button, QPoint) {
  if (button == Qt::LeftButton) clicking_ = true;
}

void TControl::MouseMove(QPoint) {}

void TControl::MouseUp(Qt::MouseButton button, QPoint pos) {
  if (button != Qt::LeftButton || !clicking_) return;
  clicking_ = false;
  if (visible_ && box_.contains(pos)) Click();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

QAccessible::Role TControl::AccessibleRole() const { return QAccessible::NoRole; }

void TControl::NotifyAccessibleNameChanged() {
  if (accessibleGroup_) {
    accessibleGroup_->PartChanged();
    return;
  }
  if (!accessibleId_ || !QAccessible::isActive()) return;
  QAccessibleEvent event(AccessibleInterface(), QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* TControl::AccessibleInterface() {
  if (!accessibleId_) {
    // Qt's cache owns the interface from here; the control takes it back
    // out when it goes.
    accessibleId_ = QAccessible::registerAccessibleInterface(new ControlAccessible(this));
  }
  return QAccessible::accessibleInterface(accessibleId_);
}
