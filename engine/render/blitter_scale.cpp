// Nearest scaling with 10-bit fixed-point steps.

#include <algorithm>
#include <cstring>

#include "engine/render/blitter.h"

namespace {

// Builds the scaled copy by picking, for each target pixel, one whole source pixel of kBytes
// bytes; neighbours are not mixed. The result is packed with no padding between rows and belongs
// to the caller. The region at (sx, sy) is not checked against the source, so it must lie inside
// it.
template <int kBytes>
std::unique_ptr<uint8_t[]> ScaleNearest(const uint8_t* pixels, int stride, int sx, int sy, int sw,
                                        int sh, int newWidth, int newHeight) {
  // Runs before the divisions below, which need a nonzero target size; callers must expect null.
  if (newWidth <= 0 || newHeight <= 0 || sw <= 0 || sh <= 0) return nullptr;
  auto out = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(newWidth) * newHeight *
                                                       kBytes);
  // Source pixels per target pixel times 1024, rounded down. Scaling 5 columns to 3 gives 5120 / 3
  // = 1706, so the targets read columns 0, 1 and 3.
  const int64_t stepX = (int64_t{sw} << 10) / newWidth;
  const int64_t stepY = (int64_t{sh} << 10) / newHeight;
  // Source offsets of each target column, shared by every row.
  auto columns = std::make_unique_for_overwrite<int[]>(newWidth);
  for (int i = 0; i < newWidth; ++i) {
    columns[i] = (sx + static_cast<int>(std::min<int64_t>((i * stepX) >> 10, sw - 1))) * kBytes;
  }
  uint8_t* dst = out.get();
  // Null at first, so row 0 is built from the source and the copy below has a finished row to
  // read. Scaling 2 rows to 4 steps by 512 and reads rows 0, 0, 1, 1.
  const uint8_t* prevSrc = nullptr;
  for (int j = 0; j < newHeight; ++j, dst += static_cast<size_t>(newWidth) * kBytes) {
    int row = static_cast<int>(std::min<int64_t>((j * stepY) >> 10, sh - 1));
    const uint8_t* src = pixels + static_cast<size_t>(sy + row) * stride * kBytes;
    if (src == prevSrc) {  // a repeated source row: copy the row just built
      std::memcpy(dst, dst - static_cast<size_t>(newWidth) * kBytes,
                  static_cast<size_t>(newWidth) * kBytes);
      continue;
    }
    prevSrc = src;
    // With equal widths stepX is exactly 1024 and the columns are consecutive, so one copy gives
    // the same bytes as the loop below.
    if (newWidth == sw) {
      std::memcpy(dst, src + static_cast<size_t>(sx) * kBytes, static_cast<size_t>(sw) * kBytes);
      continue;
    }
    for (int i = 0; i < newWidth; ++i) std::memcpy(dst + i * kBytes, src + columns[i], kBytes);
  }
  return out;
}

}  // namespace

std::unique_ptr<uint8_t[]> ScaleImage32(const uint8_t* pixels, int stride, int sx, int sy, int sw,
                                        int sh, int newWidth, int newHeight) {
  return ScaleNearest<4>(pixels, stride, sx, sy, sw, sh, newWidth, newHeight);
}

// With kImageAlpha set a pixel is two bytes, moved as a unit so that both stay together; otherwise
// it is one. The stride counts pixels in both cases.
std::unique_ptr<uint8_t[]> ScaleImageIndexed(const uint8_t* pixels, int stride, int sx, int sy,
                                             int sw, int sh, int newWidth, int newHeight,
                                             uint32_t imageFlags) {
  if (imageFlags & kImageAlpha) {
    return ScaleNearest<2>(pixels, stride, sx, sy, sw, sh, newWidth, newHeight);
  }
  return ScaleNearest<1>(pixels, stride, sx, sy, sw, sh, newWidth, newHeight);
}
