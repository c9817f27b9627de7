/*
 * Keeps a pixel vector and the PixelBuffer describing it in step, and copies frames between such
 * buffers without scaling.
 */
#include "engine/host/frame_surface.h"

#include <algorithm>
#include <cstring>

void FrameSurface::Create(int width, int height) {
  // One bad side empties both, so 640 by 0 becomes 0 by 0 and no negative size reaches the
  // unsigned multiplication.
  if (width <= 0 || height <= 0) width = height = 0;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  buffer_ = PixelBuffer{};
  buffer_.pixels = pixels_.empty() ? nullptr : pixels_.data();
  buffer_.width = width;
  buffer_.height = height;
}

void CopyFrame(const PixelBuffer& source, PixelBuffer& target) {
  if (source.pixels == nullptr || target.pixels == nullptr) return;
  const int width = std::min(source.width, target.width);
  const int height = std::min(source.height, target.height);
  if (width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    // Each side steps by its own row width, since the buffers may differ in size.
    std::memcpy(target.pixels + static_cast<size_t>(y) * target.width * 4,
                source.pixels + static_cast<size_t>(y) * source.width * 4, static_cast<size_t>(width) * 4);
  }
}
