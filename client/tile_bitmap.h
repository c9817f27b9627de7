#pragma once
// Covering a rectangle with copies of a bitmap aligned to the device's origin,
// as the operate bar paints its background. The drawing itself is the
// caller's: the painter below stands for the device and its bitmap.

#include <cstdint>

#include "platform/rect.h"

class TilePainter {
 public:
  virtual ~TilePainter() = default;
  virtual void FillSolid(const platform::Rect& rect, uint32_t color) = 0;
  // Copies the bitmap's part at (sourceX, sourceY) of the target's size.
  virtual void CopyTile(const platform::Rect& target, int sourceX, int sourceY) = 0;
};

// A bitmap without width or height fills the rectangle with `color`.
void TileBitmap(TilePainter& painter, const platform::Rect& rect, int bitmapWidth,
                int bitmapHeight, uint32_t color);
