// A program that links kramelit_assets carries every picture, at both
// sizes, as a resource identical to the committed file.

#include "assets/assets.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AssetResources, BoardAndKeysAreThere) {
  EXPECT_TRUE(QFile(":/assets/board.gif").exists());
  EXPECT_TRUE(QFile(":/assets/key_5@2x.gif").exists());
  EXPECT_FALSE(QFile(":/assets/no_such_picture.gif").exists());
}

TEST(AssetResources, EveryPictureAtBothSizesMatchesItsFile) {
  const QStringList pictures = kramelit::pictureResources();
  ASSERT_EQ(pictures.size(), 16);
  for (const QString& picture : pictures)
    for (const QString& resource : {picture, kramelit::doubleSizeResource(picture)}) {
      const QByteArray embedded = contents(resource);
      ASSERT_FALSE(embedded.isEmpty()) << resource.toStdString();
      const QString file = QStringLiteral(KRAMELIT_ASSET_DIR "/") + QFileInfo(resource).fileName();
      EXPECT_EQ(embedded, contents(file)) << resource.toStdString();
    }
}

TEST(AssetResources, DoubleSizeTwinIsNamedWithAt2x) {
  EXPECT_EQ(kramelit::doubleSizeResource(":/assets/key_5.gif"), QString(":/assets/key_5@2x.gif"));
  EXPECT_EQ(kramelit::doubleSizeResource(":/assets/board.gif"), QString(":/assets/board@2x.gif"));
}

}  // namespace
