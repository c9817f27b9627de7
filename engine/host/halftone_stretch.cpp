/*
 * Resizes a four-channel picture by averaging blocks of source pixels. Spans works out once per
 * axis which source columns or rows a target index covers, and the main loop averages the
 * rectangle where the two spans cross.
 */
#include "engine/host/halftone_stretch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The source span [first, last) that target index i of n touches in a source of m.
struct Span {
  int first;
  int last;
};

// Rounds the start down and the end up, so neighbours may share a pixel. For n = 2 and m = 3 the
// spans are [0, 2) and [1, 3). The products are 64-bit to avoid overflow.
std::vector<Span> Spans(int n, int m) {
  std::vector<Span> spans(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    int64_t first = int64_t{i} * m / n;
    int64_t last = (int64_t{i + 1} * m + n - 1) / n;
    if (last <= first) last = first + 1;
    spans[static_cast<size_t>(i)] = {static_cast<int>(first), static_cast<int>(last)};
  }
  return spans;
}

}  // namespace

void HalftoneStretch(const PixelBuffer& source, PixelBuffer& target) {
  if (source.pixels == nullptr || target.pixels == nullptr || source.width <= 0 || source.height <= 0 ||
      target.width <= 0 || target.height <= 0) {
    return;
  }
  const std::vector<Span> columns = Spans(target.width, source.width);
  const std::vector<Span> rows = Spans(target.height, source.height);
  for (int y = 0; y < target.height; ++y) {
    const Span row = rows[static_cast<size_t>(y)];
    uint8_t* out = target.pixels + static_cast<size_t>(y) * target.width * 4;
    for (int x = 0; x < target.width; ++x, out += 4) {
      const Span column = columns[static_cast<size_t>(x)];
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = row.first; sy < row.last; ++sy) {
        const uint8_t* in = source.pixels + (static_cast<size_t>(sy) * source.width + column.first) * 4;
        for (int sx = column.first; sx < column.last; ++sx, in += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += in[c];
        }
      }
      const uint32_t count = static_cast<uint32_t>((row.last - row.first) * (column.last - column.first));
      // Adding half the count rounds to nearest: a sum of 3 over 2 pixels gives (3 + 1) / 2 = 2.
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
}
