/*
 * Grabs a widget as 32-bit pixels and copies them into a ScreenBits, or returns nullopt if the
 * grab gives no image.
 */
#include "shell/qt/window_screenshot.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstring>

std::optional<ScreenBits> WindowScreenBits(QWidget& window) {
  // RGB32 lies in memory as B, G, R, x: the screen's own 32-bit form.
  const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  ScreenBits screen;
  screen.bitsPerPixel = 32;
  screen.width = image.width();
  screen.height = image.height();
  screen.stride = static_cast<size_t>(image.width()) * 4;
  screen.bits.resize(screen.stride * static_cast<size_t>(image.height()));
  // Rows are flipped on the way: at height 600, image row 0 lands in buffer row 599.
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(screen.bits.data() + static_cast<size_t>(image.height() - 1 - y) * screen.stride,
                image.constScanLine(y), screen.stride);
  }
  return screen;
}
