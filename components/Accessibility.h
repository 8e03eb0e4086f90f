// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Controls.h"
#include "components/Desktop.h"

#include <QAccessible>
#include <QString>

#include <functional>
#include <vector>

class ControlHost;
class QAccessibleInterface;
class TControl;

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

// How a form reads to a screen reader (its Accessibility()): which objects
// its window holds, in which order, and what it announces. Until the first
// Add the window holds every control that has a role, in creation order.
// Once an order is set, only what was added is read: controls left out are
// decoration, or words already said as part of an object's name.
//
// Every control that is read gets an object of its own, a child of the
// form's accessible window, with the control's role, name, description,
// box and state (focus, checked), for what can be clicked a press action
// that clicks it, and for a label the text it shows.
class AccessibleLayout final : public ReadingOrder {
 public:
  explicit AccessibleLayout(ControlHost& form) : form_(form) {}
  ~AccessibleLayout();
  AccessibleLayout(const AccessibleLayout&) = delete;
  AccessibleLayout& operator=(const AccessibleLayout&) = delete;

  // Puts the control next in reading order, read as itself.
  void Add(TControl* control);
  // Puts the parts next in reading order as one object named by `name`:
  // the digits of a clock, an example written in four labels. Its box is
  // the union of theirs; its name is made when asked. Its text, read by
  // character and shown on a braille display, is `shown`, or else what
  // the parts show, one after the other.
  void AddGroup(std::vector<TControl*> parts, std::function<QString()> name,
                NameUpdates updates = NameUpdates::kEveryChange,
                std::function<QString()> shown = {});
  // Has a screen reader say the text now, wherever its focus is, as the
  // kind of news it is. A hidden window announces nothing: nobody can be
  // looking at it. `shown` is the same news as a braille display shows it,
  // numbers in the digits the window draws; empty, it is the text itself,
  // with a full stop.
  void Announce(const QString& text, desktop::AnnouncementKind kind, const QString& shown = {});

  // The window's children as a screen reader walks them.
  int Count() const override;
  QAccessibleInterface* At(int index) const override;
  int IndexOf(const QAccessibleInterface* child) const override;
  // The object that reads the control, or nullptr if it is not read.
  QAccessibleInterface* ObjectFor(TControl* control) const override;

 private:
  class Group;
  class Announcer;
  class AnnouncerText;
  class StatusBar;

  // One object of the reading order: a control, or a group or the status
  // bar that holds the announcer, which Qt's cache holds under the id.
  struct Item {
    TControl* control = nullptr;
    QAccessible::Id id = 0;
  };

  std::vector<Item> Items() const;
  QAccessibleInterface* Interface(const Item& item) const;
  void ScheduleNameChanges();

  ControlHost& form_;
  std::vector<Item> order_;
  std::vector<Group*> groups_;
  Announcer* announcer_ = nullptr;
  QAccessible::Id announcerId_ = 0;
  QAccessible::Id announcerTextId_ = 0;
  QAccessible::Id statusBarId_ = 0;
  bool scheduled_ = false;
  // Whether anyone has asked for the window's objects; until then no group
  // has anyone to tell of its changes.
  mutable bool walked_ = false;
};

// Makes Qt's accessibility ask us for the interface of every form.
void InstallFormAccessibility();
