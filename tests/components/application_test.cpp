// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace {

// Takes a TApplication through construction, Initialize, CreateForm and Run, and checks what ends
// the run and which name and icon the desktop gets. The first form created becomes the main form,
// and its closing makes Run return 0. The counter is raised by OnCreate of the forms made here, so
// the test that reads it resets it first.
int created = 0;

class MainForm : public TForm {
 public:
  MainForm() {
    SetClientSize(100, 80);
    SetFormVisible(true);
    // Set in the constructor, so it is in place when CreateForm fires it.
    OnCreate = [](TObject*) { ++created; };
  }
};

TEST(Application, RunReturnsWhenTheMainFormCloses) {
  created = 0;
  int argc = 1;
  char name[] = "kramelit";
  char* argv[] = {name, nullptr};
  {
    TApplication application(argc, argv);
    EXPECT_EQ(Application, &application);
    application.Initialize({.desktopFileName = QStringLiteral("org.example.Drill"), .icon = {}});
    MainForm* form = nullptr;
    application.CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(application.MainForm(), form);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(form->isVisible());

    MainForm* second = nullptr;
    application.CreateForm(second);
    EXPECT_EQ(application.MainForm(), form);

    // Closing another form does not end the run; closing the main one does.
    QTimer::singleShot(10, [second] { second->Close(); });
    // Later than the other form's closing at 10 ms: had that one ended the run, this form would
    // still be visible after Run.
    QTimer::singleShot(50, [form] { form->Close(); });
    EXPECT_EQ(application.Run(), 0);
    EXPECT_FALSE(form->isVisible());
  }
  EXPECT_EQ(Application, nullptr);
}

// The library names no program of its own: what the desktop shows for the
// windows is what the program hands over.
TEST(Application, InitializeHandsTheIdentityToTheDesktop) {
  int argc = 1;
  char name[] = "kramelit";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  QPixmap square(16, 16);
  square.fill(Qt::red);
  application.Initialize(
      {.desktopFileName = QStringLiteral("org.example.Drill"), .icon = QIcon(square)});
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.example.Drill"));
  MainForm* form = nullptr;
  application.CreateForm(form);
  const QImage worn = form->windowIcon().pixmap(16, 16).toImage();
  ASSERT_FALSE(worn.isNull());
  EXPECT_EQ(worn.pixel(8, 8), qRgb(255, 0, 0));
  form->Close();
}

TEST(Application, RunAfterTheMainFormClosedReturnsAtOnce) {
  int argc = 1;
  char name[] = "kramelit";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  MainForm* form = nullptr;
  application.CreateForm(form);
  form->Close();
  // The main form is already closed, so a Run that waited for its closing would hang here.
  EXPECT_EQ(application.Run(), 0);
}

}  // namespace
