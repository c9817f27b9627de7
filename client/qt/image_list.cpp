#include "client/qt/image_list.h"

#include <Qt>

int ImageList::Add(const QImage& image) {
  if (image.isNull()) return -1;
  images_.push_back(image.size() == size_
                        ? image
                        : image.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return Count() - 1;
}

const QImage* ImageList::At(int index) const {
  return index >= 0 && index < Count() ? &images_[index] : nullptr;
}
