#include "test_support.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

int created = 0;

class MainForm : public TForm {
 public:
  MainForm() {
    SetClientSize(100, 80);
    SetFormVisible(true);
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
    application.Initialize();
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
    QTimer::singleShot(50, [form] { form->Close(); });
    EXPECT_EQ(application.Run(), 0);
    EXPECT_FALSE(form->isVisible());
  }
  EXPECT_EQ(Application, nullptr);
}

TEST(Application, RunAfterTheMainFormClosedReturnsAtOnce) {
  int argc = 1;
  char name[] = "kramelit";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  MainForm* form = nullptr;
  application.CreateForm(form);
  form->Close();
  EXPECT_EQ(application.Run(), 0);
}

}  // namespace
