#include <gtest/gtest.h>

#include <QApplication>

// The window needs a QApplication for its whole life; gtest's own main would
// not make one.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
