#include <gtest/gtest.h>

#include <QApplication>

// The controls need a QApplication for the whole run; gtest's own main
// would not make one. Without a display the tests draw offscreen.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
