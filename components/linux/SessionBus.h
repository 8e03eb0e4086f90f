// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace desktop::detail {

// Holds the session bus off while Qt starts, when there is no session bus to
// find: D-Bus would otherwise start one of its own for the accessibility
// bridge, which takes seconds and serves no one (a screen reader lives on the
// session's own bus). Undone when the guard goes, so that what the program
// starts later looks for a bus as usual.
class NoSessionBusGuard {
 public:
  NoSessionBusGuard();
  ~NoSessionBusGuard();
  NoSessionBusGuard(const NoSessionBusGuard&) = delete;
  NoSessionBusGuard& operator=(const NoSessionBusGuard&) = delete;

  // Whether the bus is held off.
  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace desktop::detail
