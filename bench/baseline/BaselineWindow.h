// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

// The yardstick for the drill's window: a bare Qt Widgets window of the same
// size that paints its background and one line of text, and nothing else.
// A click or, when ticking, each second changes the text and repaints just
// that line, so that it can also stand beside the drill's click and idle
// figures.
class BaselineWindow : public QWidget {
 public:
  static constexpr int kWidth = 672;
  static constexpr int kHeight = 739;

  BaselineWindow();

  // Changes the text once a second, as a running stopwatch would.
  void StartTicking();
  // Where the line of text is drawn, in client coordinates.
  QRect TextBox() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Advance();

  QTimer ticker_;
  int count_ = 0;
  QString text_;
};
