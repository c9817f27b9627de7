#pragma once
// The application's portraits in 32 x 32 and 16 x 16 pixels. The small list
// always holds the small form of each large image at the same index, so the
// two never drift apart.

#include "client/portrait_image_lists.h"
#include "client/qt/image_list.h"

class PortraitLists : public PortraitImageLists {
 public:
  PortraitLists();

  int AddLargeBitmap(const std::string& path, uint32_t maskColor) override;
  int AddLargeDefaultIcon() override;
  void AddSmallFromLarge(int index) override;

  const ImageList& Large() const { return large_; }
  const ImageList& Small() const { return small_; }

 private:
  ImageList large_;
  ImageList small_;
};
