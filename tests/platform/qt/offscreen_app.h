#pragma once
// The one QApplication of a test program: made on the offscreen platform (unless
// QT_QPA_PLATFORM says otherwise) by the first test that needs it, and deleted
// when the tests end, before the process's own exit.

#include <gtest/gtest.h>

#include <QApplication>

namespace qt_test {

inline QApplication*& OffscreenAppSlot() {
  static QApplication* app = nullptr;
  return app;
}

class OffscreenAppEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    delete OffscreenAppSlot();
    OffscreenAppSlot() = nullptr;
  }
};

inline ::testing::Environment* const kOffscreenAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenAppEnvironment);

inline QApplication& OffscreenApp() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  QApplication*& app = OffscreenAppSlot();
  if (app == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "hookgame_qt_tests";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
  }
  return *app;
}

// A suite whose tests need the application.
class OffscreenAppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OffscreenApp(); }
};

}  // namespace qt_test
