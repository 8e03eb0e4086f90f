// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>

// The main of every Qt test program: the controls and the window need a
// QApplication for the whole run, which gtest's own main would not make.
int main(int argc, char** argv) {
  // Run by hand without a display, the tests still draw offscreen. Built
  // for Windows they run on Windows' own platform, whose fonts are the
  // system's (Qt's offscreen platform there has none), and the platform is
  // chosen here because Wine keeps QT_ variables from reaching the program.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", KRAMELIT_TEST_PLATFORM);
  QApplication app(argc, argv);
  // A test that closes or hides its last window must not end an event loop
  // that another test is waiting in; the program's own application object
  // makes the same choice.
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
