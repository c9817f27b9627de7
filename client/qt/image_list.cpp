/*
 * Keys one colour out to transparency and keeps images at one common size, so that an index is
 * enough to draw one.
 */
#include "client/qt/image_list.h"

#include <Qt>

#include "client/qt/qt_colors.h"

QImage MaskedImage(const QImage& image, ColorRef maskColor) {
  QImage masked = image.convertToFormat(QImage::Format_ARGB32);
  // Alpha is dropped on both sides, so a pixel matches by colour alone.
  const QRgb mask = ToQColor(maskColor).rgb() & RGB_MASK;
  for (int y = 0; y < masked.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x)
      if ((line[x] & RGB_MASK) == mask) line[x] = 0;
  }
  return masked;
}

int ImageList::Add(const QImage& image) {
  if (image.isNull()) return -1;
  images_.push_back(image.size() == size_
                        ? image
                        : image.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return Count() - 1;
}

// The pointer leads into the vector, so a later Add may invalidate it.
const QImage* ImageList::At(int index) const {
  return index >= 0 && index < Count() ? &images_[index] : nullptr;
}
