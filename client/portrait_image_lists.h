#pragma once
// The two image lists of portraits (32 x 32 and 16 x 16 pixels) as the
// application fills them; the window side holds the pictures. An image has
// the same index in both lists.

#include <cstdint>
#include <string>

class PortraitImageLists {
 public:
  static constexpr uint32_t kMaskColor = 0x808000;

  virtual ~PortraitImageLists() = default;
  // Adds the bitmap file (a program path) to the large list with the mask
  // colour as transparent; its index, or -1 when it cannot be loaded or added.
  virtual int AddLargeBitmap(const std::string& path, uint32_t maskColor) = 0;
  // Adds the program's default portrait icon to the large list; its index.
  virtual int AddLargeDefaultIcon() = 0;
  // Adds the large list's image `index`, made small, to the small list.
  virtual void AddSmallFromLarge(int index) = 0;
};
