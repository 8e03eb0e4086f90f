// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>

#include <utility>
#include <vector>

class QPlatformAccessibility;

// What a screen reader would be sent: every accessibility event, as the
// platform's bridge gets it, while one of these is there. It turns the
// platform's accessibility on, as a reader's arrival does (until then Qt
// sends nothing), and back to what it was when it goes. One at a time.
class Listened {
 public:
  Listened();
  ~Listened();
  Listened(const Listened&) = delete;
  Listened& operator=(const Listened&) = delete;

  // The events sent for the object since the last call, in order.
  std::vector<QAccessible::Event> Take(QAccessibleInterface* object);

 private:
  static void Record(QAccessibleEvent* event);
  static inline std::vector<std::pair<QAccessible::Id, QAccessible::Event>> events_;
  QPlatformAccessibility* platform_ = nullptr;
  bool wasActive_ = false;
};
