// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/baseline/BaselineWindow.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The drill's window colour, so that one pixel probe recognises the first
// frame of either window.
const QColor kBackground{167, 241, 158};

QString TextFor(int count) { return QStringLiteral("Крамелит %1").arg(count); }

}  // namespace

BaselineWindow::BaselineWindow() : text_(TextFor(0)) {
  setWindowTitle(QStringLiteral("kramelit-baseline"));
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  ticker_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&ticker_, &QTimer::timeout, this, [this] { Advance(); });
}

void BaselineWindow::StartTicking() { ticker_.start(1000); }

QRect BaselineWindow::TextBox() const {
  // Wide enough for any count the window will reach.
  const QFontMetrics metrics(font());
  return QRect(40, 40, metrics.horizontalAdvance(TextFor(99999999)), metrics.height());
}

void BaselineWindow::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  for (const QRect& r : event->region()) p.fillRect(r, kBackground);
  const QRect box = TextBox();
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text_);
}

void BaselineWindow::mousePressEvent(QMouseEvent* event) {
  Advance();
  event->accept();
}

void BaselineWindow::Advance() {
  text_ = TextFor(++count_);
  update(TextBox());
}
