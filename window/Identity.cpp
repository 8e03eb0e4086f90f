// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Identity.h"

#include <QString>

DesktopIdentity ProgramIdentity() {
  return {.desktopFileName = QStringLiteral(KRAMELIT_APP_ID), .icon = ProgramIcon()};
}

QIcon ProgramIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icon/app_icon.png"));
  icon.addFile(QStringLiteral(":/icon/app_icon@2x.png"));
  return icon;
}
