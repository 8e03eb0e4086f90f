// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's pictures at the scales a desktop may ask for: at 1x and 2x
// every pixel is the picture's own, between them the pictures are filtered
// so that the keys' rings do not go ragged.

#include "window/Unit1.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSet>

#include <memory>
#include <vector>

namespace {

struct Placed {
  TImage* image;
  QRect box;
};

class PictureScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->AfterConstruction();
    for (TControl* control : form_->Controls())
      if (auto* image = dynamic_cast<TImage*>(control))
        pictures_.push_back({image, image->BoundsRect()});
    ASSERT_EQ(pictures_.size(), 16u);
  }

  // Whether a control created after this picture covers the point: there
  // the window shows that control, not the picture.
  bool CoveredLater(const TImage* picture, QPoint at) const {
    bool after = false;
    for (TControl* control : form_->Controls()) {
      if (after && control->Visible() && control->BoundsRect().contains(at)) return true;
      after = after || control == picture;
    }
    return false;
  }

  std::unique_ptr<TForm1> form_;
  std::vector<Placed> pictures_;
};

TEST_F(PictureScaleTest, AtOneAndTwoEveryPixelIsThePicturesOwn) {
  for (const int ratio : {1, 2}) {
    const QImage window = form_->Render(ratio);
    for (const Placed& placed : pictures_) {
      const TGIFImage& gif = placed.image->Picture();
      const QImage picture = ratio == 1 ? gif.Image() : gif.DoubleSizeImage();
      ASSERT_EQ(picture.size(), placed.box.size() * ratio) << placed.image->Name().toStdString();
      long compared = 0, different = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          const QRgb own = picture.pixel(x, y);
          if (qAlpha(own) != 255) continue;
          const QPoint logical = placed.box.topLeft() + QPoint(x / ratio, y / ratio);
          if (CoveredLater(placed.image, logical)) continue;
          ++compared;
          const QPoint device = placed.box.topLeft() * ratio + QPoint(x, y);
          if (window.pixel(device) != own) ++different;
        }
      EXPECT_GT(compared, 0) << placed.image->Name().toStdString();
      EXPECT_EQ(different, 0) << placed.image->Name().toStdString() << " at " << ratio << "x";
    }
  }
}

// Scaled without filtering, every pixel of a key's box would be a colour of
// the key's picture or of the board's under it; filtered, the ring's edges
// blend the two into colours that neither picture has.
TEST_F(PictureScaleTest, AtFractionalScalesTheKeysAreFiltered) {
  QSet<QRgb> unblended;
  for (const Placed& placed : pictures_)
    for (const QImage& picture :
         {placed.image->Picture().Image(), placed.image->Picture().DoubleSizeImage()})
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          if (qAlpha(picture.pixel(x, y)) == 255) unblended.insert(picture.pixel(x, y));
  unblended.insert(qRgb(167, 241, 158) | 0xff000000);  // the window's colour

  for (const qreal ratio : {1.25, 1.5}) {
    const QImage window = form_->Render(ratio);
    const QString shots = qEnvironmentVariable("KRAMELIT_SHOTS");
    if (!shots.isEmpty())
      window.save(QDir(shots).filePath(QStringLiteral("window-%1x.png").arg(ratio)));
    for (const Placed& placed : pictures_) {
      if (placed.image == form_->Image1) continue;  // the board is the background here
      const QRect device(placed.box.topLeft() * ratio, placed.box.size() * ratio);
      long blended = 0;
      for (int y = device.top() + 1; y < device.bottom(); ++y)
        for (int x = device.left() + 1; x < device.right(); ++x)
          if (!unblended.contains(window.pixel(x, y))) ++blended;
      // The rings' edges alone are well above this; a key scaled by
      // repeating pixels has none at all.
      EXPECT_GT(blended, device.width() * 2)
          << placed.image->Name().toStdString() << " at " << ratio << "x";
    }
  }
}

}  // namespace
