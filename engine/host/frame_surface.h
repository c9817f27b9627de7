#pragma once
// An off-screen 32-bit surface of the game host: its pixels and the
// PixelBuffer that hands them to the screen, the blitter and the view.

#include <cstdint>
#include <vector>

#include "engine/core/pixel_buffer.h"

class FrameSurface {
 public:
  // A new, cleared surface; a size of 0 or less in either direction leaves it empty.
  void Create(int width, int height);
  void Release() { Create(0, 0); }
  PixelBuffer& Buffer() { return buffer_; }
  const PixelBuffer& Buffer() const { return buffer_; }
  int Width() const { return buffer_.width; }
  int Height() const { return buffer_.height; }

 private:
  std::vector<uint8_t> pixels_;
  PixelBuffer buffer_;
};

// Copies the overlapping part of `source` to `target`, both at (0, 0).
void CopyFrame(const PixelBuffer& source, PixelBuffer& target);
