// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleWidget>

#include <functional>
#include <vector>

class TControl;
class TForm;

// An object of a form's window that has no children of its own. What
// stands for a control or a group goes with it, so it is always valid.
class FormChildAccessible : public QAccessibleInterface {
 public:
  explicit FormChildAccessible(TForm& form) : form_(form) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  TForm& form_;
};

// A control as a screen reader sees it: a child of its form's accessible
// window, with the control's role, name, description and box, and for what
// can be clicked a press action that clicks it. The control deletes its
// interface when it goes, so the interface never outlives it.
class ControlAccessible : public FormChildAccessible, public QAccessibleActionInterface {
 public:
  explicit ControlAccessible(TControl* control);

  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  TControl* control_;
};

// When a group tells a screen reader that its name has changed.
enum class NameUpdates {
  // Once for each turn of the event loop in which a part changed, however
  // many parts changed: a new example rewrites four labels and is one event.
  kEveryChange,
  // Once after each time the name was read, and never while nobody reads it:
  // for a name that changes by itself, as a clock does every second. A
  // listener that keeps a copy of the name hears that its copy is stale, and
  // one that never asks is not woken every second.
  kAfterRead,
};

// Several controls that a screen reader reads as one object, in place of
// its parts: the digits of a clock, an example written in four labels. Its
// box is the union of theirs; its name is made when asked.
class GroupAccessible : public FormChildAccessible {
 public:
  GroupAccessible(TForm& form, std::vector<TControl*> parts, std::function<QString()> name,
                  NameUpdates updates);

  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override;

  const std::vector<TControl*>& Parts() const { return parts_; }

 private:
  friend class AccessibleLayout;
  friend class TControl;

  // A part's name changed; the group's may have too.
  void PartChanged();
  // Sends the name change that PartChanged held back, if one is due.
  void SendNameChanged();

  std::vector<TControl*> parts_;
  std::function<QString()> name_;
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
class AnnouncerAccessible : public FormChildAccessible {
 public:
  explicit AnnouncerAccessible(TForm& form) : FormChildAccessible(form) {}

  QString text(QAccessible::Text t) const override;
  // No box of its own: it is heard, not seen.
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override;

 private:
  friend class AccessibleLayout;

  QString text_;
  bool showing_ = false;
};

// How a form reads to a screen reader: which objects its window holds, in
// which order, and what it announces. Until the first Add the window holds
// every control that has a role, in creation order. Once an order is set,
// only what was added is read: controls left out are decoration, or words
// already said as part of an object's name.
class AccessibleLayout {
 public:
  explicit AccessibleLayout(TForm& form) : form_(form) {}
  ~AccessibleLayout();
  AccessibleLayout(const AccessibleLayout&) = delete;
  AccessibleLayout& operator=(const AccessibleLayout&) = delete;

  // Puts the control next in reading order, read as itself.
  void Add(TControl* control);
  // Puts the parts next in reading order as one object named by `name`.
  void AddGroup(std::vector<TControl*> parts, std::function<QString()> name,
                NameUpdates updates = NameUpdates::kEveryChange);
  // Has a screen reader say the text now, wherever its focus is. A hidden
  // window announces nothing: nobody can be looking at it.
  void Announce(const QString& text);

  // The window's children as a screen reader walks them.
  int Count() const;
  QAccessibleInterface* At(int index) const;
  int IndexOf(const QAccessibleInterface* child) const;
  // The object that reads the control, or nullptr if it is not read.
  QAccessibleInterface* ObjectFor(TControl* control) const;

 private:
  friend class GroupAccessible;

  // One object of the reading order: a control, or a group or the
  // announcer, which Qt's cache holds under the id.
  struct Item {
    TControl* control = nullptr;
    QAccessible::Id id = 0;
  };

  std::vector<Item> Items() const;
  QAccessibleInterface* Interface(const Item& item) const;
  void ScheduleNameChanges();

  TForm& form_;
  std::vector<Item> order_;
  std::vector<GroupAccessible*> groups_;
  AnnouncerAccessible* announcer_ = nullptr;
  QAccessible::Id announcerId_ = 0;
  bool scheduled_ = false;
  // Whether anyone has asked for the window's objects; until then no group
  // has anyone to tell of its changes.
  mutable bool walked_ = false;
};

// The form's window, whose children are its controls rather than widgets,
// in the order of its AccessibleLayout.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(TForm* form);

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

 private:
  TForm* form() const;
};

// Makes Qt's accessibility ask us for the interface of every form.
void InstallFormAccessibility();
