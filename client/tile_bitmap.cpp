#include "client/tile_bitmap.h"

#include <algorithm>

namespace {

// The offset into a tile of a device coordinate; device coordinates left or
// above of the origin stay aligned too.
int TileOffset(int coordinate, int size) { return ((coordinate % size) + size) % size; }

}  // namespace

void TileBitmap(TilePainter& painter, const platform::Rect& rect, int bitmapWidth,
                int bitmapHeight, uint32_t color) {
  if (bitmapWidth <= 0 || bitmapHeight <= 0) {
    painter.FillSolid(rect, color);
    return;
  }
  int sourceY = TileOffset(rect.top, bitmapHeight);
  for (int y = rect.top; y < rect.bottom; sourceY = 0) {
    const int bottom = std::min(rect.bottom, y + bitmapHeight - sourceY);
    int sourceX = TileOffset(rect.left, bitmapWidth);
    for (int x = rect.left; x < rect.right; sourceX = 0) {
      const int right = std::min(rect.right, x + bitmapWidth - sourceX);
      painter.CopyTile({x, y, right, bottom}, sourceX, sourceY);
      x = right;
    }
    y = bottom;
  }
}
