#pragma once
// A list of same-sized images addressed by index, as the list and the menus
// draw them (the portraits, a menu item's icon).

#include <QImage>
#include <QSize>

#include <vector>

#include "client/text_helpers.h"

// A copy in which every pixel of the mask colour is transparent.
QImage MaskedImage(const QImage& image, ColorRef maskColor);

class ImageList {
 public:
  explicit ImageList(QSize size) : size_(size) {}
  QSize Size() const { return size_; }
  int Count() const { return static_cast<int>(images_.size()); }
  // Scaled to the list's size; the new index, or -1 for a null image.
  int Add(const QImage& image);
  // Null for an index outside the list.
  const QImage* At(int index) const;

 private:
  QSize size_;
  std::vector<QImage> images_;
};
