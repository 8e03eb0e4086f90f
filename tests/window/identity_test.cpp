// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Identity.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>

namespace {

// The icon wears the committed theme drawings at each size a desktop asks a
// window for, each at ratio 1, so that the window hands the desktop five
// images and no two alike.
void ExpectTheCommittedIcon(const QIcon& icon) {
  const QList<QSize> sizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
  EXPECT_EQ(icon.availableSizes(), sizes);
  for (const QSize& size : sizes) {
    const QString file = QStringLiteral("app_icon_%1.png").arg(size.width());
    const QImage committed(QStringLiteral(KRAMELIT_ASSET_DIR "/") + file);
    ASSERT_FALSE(committed.isNull()) << file.toStdString();
    const QImage worn = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(worn.devicePixelRatio(), 1.0) << file.toStdString();
    EXPECT_TRUE(worn == committed.convertToFormat(QImage::Format_ARGB32)) << file.toStdString();
  }
}

// The icon is compiled in with the window; a resource missing from the build
// would leave the task bar with Qt's blank square and no error.
TEST(ProgramIcon, IsTheCommittedThemeIconAtEachSize) { ExpectTheCommittedIcon(ProgramIcon()); }

TEST(ProgramIdentity, NamesADesktopEntryAndWearsTheIcon) {
  const DesktopIdentity identity = ProgramIdentity();
  EXPECT_FALSE(identity.desktopFileName.isEmpty());
  EXPECT_FALSE(identity.desktopFileName.endsWith(QStringLiteral(".desktop")));
  ExpectTheCommittedIcon(identity.icon);
}

}  // namespace
