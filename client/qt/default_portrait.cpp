/*
 * Decodes the numbered resource and treats bytes that do not decode like a missing file, painting
 * a small figure in both cases.
 */
#include "client/qt/default_portrait.h"

#include <QPainter>

#include "engine/base/program_path.h"

namespace {

QImage DrawnPortrait() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(QColor(214, 222, 230));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(96, 112, 132));
  p.drawEllipse(QRectF(10, 5, 12, 13));
  // The shoulders reach down to y 35 in an image 32 high, so the lowest 3 pixels are cut off.
  p.drawRoundedRect(QRectF(5, 19, 22, 16), 8, 8);
  return image;
}

}  // namespace

QImage DefaultPortrait(int resource, const char* extension) {
  if (std::optional<std::string> bytes = ReadProgramResource(resource, extension)) {
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()));
    if (!image.isNull()) return image;
  }
  return DrawnPortrait();
}
