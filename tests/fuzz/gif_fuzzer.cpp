// Any bytes handed to TGIFImage::LoadFromData either give a picture that is
// what it claims or an EInvalidGraphic; nothing else may come out: no crash,
// no other exception, no read outside the data, no picture half replaced.

#include "components/GIFImage.h"

#include <QImage>
#include <QtGlobal>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The smallest GIF89a there is: 1 x 1, two colours, entry 0 (black)
// see-through, the one pixel of entry 0.
const unsigned char kOnePixel[] = {
    'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
    0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "gif_fuzzer: %s\n", what);
  std::abort();
}

// Drawing touches every pixel of the copies made for painting; at scale 2
// it decodes the double-size picture, which is read only when first drawn.
void DrawAtBothScales(const TGIFImage& picture) {
  for (const qreal scale : {1.0, 2.0}) {
    QImage canvas(picture.Image().size() * scale, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.Draw(painter, QPoint(0, 0), true);
    picture.Draw(painter, QPoint(0, 0), false);
  }
}

void CheckPicture(const TGIFImage& picture) {
  if (picture.Empty()) Broken("a picture loaded without an error is empty");
  if (picture.Width() < 1 || picture.Height() < 1 || picture.Width() > TGIFImage::kMaxSide ||
      picture.Height() > TGIFImage::kMaxSide)
    Broken("a loaded picture has a size outside 1 .. kMaxSide");
  const QImage& image = picture.Image();
  if (image.format() != QImage::Format_ARGB32) Broken("a loaded picture is not ARGB32");
  const bool seeThrough = picture.HasTransparentColor();
  const QRgb transparent = picture.TransparentColor().rgb();
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(row[x]);
      if (alpha != 0 && alpha != 255) Broken("a pixel is neither opaque nor see-through");
      if (alpha == 255 && seeThrough && row[x] == transparent)
        Broken("a pixel of the transparent colour is drawn");
    }
  }
  DrawAtBothScales(picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Copied so that a read past the end lands outside the heap block and the
  // address sanitizer sees it.
  const QByteArray gif(reinterpret_cast<const char*>(data), qsizetype(size));
  TGIFImage picture;
  picture.LoadFromData(QByteArray(reinterpret_cast<const char*>(kOnePixel), sizeof kOnePixel));
  try {
    picture.LoadFromData(gif);
  } catch (const EInvalidGraphic&) {
    if (picture.Width() != 1 || picture.Height() != 1 || !picture.HasTransparentColor() ||
        picture.TransparentColor() != QColor(0, 0, 0))
      Broken("a picture that failed to load did not keep what it had");
    return 0;
  }
  CheckPicture(picture);

  // The same bytes as the double-size picture of the one-pixel picture: only
  // a 2 x 2 picture with a transparent colour is taken, and a refusal leaves
  // the picture empty, as it was. One that is taken is decoded when it is
  // first drawn at scale 2, where damage must not end the program either.
  TGIFImage twice;
  try {
    twice.LoadFromData(QByteArray(reinterpret_cast<const char*>(kOnePixel), sizeof kOnePixel), gif);
  } catch (const EInvalidGraphic&) {
    if (!twice.Empty()) Broken("a refused double-size picture left a picture behind");
    return 0;
  }
  if (!twice.HasDoubleSize() || picture.Width() != 2 || picture.Height() != 2 ||
      !picture.HasTransparentColor())
    Broken("a double-size picture that does not match was taken");
  DrawAtBothScales(twice);
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A double-size picture that fails to decode while drawing says so on the
  // console; a million of those would drown the fuzzer's own report.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}
