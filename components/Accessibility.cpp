// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Accessibility.h"

#include "components/Controls.h"

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(iface, type);
  QAccessible::updateAccessibility(&event);
}

QRect OnScreen(ControlHost& form, const QRect& box) {
  const QRect shown = form.LayoutToWidget(box);
  return QRect(form.HostWidget()->mapToGlobal(shown.topLeft()), shown.size());
}

bool Shown(ControlHost& form) { return form.HostWidget()->isVisible(); }

// An object of a form's window that has no children of its own. What
// stands for a control or a group goes with it, so it is always valid.
class FormChildAccessible : public QAccessibleInterface {
 public:
  explicit FormChildAccessible(ControlHost& form) : form_(form) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return form_.HostWidget()->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(form_.HostWidget());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  ControlHost& form_;
};

// Text that can be read but not edited or selected, by character, word or
// line: what a braille display shows and a reader spells out.
class ReadOnlyText : public QAccessibleTextInterface {
 public:
  virtual QString Content() const = 0;
  virtual QRect Box() const = 0;

  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString content = Content();
    startOffset = std::clamp(startOffset, 0, int(content.size()));
    endOffset = endOffset < 0 ? int(content.size()) : std::clamp(endOffset, 0, int(content.size()));
    return content.mid(startOffset, std::max(0, endOffset - startOffset));
  }
  int characterCount() const override { return int(Content().size()); }
  // Each character is placed in the whole box: close enough for a reader
  // to show where the text is.
  QRect characterRect(int) const override { return Box(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }
};

// A control as a screen reader sees it. It tells the reader of the
// control's changes, unless a group reads the control.
class ControlAccessible : public FormChildAccessible,
                          public QAccessibleActionInterface,
                          public ReadOnlyText,
                          public AccessibleObserver {
 public:
  explicit ControlAccessible(TControl* control)
      : FormChildAccessible(control->Host()), control_(control) {
    if (!control_->Observer()) control_->SetObserver(this);
  }
  ~ControlAccessible() override {
    if (control_->Observer() == this) control_->SetObserver(nullptr);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return control_->AccessibleText();
    if (t == QAccessible::Description) return control_->AccessibleDescription();
    return {};
  }
  QRect rect() const override { return OnScreen(form_, control_->BoundsRect()); }
  QAccessible::Role role() const override { return control_->AccessibleRole(); }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !control_->Visible() || !Shown(form_);
    state.pressed = control_->MouseIsDown();
    state.hotTracked = form_.HotControl() == control_;
    state.focusable = control_->TabStop();
    state.focused = control_->Focused() && form_.HostWidget()->hasFocus();
    if (const std::optional<bool> checked = control_->AccessibleChecked()) {
      state.checkable = true;
      state.checked = *checked;
    }
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && control_->HasPressAction())
      return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface && control_->AccessibleRole() == QAccessible::StaticText)
      return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }
  QString Content() const override { return control_->ShownText(); }
  QRect Box() const override { return rect(); }

  QStringList actionNames() const override {
    if (!control_->HasPressAction()) return {};
    return {pressAction()};
  }
  void doAction(const QString& actionName) override {
    if (control_->HasPressAction() && actionName == pressAction()) control_->Click();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  void ControlChanged(TControl& control, QAccessible::Event what) override {
    if (what == QAccessible::Focus && !(control.Focused() && form_.HostWidget()->hasFocus()))
      return;
    if (what != QAccessible::StateChanged) {
      Send(this, what);
      return;
    }
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.focused = true;
    changed.checked = control.AccessibleChecked().has_value();
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }

 private:
  TControl* control_;
};

// The object that reads the control as itself, made when first asked for.
QAccessibleInterface* ControlObject(TControl* control) {
  if (!control->AccessibleId()) {
    // Qt's cache owns the object from here; the control takes it back out
    // when it goes.
    control->SetAccessibleId(
        QAccessible::registerAccessibleInterface(new ControlAccessible(control)));
  }
  return QAccessible::accessibleInterface(control->AccessibleId());
}

// The form's window, whose children are its controls rather than widgets,
// in the order of its AccessibleLayout.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(ControlHost* form)
      : QAccessibleWidget(form->HostWidget(), QAccessible::Window), form_(form) {}

  int childCount() const override { return form()->Accessibility().Count(); }
  QAccessibleInterface* child(int index) const override {
    return form()->Accessibility().At(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return form()->Accessibility().IndexOf(child);
  }
  QAccessibleInterface* focusChild() const override {
    TControl* focused = form()->FocusedControl();
    return focused ? form()->Accessibility().ObjectFor(focused) : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The topmost control under the point that is read, alone or in a
    // group: a word left out of the reading order does not hide what lies
    // under it.
    const QPoint pos = form()->WidgetToLayout(widget()->mapFromGlobal(QPointF(x, y)));
    const auto& controls = form()->Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
      if (!(*it)->Visible() || !(*it)->BoundsRect().contains(pos)) continue;
      if (QAccessibleInterface* object = form()->Accessibility().ObjectFor(*it)) return object;
    }
    return nullptr;
  }

 private:
  ControlHost* form() const { return form_; }

  ControlHost* form_;
};

QAccessibleInterface* FormFactory(const QString&, QObject* object) {
  auto* form = dynamic_cast<ControlHost*>(object);
  return form && form->HostWidget() == object ? new FormAccessible(form) : nullptr;
}

}  // namespace

void InstallFormAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(FormFactory);
    return true;
  }();
  (void)installed;
}

// Several controls read as one object, in place of its parts.
class AccessibleLayout::Group : public FormChildAccessible,
                                public ReadOnlyText,
                                public AccessibleObserver {
 public:
  Group(AccessibleLayout& layout, std::vector<TControl*> parts, std::function<QString()> name,
        NameUpdates updates, std::function<QString()> shown)
      : FormChildAccessible(layout.form_),
        layout_(layout),
        parts_(std::move(parts)),
        name_(std::move(name)),
        shown_(std::move(shown)),
        updates_(updates) {
    for (TControl* part : parts_) part->SetObserver(this);
  }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return {};
    read_ = true;
    return name_();
  }
  QRect rect() const override {
    QRect box;
    for (const TControl* part : parts_)
      if (part->Visible()) box |= part->BoundsRect();
    return OnScreen(form_, box);
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : nullptr;
  }
  QString Content() const override {
    if (shown_) return shown_();
    QString text;
    for (const TControl* part : parts_) text += part->ShownText();
    return text;
  }
  QRect Box() const override { return rect(); }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible =
        !Shown(form_) || std::none_of(parts_.begin(), parts_.end(),
                                      [](const TControl* part) { return part->Visible(); });
    return state;
  }

  void ControlChanged(TControl&, QAccessible::Event what) override {
    if (what != QAccessible::NameChanged) return;
    // Until a screen reader has looked at the window, or without one,
    // nobody hears the change, and a tick or a key press costs no more
    // than it did.
    if (!layout_.walked_ || !QAccessible::isActive()) return;
    if (updates_ == NameUpdates::kAfterRead && !read_) return;
    changed_ = true;
    layout_.ScheduleNameChanges();
  }

  // Sends the name change that ControlChanged held back, if one is due.
  void SendNameChanged() {
    if (!changed_) return;
    changed_ = false;
    if (updates_ == NameUpdates::kAfterRead) {
      if (!read_) return;
      read_ = false;
    }
    Send(this, QAccessible::NameChanged);
  }

  // The parts are read alone again, if at all.
  void Release() {
    for (TControl* part : parts_)
      if (part->Observer() == this) part->SetObserver(nullptr);
  }

 private:
  AccessibleLayout& layout_;
  std::vector<TControl*> parts_;
  std::function<QString()> name_;
  std::function<QString()> shown_;
  NameUpdates updates_;
  bool changed_ = false;
  mutable bool read_ = false;
};

// What the form says out loud: a notification that starts showing with each
// announcement. Qt's AT-SPI bridge has no announcement of its own; it turns
// a shown object into "state-changed:showing", and screen readers speak a
// notification when it starts showing (Orca says "notification" and the
// text), whichever object has the focus. It stays shown with its text until
// the next announcement, so that a reader that looks at it late still finds
// what it said.
class AccessibleLayout::Announcer : public FormChildAccessible {
 public:
  using FormChildAccessible::FormChildAccessible;

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? text_ : QString();
  }
  // No box of its own: it is heard, not seen.
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !showing_ || !Shown(form_);
    return state;
  }

  QString text_;
  bool showing_ = false;
};

AccessibleLayout::~AccessibleLayout() {
  for (Group* group : groups_) {
    group->Release();
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(group));
  }
  if (announcerId_) QAccessible::deleteAccessibleInterface(announcerId_);
}

void AccessibleLayout::Add(TControl* control) { order_.push_back({control, 0}); }

void AccessibleLayout::AddGroup(std::vector<TControl*> parts, std::function<QString()> name,
                                NameUpdates updates, std::function<QString()> shown) {
  auto* group = new Group(*this, std::move(parts), std::move(name), updates, std::move(shown));
  groups_.push_back(group);
  // Qt's cache owns the group from here; the layout takes it back out.
  order_.push_back({nullptr, QAccessible::registerAccessibleInterface(group)});
}

void AccessibleLayout::Announce(const QString& text) {
  if (!Shown(form_)) return;
  const bool created = !announcer_;
  if (created) {
    announcer_ = new Announcer(form_);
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
  return item.control ? ControlObject(item.control) : QAccessible::accessibleInterface(item.id);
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
    // A control whose object was never made cannot be the child asked for.
    const QAccessible::Id id = items[i].control ? items[i].control->AccessibleId() : items[i].id;
    if (id && QAccessible::accessibleInterface(id) == child) return int(i);
  }
  return -1;
}

QAccessibleInterface* AccessibleLayout::ObjectFor(TControl* control) const {
  walked_ = true;
  for (Group* group : groups_)
    if (control->Observer() == group) return group;
  if (order_.empty())
    return control->AccessibleRole() != QAccessible::NoRole ? ControlObject(control) : nullptr;
  const bool read = std::any_of(order_.begin(), order_.end(),
                                [control](const Item& item) { return item.control == control; });
  return read ? ControlObject(control) : nullptr;
}

void AccessibleLayout::ScheduleNameChanges() {
  if (scheduled_) return;
  scheduled_ = true;
  // The form outlives its layout's callbacks: the layout goes only with the
  // form, and no event is handled between the two.
  QTimer::singleShot(0, form_.HostWidget(), [this] {
    scheduled_ = false;
    for (Group* group : groups_) group->SendNameChanged();
  });
}
