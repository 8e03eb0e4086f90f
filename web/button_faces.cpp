// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Draws the faces of the window's buttons for the page, as the desktop
// program draws them: the real window, on Qt's offscreen platform in the
// program's own style, each button as it stands, under the mouse and held
// down, with its caption. One picture per pixel ratio (1 and 2): a row per
// button in the layout's order, a column per state, which is the order the
// page's style reads them in (web/make_page.cpp).
//
//   kramelit-button-faces OUTDIR    writes OUTDIR/buttons.png, buttons@2x.png

#include "support/offscreen/OffscreenWindow.h"
#include "window/Layout.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// No draw shows on a button; the source only has to be a fixed one.
class FixedRandom final : public drill::Random {
 public:
  void Randomize() override {}
  int Below(int) override { return 0; }
};

// A picture of few colours is written with a palette of exactly those, the
// same pixels in a fraction of the bytes; an opaque one of more colours
// without the alpha channel.
QImage Smallest(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QHash<QRgb, int> seen;
  QList<QRgb> table;
  bool opaque = true;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      opaque = opaque && qAlpha(line[x]) == 255;
      if (table.size() <= 256 && !seen.contains(line[x])) {
        seen.insert(line[x], int(table.size()));
        table.append(line[x]);
      }
    }
  }
  if (table.size() > 256) return opaque ? argb.convertToFormat(QImage::Format_RGB888) : argb;
  QImage indexed(argb.size(), QImage::Format_Indexed8);
  indexed.setColorTable(table);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < argb.width(); ++x) out[x] = uchar(seen.value(line[x]));
  }
  return indexed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kramelit-button-faces OUTDIR\n");
    return 2;
  }
  offscreen::UseOffscreenPlatform(1);
  QApplication app(argc, argv);
  TForm1 form(std::make_unique<FixedRandom>());
  offscreen::PaintRecorder recorder(&form);
  form.AfterConstruction();
  offscreen::ShowAndWait(&form, recorder);
  // The mode dot is a shape of its own on the page, above the face.
  form.Sh_ind->SetVisible(false);

  // Each event's repaint is done before the next event.
  const auto move = [&](QPoint at, Qt::MouseButtons held) {
    offscreen::MouseMove(&form, at, held);
    offscreen::FlushRepaint();
  };
  const auto press = [&](QPoint at) {
    offscreen::MousePress(&form, at);
    offscreen::FlushRepaint();
  };
  const auto release = [&](QPoint at) {
    offscreen::MouseRelease(&form, at);
    offscreen::FlushRepaint();
  };
  // Outside every component: released there, a press clicks nothing.
  const QPoint outside(form.width() - 2, form.height() - 2);

  namespace layout = kramelit::layout;
  const auto& buttons = layout::kButtons;
  const int states = 3;  // as it stands, under the mouse, held down
  const qreal ratios[] = {1, 2};
  std::vector<QImage> sheets;
  for (const qreal ratio : ratios) {
    QImage sheet(int(states * layout::kButtonWidth * ratio),
                 int(std::size(buttons) * layout::kButtonHeight * ratio), QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    sheets.push_back(sheet);
  }
  for (std::size_t row = 0; row < std::size(buttons); ++row) {
    const QRect face(buttons[row].left, buttons[row].top, layout::kButtonWidth,
                     layout::kButtonHeight);
    for (int state = 0; state < states; ++state) {
      move(outside, Qt::NoButton);
      if (state >= 1) move(face.center(), Qt::NoButton);
      if (state == 2) press(face.center());
      for (std::size_t i = 0; i < sheets.size(); ++i) {
        const qreal ratio = ratios[i];
        const QImage window = form.Render(ratio);
        const QRect scaled(int(face.x() * ratio), int(face.y() * ratio), int(face.width() * ratio),
                           int(face.height() * ratio));
        // In device pixels, one to one.
        QImage part = window.copy(scaled);
        part.setDevicePixelRatio(1);
        QPainter p(&sheets[i]);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(scaled.width() * state, scaled.height() * int(row)), part);
      }
      if (state == 2) {
        move(outside, Qt::LeftButton);
        release(outside);
      }
    }
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const QString name = i == 0 ? QStringLiteral("buttons.png") : QStringLiteral("buttons@2x.png");
    QImageWriter writer(out.filePath(name), "png");
    writer.setQuality(0);  // the most compression
    if (!writer.write(Smallest(sheets[i]))) {
      std::fprintf(stderr, "kramelit-button-faces: cannot write %s\n",
                   qPrintable(out.filePath(name)));
      return 1;
    }
  }
  return 0;
}
