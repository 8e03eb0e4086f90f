// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// kramelit-empty: a top-level QWidget of the drill's size with nothing in it
// but the drill's window colour, which is what the start-up probe looks
// for. The least that any Qt Widgets window of that size can cost.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(672, 739);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(167, 241, 158));
  window.setPalette(palette);
  window.show();
  return QApplication::exec();
}
