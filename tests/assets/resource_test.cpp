// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A program that links kramelit_assets carries every picture of the table,
// at both sizes, as a resource identical to the committed file.

#include "assets/resources.h"
#include "components/GIFImage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

namespace {

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Read the way the window reads them: each picture of the table decodes,
// and the reader finds its double-size twin.
TEST(AssetResources, EveryPictureOfTheTableLoadsWithItsTwin) {
  for (const kramelit::Picture& picture : kramelit::kPictures) {
    const QString resource = kramelit::PictureResource(picture);
    SCOPED_TRACE(resource.toStdString());
    TGIFImage gif;
    gif.LoadFromResource(resource);
    EXPECT_FALSE(gif.Empty());
    EXPECT_TRUE(gif.HasDoubleSize());
  }
  EXPECT_EQ(kramelit::PictureResource(kramelit::PictureOf("Image11")),
            QStringLiteral(":/assets/key_5.gif"));
}

// The resources are the committed GIFs, all of them and nothing else.
TEST(AssetResources, ResourcesAreTheCommittedFiles) {
  QSet<QString> committed;
  for (const QString& name : QDir(KRAMELIT_ASSET_DIR).entryList({"*.gif"}, QDir::Files))
    committed.insert(name);
  ASSERT_FALSE(committed.isEmpty());
  QSet<QString> embedded;
  for (QDirIterator it(":/assets", QDir::Files); it.hasNext();) {
    const QString resource = it.next();
    const QString name = it.fileName();
    embedded.insert(name);
    const QByteArray bytes = contents(resource);
    ASSERT_FALSE(bytes.isEmpty()) << resource.toStdString();
    EXPECT_EQ(bytes, contents(QStringLiteral(KRAMELIT_ASSET_DIR "/") + name)) << name.toStdString();
  }
  EXPECT_EQ(embedded, committed);
}

}  // namespace
