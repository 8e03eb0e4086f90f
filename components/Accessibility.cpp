// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Accessibility.h"

#include "components/Controls.h"
#include "components/Forms.h"

#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(iface, type);
  QAccessible::updateAccessibility(&event);
}

QRect OnScreen(const TForm& form, const QRect& box) {
  const QRect shown = form.LayoutToWidget(box);
  return QRect(form.mapToGlobal(shown.topLeft()), shown.size());
}

}  // namespace

QWindow* FormChildAccessible::window() const { return form_.windowHandle(); }

QAccessibleInterface* FormChildAccessible::parent() const {
  return QAccessible::queryAccessibleInterface(&form_);
}

ControlAccessible::ControlAccessible(TControl* control)
    : FormChildAccessible(*control->Form()), control_(control) {}

QString ControlAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) return control_->AccessibleText();
  if (t == QAccessible::Description) return control_->AccessibleDescription();
  return {};
}

QRect ControlAccessible::rect() const { return OnScreen(form_, control_->BoundsRect()); }

QAccessible::Role ControlAccessible::role() const { return control_->AccessibleRole(); }

QAccessible::State ControlAccessible::state() const {
  QAccessible::State state;
  state.invisible = !control_->Visible() || !form_.isVisible();
  state.pressed = control_->MouseIsDown();
  state.hotTracked = form_.HotControl() == control_;
  return state;
}

void* ControlAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::ActionInterface && control_->HasPressAction())
    return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QStringList ControlAccessible::actionNames() const {
  if (!control_->HasPressAction()) return {};
  return {pressAction()};
}

void ControlAccessible::doAction(const QString& actionName) {
  if (control_->HasPressAction() && actionName == pressAction()) control_->Click();
}

GroupAccessible::GroupAccessible(TForm& form, std::vector<TControl*> parts,
                                 std::function<QString()> name, NameUpdates updates)
    : FormChildAccessible(form),
      parts_(std::move(parts)),
      name_(std::move(name)),
      updates_(updates) {}

QString GroupAccessible::text(QAccessible::Text t) const {
  if (t != QAccessible::Name) return {};
  read_ = true;
  return name_();
}

QRect GroupAccessible::rect() const {
  QRect box;
  for (const TControl* part : parts_)
    if (part->Visible()) box |= part->BoundsRect();
  return OnScreen(form_, box);
}

QAccessible::State GroupAccessible::state() const {
  QAccessible::State state;
  state.invisible =
      !form_.isVisible() || std::none_of(parts_.begin(), parts_.end(),
                                         [](const TControl* part) { return part->Visible(); });
  return state;
}

void GroupAccessible::PartChanged() {
  // Until a screen reader has looked at the window, or without one, nobody
  // hears the change, and a tick or a key press costs no more than it did.
  if (!form_.Accessibility().walked_ || !QAccessible::isActive()) return;
  if (updates_ == NameUpdates::kAfterRead && !read_) return;
  changed_ = true;
  form_.Accessibility().ScheduleNameChanges();
}

void GroupAccessible::SendNameChanged() {
  if (!changed_) return;
  changed_ = false;
  if (updates_ == NameUpdates::kAfterRead) {
    if (!read_) return;
    read_ = false;
  }
  Send(this, QAccessible::NameChanged);
}

QString AnnouncerAccessible::text(QAccessible::Text t) const {
  return t == QAccessible::Name ? text_ : QString();
}

QAccessible::State AnnouncerAccessible::state() const {
  QAccessible::State state;
  state.invisible = !showing_ || !form_.isVisible();
  return state;
}

AccessibleLayout::~AccessibleLayout() {
  for (GroupAccessible* group : groups_) {
    for (TControl* part : group->Parts()) part->accessibleGroup_ = nullptr;
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(group));
  }
  if (announcerId_) QAccessible::deleteAccessibleInterface(announcerId_);
}

void AccessibleLayout::Add(TControl* control) { order_.push_back({control, 0}); }

void AccessibleLayout::AddGroup(std::vector<TControl*> parts, std::function<QString()> name,
                                NameUpdates updates) {
  auto* group = new GroupAccessible(form_, std::move(parts), std::move(name), updates);
  for (TControl* part : group->Parts()) part->accessibleGroup_ = group;
  groups_.push_back(group);
  // Qt's cache owns the group from here; the layout takes it back out.
  order_.push_back({nullptr, QAccessible::registerAccessibleInterface(group)});
}

void AccessibleLayout::Announce(const QString& text) {
  if (!form_.isVisible()) return;
  const bool created = !announcer_;
  if (created) {
    announcer_ = new AnnouncerAccessible(form_);
    announcerId_ = QAccessible::registerAccessibleInterface(announcer_);
    Send(announcer_, QAccessible::ObjectCreated);
  }
  // A repeated verdict is news too: the notification hides and shows again.
  if (announcer_->showing_) {
    announcer_->showing_ = false;
    Send(announcer_, QAccessible::ObjectHide);
  }
  announcer_->text_ = text;
  if (!created) Send(announcer_, QAccessible::NameChanged);
  announcer_->showing_ = true;
  Send(announcer_, QAccessible::ObjectShow);
}

std::vector<AccessibleLayout::Item> AccessibleLayout::Items() const {
  std::vector<Item> items;
  if (order_.empty()) {
    for (TControl* control : form_.Controls())
      if (control->AccessibleRole() != QAccessible::NoRole) items.push_back({control, 0});
  } else {
    items = order_;
  }
  if (announcerId_) items.push_back({nullptr, announcerId_});
  return items;
}

QAccessibleInterface* AccessibleLayout::Interface(const Item& item) const {
  return item.control ? item.control->AccessibleInterface()
                      : QAccessible::accessibleInterface(item.id);
}

int AccessibleLayout::Count() const {
  walked_ = true;
  return int(Items().size());
}

QAccessibleInterface* AccessibleLayout::At(int index) const {
  walked_ = true;
  const auto items = Items();
  if (index < 0 || index >= int(items.size())) return nullptr;
  return Interface(items[size_t(index)]);
}

int AccessibleLayout::IndexOf(const QAccessibleInterface* child) const {
  if (!child) return -1;
  const auto items = Items();
  for (size_t i = 0; i < items.size(); ++i) {
    // A control whose interface was never made cannot be the child asked for.
    const QAccessible::Id id = items[i].control ? items[i].control->accessibleId_ : items[i].id;
    if (id && QAccessible::accessibleInterface(id) == child) return int(i);
  }
  return -1;
}

QAccessibleInterface* AccessibleLayout::ObjectFor(TControl* control) const {
  walked_ = true;
  if (control->accessibleGroup_) return control->accessibleGroup_;
  if (order_.empty())
    return control->AccessibleRole() != QAccessible::NoRole ? control->AccessibleInterface()
                                                            : nullptr;
  const bool read = std::any_of(order_.begin(), order_.end(),
                                [control](const Item& item) { return item.control == control; });
  return read ? control->AccessibleInterface() : nullptr;
}

void AccessibleLayout::ScheduleNameChanges() {
  if (scheduled_) return;
  scheduled_ = true;
  // The form outlives its layout's callbacks: the layout goes only with the
  // form, and no event is handled between the two.
  QTimer::singleShot(0, &form_, [this] {
    scheduled_ = false;
    for (GroupAccessible* group : groups_) group->SendNameChanged();
  });
}

FormAccessible::FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

TForm* FormAccessible::form() const { return static_cast<TForm*>(widget()); }

int FormAccessible::childCount() const { return form()->Accessibility().Count(); }

QAccessibleInterface* FormAccessible::child(int index) const {
  return form()->Accessibility().At(index);
}

int FormAccessible::indexOfChild(const QAccessibleInterface* child) const {
  return form()->Accessibility().IndexOf(child);
}

QAccessibleInterface* FormAccessible::childAt(int x, int y) const {
  // The topmost control under the point that is read, alone or in a group:
  // a word left out of the reading order does not hide what lies under it.
  const QPoint pos = form()->WidgetToLayout(form()->mapFromGlobal(QPointF(x, y)));
  const auto& controls = form()->Controls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    if (!(*it)->Visible() || !(*it)->BoundsRect().contains(pos)) continue;
    if (QAccessibleInterface* object = form()->Accessibility().ObjectFor(*it)) return object;
  }
  return nullptr;
}

namespace {

QAccessibleInterface* FormFactory(const QString&, QObject* object) {
  if (auto* form = dynamic_cast<TForm*>(object)) return new FormAccessible(form);
  return nullptr;
}

}  // namespace

void InstallFormAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(FormFactory);
    return true;
  }();
  (void)installed;
}
