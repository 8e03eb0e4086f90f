// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Accessibility.h"

#include "components/AccessibleControl.h"
#include "components/Controls.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

using accessibility::ControlObject;
using accessibility::FormChildAccessible;
using accessibility::OnScreen;
using accessibility::ReadOnlyText;
using accessibility::Send;
using accessibility::Shown;

namespace {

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
    if (!sending_) read_ = true;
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
  // Each character in the part that draws it; a text of its own (a
  // counter's words) stands in the whole box.
  QRect CharacterBox(int offset) const override {
    if (shown_) return rect();
    for (const TControl* part : parts_) {
      const int length = int(part->ShownText().size());
      if (offset < length) return OnScreen(form_, part->CharacterBox(offset));
      offset -= length;
    }
    return rect();
  }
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
    // Qt 6.8's AT-SPI bridge reads the new name to send it with the change;
    // that is the change going out, not a listener reading it (Qt 6.4 sent
    // the change alone).
    sending_ = true;
    Send(this, QAccessible::NameChanged);
    sending_ = false;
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
  bool sending_ = false;
};

// What the form says out loud: a notification that starts showing with each
// announcement. Qt's AT-SPI bridge has no announcement of its own; it turns
// a shown object into "state-changed:showing", and screen readers speak a
// notification when it starts showing, whichever object has the focus. Orca
// says its role first ("уведомление", "notification") unless it stands in a
// status bar, as a program's own messages do; so it stands in one, which
// holds nothing else. It stays shown with its text until the next
// announcement, so that a reader that looks at it late (Orca's command that
// reads the status bar) still finds what it said. Its one child holds the
// same news as a braille display shows it: Orca puts on the display the
// text of the labels under a notification, not its name, which is in words.
class AccessibleLayout::Announcer : public FormChildAccessible {
 public:
  Announcer(ControlHost& form, const AccessibleLayout& layout, QAccessible::Id statusBar)
      : FormChildAccessible(form), layout_(layout), statusBar_(statusBar) {}

  QAccessibleInterface* parent() const override {
    return QAccessible::accessibleInterface(statusBar_);
  }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && layout_.announcerTextId_
               ? QAccessible::accessibleInterface(layout_.announcerTextId_)
               : nullptr;
  }
  int childCount() const override { return layout_.announcerTextId_ ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child == this->child(0) ? 0 : -1;
  }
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
  QString shown_;
  bool showing_ = false;

 private:
  const AccessibleLayout& layout_;
  QAccessible::Id statusBar_;
};

// The announcement's text for the eye and the fingers, under the
// announcer. It has no name, so that what is heard is the announcer's name
// alone, said once.
class AccessibleLayout::AnnouncerText : public FormChildAccessible, public ReadOnlyText {
 public:
  AnnouncerText(ControlHost& form, const Announcer& announcer, QAccessible::Id announcerId)
      : FormChildAccessible(form), announcer_(announcer), announcerId_(announcerId) {}

  QAccessibleInterface* parent() const override {
    return QAccessible::accessibleInterface(announcerId_);
  }
  QString text(QAccessible::Text) const override { return {}; }
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override { return announcer_.state(); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : nullptr;
  }
  QString Content() const override { return announcer_.shown_; }
  QRect Box() const override { return {}; }
  QRect CharacterBox(int) const override { return {}; }

 private:
  const Announcer& announcer_;
  QAccessible::Id announcerId_;
};

// The window's status bar, whose one child is the announcer.
class AccessibleLayout::StatusBar : public FormChildAccessible {
 public:
  StatusBar(ControlHost& form, const AccessibleLayout& layout)
      : FormChildAccessible(form), layout_(layout) {}

  QAccessibleInterface* child(int index) const override {
    return index == 0 && layout_.announcerId_ ? QAccessible::accessibleInterface(layout_.announcerId_)
                                              : nullptr;
  }
  int childCount() const override { return layout_.announcerId_ ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child == this->child(0) ? 0 : -1;
  }
  QString text(QAccessible::Text) const override { return {}; }
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::StatusBar; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !Shown(form_);
    return state;
  }

 private:
  const AccessibleLayout& layout_;
};

AccessibleLayout::~AccessibleLayout() {
  for (Group* group : groups_) {
    group->Release();
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(group));
  }
  if (announcerTextId_) QAccessible::deleteAccessibleInterface(announcerTextId_);
  if (announcerId_) QAccessible::deleteAccessibleInterface(announcerId_);
  if (statusBarId_) QAccessible::deleteAccessibleInterface(statusBarId_);
}

void AccessibleLayout::Add(TControl* control) { order_.push_back({control, 0}); }

void AccessibleLayout::AddGroup(std::vector<TControl*> parts, std::function<QString()> name,
                                NameUpdates updates, std::function<QString()> shown) {
  auto* group = new Group(*this, std::move(parts), std::move(name), updates, std::move(shown));
  groups_.push_back(group);
  // Qt's cache owns the group from here; the layout takes it back out.
  order_.push_back({nullptr, QAccessible::registerAccessibleInterface(group)});
}

void AccessibleLayout::Announce(const QString& text, desktop::AnnouncementKind kind,
                                const QString& shown) {
  if (!Shown(form_)) return;
  const bool created = !announcer_;
  if (created) {
    auto* statusBar = new StatusBar(form_, *this);
    statusBarId_ = QAccessible::registerAccessibleInterface(statusBar);
    Send(statusBar, QAccessible::ObjectCreated);
    announcer_ = new Announcer(form_, *this, statusBarId_);
    announcerId_ = QAccessible::registerAccessibleInterface(announcer_);
    Send(announcer_, QAccessible::ObjectCreated);
    auto* announcerText = new AnnouncerText(form_, *announcer_, announcerId_);
    announcerTextId_ = QAccessible::registerAccessibleInterface(announcerText);
    Send(announcerText, QAccessible::ObjectCreated);
  }
  // What a braille display shows, in the board's digits. Orca shows nothing
  // for a label whose text is part of the notification's name, taking it for
  // one that only repeats it: a text with no number in it ("верно") ends as
  // a sentence, with a full stop, and is shown.
  announcer_->shown_ = shown.isEmpty() ? text : shown;
  if (text.contains(announcer_->shown_)) announcer_->shown_ += u'.';
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  // A repeated verdict is news too: the notification hides and shows again.
  if (announcer_->showing_) {
    announcer_->showing_ = false;
    Send(announcer_, QAccessible::ObjectHide);
  }
#endif
  announcer_->text_ = text;
  if (!created) Send(announcer_, QAccessible::NameChanged);
  announcer_->showing_ = true;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8's bridge carries an announcement of its own (AT-SPI's
  // "object:announcement"), which Orca 48 speaks as it is, where it speaks
  // any notification that starts showing with its role first, in a status
  // bar too. The notification keeps the text, shown, for a reader that
  // looks at it; the announcement says it.
  if (QAccessible::isActive()) {
    QAccessibleAnnouncementEvent event(announcer_, text);
    event.setPoliteness(kind == desktop::AnnouncementKind::kOutcome
                            ? QAccessible::AnnouncementPoliteness::Assertive
                            : QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
  }
#else
  Send(announcer_, QAccessible::ObjectShow);
#endif
  // A bridge that turns no shown object into speech is handed the text by
  // the desktop's own announcement.
  desktop::Announce(form_.HostWidget(), {text, kind});
}

std::vector<AccessibleLayout::Item> AccessibleLayout::Items() const {
  std::vector<Item> items;
  if (order_.empty()) {
    for (TControl* control : form_.Controls())
      if (control->AccessibleRole() != QAccessible::NoRole) items.push_back({control, 0});
  } else {
    items = order_;
  }
  if (statusBarId_) items.push_back({nullptr, statusBarId_});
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
