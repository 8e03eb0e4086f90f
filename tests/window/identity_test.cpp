// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/Identity.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QSize>

#include <utility>

namespace {

// The icon wears the committed pictures at 32 pixels, at ratio 1 and 2.
void ExpectTheCommittedIcon(const QIcon& icon) {
  EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
  EXPECT_TRUE(icon.availableSizes().contains(QSize(64, 64)));
  for (const auto& [ratio, file] :
       {std::pair{1.0, "app_icon.png"}, std::pair{2.0, "app_icon@2x.png"}}) {
    const QImage committed(QStringLiteral(KRAMELIT_ASSET_DIR "/") + QLatin1String(file));
    ASSERT_FALSE(committed.isNull()) << file;
    QImage worn =
        icon.pixmap(QSize(32, 32), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    worn.setDevicePixelRatio(1);
    EXPECT_TRUE(worn == committed.convertToFormat(QImage::Format_ARGB32)) << file;
  }
}

// The icon is compiled in with the window; a resource missing from the build
// would leave the task bar with Qt's blank square and no error.
TEST(ProgramIcon, IsTheCommittedIconAtBothRatios) { ExpectTheCommittedIcon(ProgramIcon()); }

TEST(ProgramIdentity, NamesADesktopEntryAndWearsTheIcon) {
  const DesktopIdentity identity = ProgramIdentity();
  EXPECT_FALSE(identity.desktopFileName.isEmpty());
  EXPECT_FALSE(identity.desktopFileName.endsWith(QStringLiteral(".desktop")));
  ExpectTheCommittedIcon(identity.icon);
}

}  // namespace
