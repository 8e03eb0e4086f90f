// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Identity.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace {

// Read by Qt's built-in PNG reader, named outright. Left to find a reader
// itself, Qt would load every image-format plugin (and libjpeg with them)
// to ask each whether it reads PNG, before the window is first shown.
QPixmap ReadPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

}  // namespace

DesktopIdentity ProgramIdentity() {
  return {.desktopFileName = QStringLiteral(KRAMELIT_APP_ID), .icon = ProgramIcon()};
}

QIcon ProgramIcon() {
  // One drawing per size, each at ratio 1: Qt hands the desktop one image
  // per size the icon has, and a desktop picks the nearest to what it shows.
  QIcon icon;
  for (const int size : {KRAMELIT_WINDOW_ICON_SIZES}) {
    icon.addPixmap(ReadPng(QStringLiteral(":/icon/app_icon_%1.png").arg(size)));
  }
  return icon;
}
