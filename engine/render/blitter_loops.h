#pragma once
// Inside the blitter: the three pixel loops (unrotated, rotated nearest,
// rotated bilinear), each a template over a source and a painter so that the
// inner loops carry no per-pixel choice of format or mode.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/render/blitter.h"
#include "engine/render/blitter_geometry.h"
#include "engine/render/blitter_pixel.h"
#include "engine/render/blitter_row.h"
#include "platform/rect.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace blit {

// Rotated spans are gathered into a buffer of this many pixels at a time.
inline constexpr int kSpanChunk = 256;

// Places the region with its top-left at (left, top); `clip` lies inside the target.
template <class Source, class Painter>
void DrawUnrotated(const PixelBuffer& target, const platform::Rect& clip, int left, int top,
                   const Source& src, const Painter& paint) {
  int x0 = std::max(left, clip.left);
  int x1 = std::min(left + src.r.width, clip.right);
  int y0 = std::max(top, clip.top);
  int y1 = std::min(top + src.r.height, clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* row = src.Row(y - top);
    uint8_t* dst = PixelAddress(target, x0, y);
    if constexpr (std::is_same_v<Source, Source32> && std::is_same_v<Painter, PaintOver>) {
      BlendRowOver(dst, row + (x0 - left) * 4, x1 - x0, paint.k, src.r.minAlpha);
    } else {
      for (int x = x0 - left; x < x1 - left; ++x, dst += 4) {
        if (src.Kept(row, x)) paint(dst, src.Texel(row, x));
      }
    }
  }
}

// Division rounding down. Runs of sprites of any usual size fit 32 bits,
// whose division is several times quicker than a 64-bit one.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q;
  if (a == static_cast<int32_t>(a) && b == static_cast<int32_t>(b) && a != INT32_MIN) {
    q = static_cast<int32_t>(a) / static_cast<int32_t>(b);
  } else {
    q = a / b;
  }
  return (q * b != a && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Narrows [first, last) to the i for which lo <= a + i x d < hi.
inline void NarrowSpan(int64_t a, int64_t d, int64_t lo, int64_t hi, int64_t& first,
                       int64_t& last) {
  if (d == 0) {
    if (a < lo || a >= hi) last = first;
  } else if (d > 0) {
    first = std::max(first, -FloorDiv(a - lo, d));  // ceil((lo - a) / d)
    last = std::min(last, -FloorDiv(a - hi, d));    // ceil((hi - a) / d)
  } else {
    last = std::min(last, FloorDiv(lo - a, d) + 1);
    first = std::max(first, FloorDiv(hi - a, d) + 1);
  }
}

// The 2R x 2R square that a rotated region covers, its top-left at (left, top),
// cut to the clip rectangle: rows j0..j1 and columns i0..i1 of the square.
struct RotatedSquare {
  int radius = 0;
  int64_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
};

inline RotatedSquare SquareFor(const platform::Rect& clip, int left, int top, int w, int h) {
  RotatedSquare q;
  q.radius = static_cast<int>(RotatedRadius(w, h));
  int64_t side = 2 * int64_t{q.radius};
  q.i0 = std::max<int64_t>(0, int64_t{clip.left} - left);
  q.i1 = std::min<int64_t>(side, int64_t{clip.right} - left);
  q.j0 = std::max<int64_t>(0, int64_t{clip.top} - top);
  q.j1 = std::min<int64_t>(side, int64_t{clip.bottom} - top);
  return q;
}

// Inverse mapping with 10-bit cos and sin: for each target pixel of the
// square, the source pixel that lands on it.
template <class Source, class Painter>
void DrawRotatedNearest(const PixelBuffer& target, const platform::Rect& clip, int left, int top,
                        const Source& src, double angle, const Painter& paint) {
  const int w = src.r.width;
  const int h = src.r.height;
  RotatedSquare q = SquareFor(clip, left, top, w, h);
  if (q.radius <= 0) return;
  const double theta = AngleRadians(angle);
  const int64_t cf = static_cast<int64_t>(std::cos(theta) * 1024);
  const int64_t sf = static_cast<int64_t>(std::sin(theta) * 1024);
  const int64_t hw = (w + 1) / 2;
  const int64_t hh = (h + 1) / 2;
  const int64_t r = q.radius;
  for (int64_t j = q.j0; j < q.j1; ++j) {
    const int64_t dy = j - r;
    const int64_t u0 = -r * cf - dy * sf;  // u and v at i = 0
    const int64_t v0 = -r * sf + dy * cf;
    int64_t first = q.i0;
    int64_t last = q.i1;
    // column (u >> 10) + hw in [0, w); row hh - ((-v) >> 10) in [0, h)
    NarrowSpan(u0, cf, -hw * 1024, (w - hw) * 1024, first, last);
    NarrowSpan(v0, sf, -(hh + 1) * 1024 + 1, (h - hh - 1) * 1024 + 1, first, last);
    if (first >= last) continue;
    int64_t u = u0 + first * cf;
    int64_t v = v0 + first * sf;
    uint8_t* dst = PixelAddress(target, static_cast<int>(left + first), static_cast<int>(top + j));
    if constexpr (std::is_same_v<Source, Source32> && std::is_same_v<Painter, PaintOver>) {
      // Gather the span, then blend it with the row blender.
      uint32_t texels[kSpanChunk];
      for (int64_t i = first; i < last;) {
        const int n = static_cast<int>(std::min<int64_t>(kSpanChunk, last - i));
        GatherRotated32(texels, n, src.r.pixels, src.r.stride, h, u, v, cf, sf, hw, hh);
        u += n * cf;
        v += n * sf;
        BlendRowOver(dst, reinterpret_cast<const uint8_t*>(texels), n, paint.k, src.r.minAlpha);
        dst += 4 * n;
        i += n;
      }
    } else {
      for (int64_t i = first; i < last; ++i, u += cf, v += sf, dst += 4) {
        const int col = static_cast<int>((u >> 10) + hw);
        const int row = static_cast<int>(hh - ((-v) >> 10));
        const uint8_t* srow = src.Row(row);
        if (src.Kept(srow, col)) paint(dst, src.Texel(srow, col));
      }
    }
  }
}

// Four texels weighted by w00, w10, w01, w11 (summing to 256), all four
// channels: sum (channel x weight) >> 8. No sum exceeds 255 x 256, so 16-bit
// lanes hold them exactly.
#ifdef __SSE2__
inline __m128i PairWeights(uint32_t a, uint32_t b) {
  __m128i v = _mm_cvtsi32_si128(static_cast<int>(a | b << 16));
  v = _mm_unpacklo_epi16(v, v);
  return _mm_unpacklo_epi32(v, v);  // a in the low four lanes, b in the high four
}

inline __m128i PairTexels(uint32_t a, uint32_t b) {
  __m128i v = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                                 _mm_cvtsi32_si128(static_cast<int>(b)));
  return _mm_unpacklo_epi8(v, _mm_setzero_si128());
}

// top holds t00 and t10 widened to 16-bit lanes, bottom t01 and t11.
inline uint32_t MixBilinearPairs(__m128i top, __m128i bottom, uint32_t w00, uint32_t w10,
                                 uint32_t w01, uint32_t w11) {
  __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, PairWeights(w00, w10)),
                              _mm_mullo_epi16(bottom, PairWeights(w01, w11)));
  sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

inline uint32_t MixBilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t w00,
                            uint32_t w10, uint32_t w01, uint32_t w11) {
  return MixBilinearPairs(PairTexels(t00, t10), PairTexels(t01, t11), w00, w10, w01, w11);
}
#else
inline uint32_t MixBilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t w00,
                            uint32_t w10, uint32_t w01, uint32_t w11) {
  uint32_t rb = (t00 & 0xFF00FF) * w00 + (t10 & 0xFF00FF) * w10 + (t01 & 0xFF00FF) * w01 +
                (t11 & 0xFF00FF) * w11;
  uint32_t ag = ((t00 >> 8) & 0xFF00FF) * w00 + ((t10 >> 8) & 0xFF00FF) * w10 +
                ((t01 >> 8) & 0xFF00FF) * w01 + ((t11 >> 8) & 0xFF00FF) * w11;
  return ((rb >> 8) & 0xFF00FF) | (ag & 0xFF00FF00);
}
#endif

// The bilinear mix at an inner pixel (col, row) with fractions fx', fy'.
template <class Source>
inline uint32_t InnerBilinear(const Source& src, int col, int row, uint32_t ffx, uint32_t ffy) {
  const uint32_t w11 = (ffy * ffx) >> 8;
  const uint32_t w10 = ffx - w11;
  const uint32_t w01 = ffy - w11;
  const uint32_t w00 = 256 - w01 - w10 - w11;
  const uint8_t* srow = src.Row(row);
  const uint8_t* nrow = src.Row(row + 1);
#ifdef __SSE2__
  if constexpr (std::is_same_v<Source, Source32>) {  // neighbours side by side: one load each
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(srow + col * 4));
    __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(nrow + col * 4));
    return MixBilinearPairs(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero), w00,
                            w10, w01, w11);
  }
#endif
  return MixBilinear(src.Texel(srow, col), src.Texel(srow, col + 1), src.Texel(nrow, col),
                     src.Texel(nrow, col + 1), w00, w10, w01, w11);
}

// Inverse mapping with 16-bit cos and sin and a bilinear mix of the four
// neighbours; border pixels are taken as they are. No colour key, no back colour;
// written with PaintOver{k}.
template <class Source>
void DrawRotatedBilinear(const PixelBuffer& target, const platform::Rect& clip, int left, int top,
                         const Source& src, double angle, int k) {
  const int w = src.r.width;
  const int h = src.r.height;
  RotatedSquare q = SquareFor(clip, left, top, w, h);
  if (q.radius <= 0) return;
  const double theta = AngleRadians(angle);
  const int64_t cf = static_cast<int64_t>(std::cos(theta) * 65536);
  const int64_t sf = static_cast<int64_t>(std::sin(theta) * 65536);
  const int64_t r = q.radius;
  // One row of filtered pixels, blended when complete.
  auto texels = std::make_unique_for_overwrite<uint32_t[]>(std::max<int64_t>(q.i1 - q.i0, 1));
  for (int64_t j = q.j0; j < q.j1; ++j) {
    const int64_t dy = j - r;
    const int64_t fx0 = -r * cf - dy * sf + (w + 1) * int64_t{32768};
    const int64_t fy0 = -r * sf + dy * cf + (h + 1) * int64_t{32768};
    int64_t first = q.i0;
    int64_t last = q.i1;
    NarrowSpan(fx0, cf, 0, int64_t{w} << 16, first, last);
    NarrowSpan(fy0, sf, 0, int64_t{h} << 16, first, last);
    if (first >= last) continue;
    // Inner pixels (not on the region's border) lie in one run inside the span.
    int64_t innerFirst = first;
    int64_t innerLast = last;
    NarrowSpan(fx0, cf, int64_t{1} << 16, int64_t{w - 1} << 16, innerFirst, innerLast);
    NarrowSpan(fy0, sf, int64_t{1} << 16, int64_t{h - 1} << 16, innerFirst, innerLast);
    if (innerFirst >= innerLast) innerFirst = innerLast = last;
    uint32_t* out = texels.get();
    int64_t fx = fx0 + first * cf;
    int64_t fy = fy0 + first * sf;
    auto border = [&](int64_t count) {
      for (int64_t i = 0; i < count; ++i, fx += cf, fy += sf) {
        *out++ = src.Texel(src.Row(static_cast<int>(fy >> 16)), static_cast<int>(fx >> 16));
      }
    };
    border(innerFirst - first);
    int64_t i = innerFirst;
    if constexpr (std::is_same_v<Source, Source32>) {
      int done = BilinearRun32(out, static_cast<int>(innerLast - innerFirst), src.r.pixels,
                               src.r.stride, h, fx, fy, cf, sf);
      out += done;
      i += done;
      fx += done * cf;
      fy += done * sf;
    }
    for (; i < innerLast; ++i, fx += cf, fy += sf) {
      *out++ = InnerBilinear(src, static_cast<int>(fx >> 16), static_cast<int>(fy >> 16),
                             static_cast<uint32_t>((fx >> 8) & 0xFF),
                             static_cast<uint32_t>((fy >> 8) & 0xFF));
    }
    border(last - innerLast);
    // Every pixel counts (minimum alpha 0): the filter carries the key.
    BlendRowOver(PixelAddress(target, static_cast<int>(left + first), static_cast<int>(top + j)),
                 reinterpret_cast<const uint8_t*>(texels.get()), static_cast<int>(last - first),
                 k, 0);
  }
}

}  // namespace blit
