// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sheet.h"

#include "gif_io.h"
#include "pictures.h"

#include "assets/picture_table.h"

#include <QPainter>

namespace artwork {
namespace {

const QColor kWindowGreen(167, 241, 158);

// Where a picture stands in the window, left and top.
QPoint placeOf(const std::string& name) {
  for (const kramelit::Picture& picture : kramelit::kPictures)
    if (picture.file == name) return {picture.left, picture.top};
  return {};
}

bool load(const std::string& dir, const std::string& name, int scale, QImage* image,
          std::string* error) {
  const std::string file = dir + "/" + pictureFileName(name, scale);
  GifFileFacts facts;
  if (!readGif(file, &facts, error)) {
    *error = file + ": " + *error;
    return false;
  }
  *image = facts.picture.toImage();
  return true;
}

bool paintPanel(QPainter& p, const std::string& dir, QPoint origin, int scale,
                const QColor& background, std::string* error) {
  const int margin = 20 * scale;
  p.fillRect(QRect(origin, QSize(845 * scale, 739 * scale)), background);
  const QPoint keypadCorner = placeOf("key_5");
  for (const std::string& name : pictureNames()) {
    QImage image;
    if (!load(dir, name, scale, &image, error)) return false;
    // The keys stand right of the board, as they stand on it in the window
    // from the keypad's first corner.
    QPoint at = origin + QPoint(margin, margin);
    if (name != "board") at += (placeOf(name) - keypadCorner + QPoint(475, 0)) * scale;
    p.drawImage(at, image);
  }
  return true;
}

// The icon at its sizes, and enlarged pixel for pixel, on both backgrounds.
bool paintIconPanel(QPainter& p, const std::string& dir, QPoint origin, std::string* error) {
  const QImage icon(QString::fromStdString(dir + "/app_icon.png"));
  QImage twice(QString::fromStdString(dir + "/app_icon@2x.png"));
  twice.setDevicePixelRatio(1.0);  // Qt reads the "@2x" in the name as a ratio; we want its pixels
  if (icon.isNull() || twice.isNull()) {
    *error = dir + ": no app_icon.png or app_icon@2x.png";
    return false;
  }
  const QImage bigIcon = icon.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const QImage bigTwice = twice.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  int x = origin.x();
  for (const QColor& background : {QColor(Qt::white), kWindowGreen}) {
    p.fillRect(QRect(x + 20, origin.y() + 20, 805, 699), background);
    p.drawImage(QPoint(x + 40, origin.y() + 40), icon);
    p.drawImage(QPoint(x + 90, origin.y() + 40), twice);
    p.drawImage(QPoint(x + 40, origin.y() + 140), bigIcon);
    p.drawImage(QPoint(x + 320, origin.y() + 140), bigTwice);
    x += 845;
  }
  return true;
}

}  // namespace

bool makeContactSheet(const std::string& assetDir, QImage* sheet, std::string* error) {
  *sheet = QImage(845 * 4, 739 * 3, QImage::Format_RGB32);
  sheet->fill(QColor(128, 128, 128));
  QPainter p(sheet);
  return paintPanel(p, assetDir, {0, 0}, 1, Qt::white, error) &&
         paintPanel(p, assetDir, {845, 0}, 1, kWindowGreen, error) &&
         paintIconPanel(p, assetDir, {1690, 0}, error) &&
         paintPanel(p, assetDir, {0, 739}, 2, Qt::white, error) &&
         paintPanel(p, assetDir, {1690, 739}, 2, kWindowGreen, error);
}

bool makeWindowPreview(const std::string& assetDir, int scale, QImage* preview,
                       std::string* error) {
  *preview = QImage(672 * scale, 739 * scale, QImage::Format_RGB32);
  preview->fill(kWindowGreen);
  QPainter p(preview);
  for (const std::string& name : pictureNames()) {
    QImage image;
    if (!load(assetDir, name, scale, &image, error)) return false;
    p.drawImage(placeOf(name) * scale, image);
  }
  // The example's frame and the stopwatch face, which the window draws
  // itself, show how the board reads under them.
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(50.5, 110.5, 386, 54), 6.5, 6.5);
  p.setPen(QPen(QColor(0, 128, 0), 1));
  p.setBrush(QColor(0, 128, 0));
  p.drawRoundedRect(QRectF(77.5, 540.5, 329, 64), 8, 8);
  return true;
}

}  // namespace artwork
