#include "tests/client/qt/qt_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

QApplication* app = nullptr;

// The application goes when the tests end, before the process's own exit.
class AppEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    delete app;
    app = nullptr;
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "client_qt_tests";
  static char* argv[] = {name, nullptr};
  // The skin tests' fixture may have made the application already.
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  if (app == nullptr) app = new QApplication(argc, argv);
  return *app;
}

void SaveShot(const QImage& image, const char* name) {
  const char* out = std::getenv("HG_TEST_OUTPUT");
  if (out == nullptr) return;
  std::filesystem::create_directories(out);
  image.save(QString::fromUtf8(out) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
}

unsigned PixelColorRef(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return static_cast<unsigned>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}
