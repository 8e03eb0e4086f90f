// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// kramelit-peer: the drill's window written the plain Qt Widgets way, as a
// yardstick for its start-up and memory. A QLabel with a QPixmap for the
// board and each key, QLabels in the window's eight faces and sizes,
// QPushButtons for the five buttons, a small painted widget for each shape,
// made in the window's own creation order, then the first example written
// as the window's start-up writes it. It draws and does nothing else: no
// drill, no clicks.

#include "assets/picture_table.h"
#include "assets/resources.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

// The baseline and empty windows use the same three numbers, and the start-up probe looks for this
// colour, so they have to change together.
const QColor kWindowGreen{167, 241, 158};

// The faces that the drill's window draws its captions in.
QFont Face(const char* family, int pixels, bool bold = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}
// If a family is not installed, Qt substitutes another, and the auto-sized labels and the
// example's layout shift with it.
constexpr char kSans[] = "Liberation Sans";
constexpr char kSerif[] = "Liberation Serif";

// A rounded rectangle or a circle, filled and outlined.
class Shape : public QWidget {
 public:
  Shape(QWidget* parent, QRect box, bool circle, QColor pen, std::optional<QColor> brush)
      : QWidget(parent), circle_(circle), pen_(pen), brush_(brush) {
    setGeometry(box);
  }
  void SetBrush(QColor brush) {
    brush_ = brush;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen_);
    p.setBrush(brush_ ? QBrush(*brush_) : QBrush(Qt::NoBrush));
    // Pulls each edge in by half a pixel, so that the one-pixel outline is not clipped by the
    // widget: a 10 by 10 box gives an ellipse from 0.5 to 9.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (circle_) {
      p.drawEllipse(r);
    } else {
      // The division by 4 drops the remainder, the one by 2.0 does not: a 387 by 55 box gives 13,
      // then 6.5.
      const qreal corner = std::min(width(), height()) / 4 / 2.0;
      p.drawRoundedRect(r, corner, corner);
    }
  }

 private:
  bool circle_;
  QColor pen_;
  std::optional<QColor> brush_;
};

// The constructor first creates every widget, some with placeholder texts, then overwrites those
// with the first example. Creation order is also stacking order, later siblings on top, so moving
// a line can hide a widget.
class PeerWindow : public QWidget {
 public:
  PeerWindow() {
    setWindowTitle(QStringLiteral("Крамелит"));
    setFixedSize(672, 739);
    const auto picture = [this](const kramelit::Picture& row) {
      auto* label = new QLabel(this);
      QString path = kramelit::PictureResource(row);
      const qreal ratio = devicePixelRatioF();
      const QString twice = path.left(path.size() - 4) + QStringLiteral("@2x.gif");
      if (ratio > 1 && QFile::exists(twice)) path = twice;
      QPixmap pixmap(path);
      // Makes the label count two picture pixels as one unit; without it the twin would take up
      // double the width and height.
      if (path == twice) pixmap.setDevicePixelRatio(2);
      label->setPixmap(pixmap);
      label->move(row.left, row.top);
      label->adjustSize();
      return label;
    };
    // With autoSize, only the box's top-left corner counts. Captions aligned right or centred pass
    // false, because they need the box's fixed width to be aligned in.
    const auto text = [this](QRect box, const char* caption, QFont font, QColor colour,
                             Qt::Alignment align = {}, bool autoSize = true) {
      auto* label = new QLabel(QString::fromUtf8(caption), this);
      label->setFont(font);
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, colour);
      label->setPalette(palette);
      label->setAlignment(align | Qt::AlignTop);
      if (autoSize) {
        label->move(box.topLeft());
        label->adjustSize();
      } else {
        label->setGeometry(box);
      }
      return label;
    };
    const auto button = [this](int left, int top, const char* caption) {
      auto* b = new QPushButton(QString::fromUtf8(caption), this);
      b->setFont(Face(kSans, 19));
      b->setGeometry(left, top, 150, 30);
      return b;
    };
    const QColor white = Qt::white, black = Qt::black;

    picture(kramelit::PictureOf("Image1"));
    tema_ = text({34, 50, 418, 35}, "Сложение десятичных дробей", Face(kSans, 27), white,
                 Qt::AlignHCenter, false);
    text({77, 225, 59, 27}, "ответ", Face(kSans, 24), white);
    ver_ = text({310, 166, 120, 36}, "L_ver", Face(kSans, 27), white, Qt::AlignRight, false);
    button(494, 180, "сложение");
    button(494, 215, "вычитание");
    button(494, 470, "задание");
    new Shape(this, {50, 110, 387, 55}, false, white, std::nullopt);
    // Has to come after the first button, which covers 494 to 644 across and 180 to 210 down and
    // would otherwise hide it.
    dot_ = new Shape(this, {504, 190, 10, 10}, true, black, white);
    button(494, 544, "выход");
    otv_ = text({344, 116, 69, 33}, "L_otv", Face(kSans, 29), white);
    znak_ = text({120, 116, 14, 63}, ".", Face(kSerif, 56, true), white);
    pr1_ = text({57, 116, 74, 33}, "L_pr1", Face(kSans, 29), white);
    pr2_ = text({140, 116, 74, 33}, "L_pr2", Face(kSans, 29), white);
    ravno_ = text({264, 116, 49, 33}, "L_=", Face(kSans, 29), white);
    new Shape(this, {494, 18, 57, 36}, false, Qt::gray, white);
    text({555, 34, 70, 22}, "задания", Face(kSans, 19), black);
    new Shape(this, {494, 62, 57, 36}, false, Qt::gray, white);
    text({555, 78, 64, 22}, "ошибки", Face(kSans, 19), black);
    osh_ = text({494, 62, 57, 36}, "1,2", Face(kSerif, 32), black, Qt::AlignHCenter, false);
    zad_ = text({494, 20, 57, 36}, "1,2", Face(kSerif, 32), black, Qt::AlignHCenter, false);
    button(494, 112, "сброс");
    for (const kramelit::Picture& row : kramelit::kPictures)
      if (row.action.kind != kramelit::KeyAction::kNothing) picture(row);
    new Shape(this, {77, 540, 330, 65}, false, QColor(0, 128, 0), QColor(0, 128, 0));
    // Each glyph starts where the box before it ends: 90 + 32 = 122, 122 + 32 = 154, 154 + 17 =
    // 171, 171 + 32 = 203.
    text({90, 538, 32, 73}, "0", Face(kSerif, 64), white);
    text({122, 538, 32, 73}, "0", Face(kSerif, 64), white);
    text({154, 532, 17, 73}, ":", Face(kSerif, 64), white);
    text({171, 538, 32, 73}, "0", Face(kSerif, 64), white);
    text({203, 538, 32, 73}, "0", Face(kSerif, 64), white);
    text({284, 672, 61, 13}, "секундомер", Face(kSans, 11), black);
    text({360, 672, 46, 13}, "интернет", Face(kSans, 11), black);

    // The start-up: the window's colour, the counters, the first example.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGreen);
    setPalette(palette);
    dot_->SetBrush(kWindowGreen);
    tema_->setText(QStringLiteral("Сложение дробей"));
    ver_->clear();
    otv_->clear();
    zad_->setText(QStringLiteral("1"));
    osh_->setText(QStringLiteral("0"));
    znak_->setFont(Face(kSerif, 32, true));
    znak_->move(znak_->x(), 118);
    pr1_->setText(QStringLiteral("37,45"));
    znak_->setText(QStringLiteral(" + "));
    pr2_->setText(QStringLiteral("12,5"));
    ravno_->setText(QStringLiteral(" = "));
    int left = 56;
    // Lays the example out from left to right, after the texts and the sign's font are final. Each
    // label is resized first, because its width decides where the next one starts: if pr1_ is 80
    // wide, znak_ goes to 56 + 80 = 136.
    for (QLabel* label : {pr1_, znak_, pr2_, ravno_, otv_}) {
      label->adjustSize();
      label->move(left, label->y());
      left += label->width();
    }
    move(120, 10);
  }

 private:
  // The window owns these widgets as their Qt parent, so the pointers are not deleted here.
  QLabel *tema_, *ver_, *otv_, *znak_, *pr1_, *pr2_, *ravno_, *osh_, *zad_;
  Shape* dot_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Declared after app, so it and its child widgets are destroyed while the application still
  // exists.
  PeerWindow window;
  window.show();
  return QApplication::exec();
}
