/*
 * Gives the Qt tests one shared application, a way to save pictures, a pixel reader and a bounded
 * wait on the event loop.
 */
#include "tests/client/qt/qt_test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>

#include "tests/platform/qt/offscreen_app.h"

QApplication& TestApp() { return qt_test::OffscreenApp(); }

void SaveShot(const QImage& image, const char* name) {
  const char* out = std::getenv("HG_TEST_OUTPUT");
  if (out == nullptr) return;
  std::filesystem::create_directories(out);
  image.save(QString::fromUtf8(out) + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
}

unsigned PixelColorRef(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  // Red goes in the low byte: QColor(200, 60, 60) gives 0x3C3CC8.
  return static_cast<unsigned>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

void RunUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs) {
    // processEvents alone leaves deleteLater objects alive here, so their deletion is sent
    // explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}
