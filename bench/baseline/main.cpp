// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/baseline/BaselineWindow.h"

#include <QApplication>

#include <cstring>

// kramelit-baseline [--tick]
int main(int argc, char** argv) {
  // It must exist before any widget, and it takes Qt's own options out of argv, so the loop sees
  // the rest.
  QApplication app(argc, argv);
  BaselineWindow window;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--tick") == 0) window.StartTicking();
  window.show();
  return QApplication::exec();
}
