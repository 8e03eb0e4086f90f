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
  // A bridge that reads a changed name as it sends the change, to send it
  // along, as Qt 6.8's AT-SPI bridge does; Qt 6.4's sent the change alone.
  enum class Bridge { kSendsTheChangeAlone, kReadsTheNameItSends };

  explicit Listened(Bridge bridge = Bridge::kSendsTheChangeAlone);
  ~Listened();
  Listened(const Listened&) = delete;
  Listened& operator=(const Listened&) = delete;

  // The events sent for the object since the last call, in order.
  std::vector<QAccessible::Event> Take(QAccessibleInterface* object);

 private:
  static void Record(QAccessibleEvent* event);
  static inline std::vector<std::pair<QAccessible::Id, QAccessible::Event>> events_;
  static inline bool readsNames_ = false;
  QPlatformAccessibility* platform_ = nullptr;
  bool wasActive_ = false;
};
