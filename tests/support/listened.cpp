// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/listened.h"

#include <QCoreApplication>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

Listened::Listened(Bridge bridge) {
  readsNames_ = bridge == Bridge::kReadsTheNameItSends;
  platform_ = QGuiApplicationPrivate::platformIntegration()->accessibility();
  // Read before the switch below; read after it, the destructor would leave accessibility on.
  wasActive_ = QAccessible::isActive();
  if (platform_) platform_->setActive(true);
  // The list is static, so it may still hold an earlier listener's events.
  events_.clear();
  QAccessible::installUpdateHandler(&Listened::Record);
}

Listened::~Listened() {
  QAccessible::installUpdateHandler(nullptr);
  if (platform_) platform_->setActive(wasActive_);
}

std::vector<QAccessible::Event> Listened::Take(QAccessibleInterface* object) {
  // Lets posted events run first, so that the notifications they cause are in the list.
  QCoreApplication::processEvents();
  std::vector<QAccessible::Event> taken;
  for (const auto& [id, type] : events_)
    if (id == QAccessible::uniqueId(object)) taken.push_back(type);
  // Drops other objects' events too: after Take(a), Take(b) finds only what came since.
  events_.clear();
  return taken;
}

void Listened::Record(QAccessibleEvent* event) {
  if (QAccessibleInterface* object = event->accessibleInterface()) {
    events_.emplace_back(QAccessible::uniqueId(object), event->type());
    // The name is read inside the handler, before the sender's update call returns; its text is
    // not needed.
    if (readsNames_ && event->type() == QAccessible::NameChanged)
      (void)object->text(QAccessible::Name);
  }
}
