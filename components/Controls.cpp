// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Controls.h"

#include <algorithm>
#include <utility>

// Keeps a control's box, visibility and click state, and tells the host what to repaint and the
// observer what a screen reader should hear. Changes of the box end in Place, which does both. A
// click takes a left MouseDown followed by a left MouseUp inside the box, while the focus itself
// is kept by the host and only asked for here. The control enters the host's list when made and
// leaves it when destroyed, so the host must outlive it.
TControl::TControl(ControlHost* owner) : TComponent(owner), host_(owner) {
  host_->AddControl(this);
}

TControl::~TControl() {
  // Goes first, while the fields of TControl still exist: the object's destructor reads the
  // observer and may clear it.
  if (accessibleId_) QAccessible::deleteAccessibleInterface(accessibleId_);
  host_->RemoveControl(this);
}

void TControl::SizeNow() const {
  // Cleared before measuring, since SizeToContent may read or set the box, and Box() would then
  // call SizeNow again without end.
  sizeLater_ = false;
  // Measuring changes the box, not what the control is.
  const_cast<TControl*>(this)->SizeToContent();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // A size still to be worked out comes first, so that the box given here
  // is the one that stays, as it would had the size been worked out at once.
  (void)Box();
  Place(QRect(left, top, std::max(width, 0), std::max(height, 0)));
}

void TControl::MoveTo(QPoint corner) {
  // Only the corner moves and the flag stays set, so the old size is a placeholder until the next
  // read. SetBounds would force the measuring now.
  if (sizeLater_)
    Place(QRect(corner, box_.size()));
  else
    SetBounds(corner.x(), corner.y(), box_.width(), box_.height());
}

void TControl::Place(const QRect& box) {
  if (box == box_) return;
  const QRect old = box_;
  box_ = box;
  if (visible_) {
    host_->InvalidateRect(old);
    host_->InvalidateRect(box_);
  }
  // Sent for a hidden control too; only the repainting depends on visibility.
  NotifyAccessible(QAccessible::LocationChanged);
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Goes straight to the host, because Invalidate does nothing once the control is hidden and its
  // face would stay on the canvas.
  host_->InvalidateRect(box_);
  if (!visible_) host_->ControlChangedCursor(this);
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  host_->ControlChangedCursor(this);
}

void TControl::SetAccessibleName(const QString& name) {
  if (name == accessibleName_) return;
  accessibleName_ = name;
  NotifyAccessibleNameChanged();
}

QString TControl::AccessibleText() const {
  return accessibleName_.isEmpty() ? ShownText() : accessibleName_;
}

QString TControl::AccessibleDescription() const {
  return describe_ ? describe_() : accessibleDescription_;
}

void TControl::SetAccessibleDescription(const QString& description) {
  // While a function is set, the stored text isn't what is read, so even an equal text has to
  // replace the function and be announced.
  if (!describe_ && description == accessibleDescription_) return;
  describe_ = nullptr;
  accessibleDescription_ = description;
  NotifyAccessible(QAccessible::DescriptionChanged);
}

void TControl::SetAccessibleDescription(std::function<QString()> describe) {
  describe_ = std::move(describe);
  NotifyAccessible(QAccessible::DescriptionChanged);
}

void TControl::Invalidate() {
  if (visible_) host_->InvalidateRect(box_);
}

void TControl::MouseDown(Qt::MouseButton button, QPoint) {
  if (button == Qt::LeftButton) clicking_ = true;
}

void TControl::MouseMove(QPoint) {}

void TControl::MouseUp(Qt::MouseButton button, QPoint pos) {
  if (button != Qt::LeftButton || !clicking_) return;
  // Cleared before Click, so that a handler already finds MouseIsDown() false.
  clicking_ = false;
  if (visible_ && box_.contains(pos)) Click();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
  for (const auto& then : afterClick_) then();
}

void TControl::AddAfterClick(std::function<void()> then) { afterClick_.push_back(std::move(then)); }

QAccessible::Role TControl::AccessibleRole() const { return QAccessible::NoRole; }

QRect TControl::CharacterBox(int) const { return BoundsRect(); }

void TControl::NotifyAccessible(QAccessible::Event what) {
  if (observer_) observer_->ControlChanged(*this, what);
}

bool TControl::Focused() const { return host_->FocusedControl() == this; }

bool TControl::ShowsFocus() const { return Focused() && host_->FocusShown(); }

void TControl::FocusChanged() {
  Invalidate();
  // The host must have updated its focused control before this call, as the answer decides between
  // the two events: a loss is sent as a state change, a gain as Focus.
  if (!Focused()) {
    NotifyAccessible(QAccessible::StateChanged);
    return;
  }
  // A reader keeps a copy of what it has read; a description that changed
  // unannounced is told to be stale first.
  if (describe_) NotifyAccessible(QAccessible::DescriptionChanged);
  NotifyAccessible(QAccessible::Focus);
}

void TControl::SetAccessibleChecked(std::optional<bool> checked) {
  // nullopt and false count as different: going from one to the other changes whether the control
  // is checkable, so it is announced.
  if (checked == checked_) return;
  checked_ = checked;
  NotifyAccessible(QAccessible::StateChanged);
}
