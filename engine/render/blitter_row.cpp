/*
 * Blends runs of 32-bit pixels over a target row and fetches the source pixels of rotated sprites,
 * nearest or bilinear. Each job has a plain 64-bit or per-pixel form and faster vector forms,
 * picked by the build and, for AVX2, once at start-up. A vector routine handles only whole groups
 * and returns how many pixels it did; the narrower code, or the caller for bilinear runs, goes on
 * from there. One row can therefore pass through several forms, so all of them must give identical
 * bits or seams would show.
 */
#include "engine/render/blitter_row.h"

#include <cstdlib>
#include <string_view>

#include "engine/render/blitter_pixel.h"

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace blit {

namespace {

// The reference for the vector rows: PaintOver on each pixel that reaches minAlpha. It also
// finishes the last few pixels that do not fill a vector.
void BlendRowOverScalar(uint8_t* dst, const uint8_t* src, int n, int k, int minAlpha) {
  const PaintOver paint{k};
  for (int i = 0; i < n; ++i, dst += 4, src += 4) {
    uint32_t s = Load(src);
    if (AlphaOf(s) >= minAlpha) paint(dst, s);
  }
}

}  // namespace

#ifdef __SSE2__

namespace {

inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// (s x a + d x (255 - a)) >> 8 on two pixels widened to 16-bit lanes;
// a holds each pixel's coverage in all four of its lanes.
inline __m128i Mix16(__m128i s, __m128i d, __m128i a) {
  // The weights a and 255 - a sum to 255, so a lane never exceeds 255 x 255 = 65025 and fits 16
  // unsigned bits; the shift must stay logical. With s = 200, d = 100, a = 64: (12800 + 19100) >>
  // 8 = 124.
  const __m128i c255 = _mm_set1_epi16(255);
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a))), 8);
}

// Each pixel's alpha times k >> 8 (the alpha itself at full opacity), spread
// over the pixel's four lanes.
template <bool kFull>
inline __m128i Coverage16(__m128i s, __m128i k) {
  // Alpha is the last of a pixel's four lanes, and the selector 0xFF copies lane 3 over all four.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  return kFull ? a : _mm_srli_epi16(_mm_mullo_epi16(a, k), 8);
}

template <bool kFull>
void BlendRowOverSse2(uint8_t* dst, const uint8_t* src, int n, int k, int minAlpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i kk = _mm_set1_epi16(static_cast<int16_t>(k));
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i colourOnes = _mm_set1_epi32(0x00010101);
  // There is only a greater-than compare, so alpha >= minAlpha is tested as alpha > minAlpha - 1.
  // A minimum of 0 becomes -1 and keeps every pixel.
  const __m128i belowMin = _mm_set1_epi32(minAlpha - 1);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    __m128i kept = _mm_cmpgt_epi32(_mm_srli_epi32(s, 24), belowMin);
    if (_mm_movemask_epi8(kept) == 0) continue;
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
    __m128i dAlpha = _mm_and_si128(d, alphaMask);
    __m128i empty = _mm_cmpeq_epi32(dAlpha, zero);
    __m128i sAlpha = _mm_and_si128(s, alphaMask);
    // The kept mask need not be applied in this shortcut: four alphas of 255 pass or fail the
    // minimum together, and the failing case has already moved on.
    if (kFull && _mm_movemask_epi8(_mm_cmpeq_epi32(sAlpha, alphaMask)) == 0xFFFF) {
      // Four opaque pixels: c x 255 >> 8 is c - 1 (0 stays 0) and the alpha is 255.
      __m128i out = Select(empty, s, _mm_subs_epu8(s, colourOnes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), out);
      continue;
    }
    __m128i sLo = _mm_unpacklo_epi8(s, zero);
    __m128i sHi = _mm_unpackhi_epi8(s, zero);
    __m128i aLo = Coverage16<kFull>(sLo, kk);
    __m128i aHi = Coverage16<kFull>(sHi, kk);
    __m128i mixed = _mm_packus_epi16(Mix16(sLo, _mm_unpacklo_epi8(d, zero), aLo),
                                     Mix16(sHi, _mm_unpackhi_epi8(d, zero), aHi));
    // The mix also ran over the alpha lanes, where its result is meaningless. The real alpha is
    // built separately and replaces it in both outcomes below.
    __m128i cover = kFull ? sAlpha : _mm_and_si128(_mm_packus_epi16(aLo, aHi), alphaMask);
    __m128i blended = _mm_or_si128(_mm_andnot_si128(alphaMask, mixed), _mm_max_epu8(cover, dAlpha));
    __m128i copied = _mm_or_si128(_mm_andnot_si128(alphaMask, s), cover);
    __m128i out = Select(empty, copied, blended);
    // All four pixels are written, so those below the minimum alpha must get their old target
    // value back.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), Select(kept, out, d));
  }
  BlendRowOverScalar(dst + 4 * i, src + 4 * i, n - i, k, minAlpha);
}

#if defined(__x86_64__) || defined(__i386__)
#define HG_BLIT_AVX2 1

// The same steps eight pixels at a time, for machines that have AVX2 (chosen
// at run time). Unpacking and packing work within each 128-bit half, so the
// pixels come back in their order.

__attribute__((target("avx2"))) inline __m256i Select8(__m256i mask, __m256i a, __m256i b) {
  // The intrinsic takes its second operand where the mask is set, hence b before a, the reverse of
  // this function's own order.
  return _mm256_blendv_epi8(b, a, mask);
}

__attribute__((target("avx2"))) inline __m256i Mix8(__m256i s, __m256i d, __m256i a) {
  const __m256i c255 = _mm256_set1_epi16(255);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(c255, a))),
      8);
}

template <bool kFull>
__attribute__((target("avx2"))) inline __m256i Coverage8(__m256i s, __m256i k) {
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  return kFull ? a : _mm256_srli_epi16(_mm256_mullo_epi16(a, k), 8);
}

// Blends the leading multiple of eight pixels; returns how many.
template <bool kFull>
__attribute__((target("avx2"))) int BlendRowOverAvx2(uint8_t* dst, const uint8_t* src, int n,
                                                     int k, int minAlpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i kk = _mm256_set1_epi16(static_cast<int16_t>(k));
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i colourOnes = _mm256_set1_epi32(0x00010101);
  const __m256i belowMin = _mm256_set1_epi32(minAlpha - 1);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
    __m256i kept = _mm256_cmpgt_epi32(_mm256_srli_epi32(s, 24), belowMin);
    if (_mm256_movemask_epi8(kept) == 0) continue;
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + 4 * i));
    __m256i dAlpha = _mm256_and_si256(d, alphaMask);
    __m256i empty = _mm256_cmpeq_epi32(dAlpha, zero);
    __m256i sAlpha = _mm256_and_si256(s, alphaMask);
    // All 32 mask bits set read as the int -1, the counterpart of 0xFFFF in the four-pixel
    // version.
    if (kFull && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sAlpha, alphaMask)) == -1) {
      __m256i out = Select8(empty, s, _mm256_subs_epu8(s, colourOnes));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i), out);
      continue;
    }
    __m256i sLo = _mm256_unpacklo_epi8(s, zero);
    __m256i sHi = _mm256_unpackhi_epi8(s, zero);
    __m256i aLo = Coverage8<kFull>(sLo, kk);
    __m256i aHi = Coverage8<kFull>(sHi, kk);
    __m256i mixed = _mm256_packus_epi16(Mix8(sLo, _mm256_unpacklo_epi8(d, zero), aLo),
                                        Mix8(sHi, _mm256_unpackhi_epi8(d, zero), aHi));
    __m256i cover =
        kFull ? sAlpha : _mm256_and_si256(_mm256_packus_epi16(aLo, aHi), alphaMask);
    __m256i blended =
        _mm256_or_si256(_mm256_andnot_si256(alphaMask, mixed), _mm256_max_epu8(cover, dAlpha));
    __m256i copied = _mm256_or_si256(_mm256_andnot_si256(alphaMask, s), cover);
    __m256i out = Select8(empty, copied, blended);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i), Select8(kept, out, d));
  }
  return i;
}

// Eight pixels per step, while the run's fixed-point sums and the pixel
// offsets fit 32 bits; returns how many pixels it read.
__attribute__((target("avx2"))) int GatherRotated32Avx2(uint32_t* out, int n,
                                                        const uint8_t* pixels, int stride,
                                                        int32_t u, int32_t v, int32_t cf,
                                                        int32_t sf, int32_t hw, int32_t hh) {
  // Lane n starts n steps along the run, so the eight lanes hold consecutive pixels and each turn
  // moves them all by eight steps.
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i uu =
      _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(cf)));
  __m256i vv =
      _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(sf)));
  const __m256i stepU = _mm256_set1_epi32(8 * cf);
  const __m256i stepV = _mm256_set1_epi32(8 * sf);
  const __m256i halfW = _mm256_set1_epi32(hw);
  const __m256i halfH = _mm256_set1_epi32(hh);
  const __m256i rowPixels = _mm256_set1_epi32(stride);
  const __m256i zero = _mm256_setzero_si256();
  int m = 0;
  for (; m + 8 <= n; m += 8) {
    __m256i col = _mm256_add_epi32(_mm256_srai_epi32(uu, 10), halfW);
    // Negating before the shift rounds v / 1024 up instead of down: v = 1500 gives -1500 >> 10 =
    // -2 and row hh + 2, where v >> 10 would give hh + 1. The scalar loop and the span limits in
    // DrawRotatedNearest count on the same rounding.
    __m256i row = _mm256_sub_epi32(halfH, _mm256_srai_epi32(_mm256_sub_epi32(zero, vv), 10));
    __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(row, rowPixels), col);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + m),
                        _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), at, 4));
    uu = _mm256_add_epi32(uu, stepU);
    vv = _mm256_add_epi32(vv, stepV);
  }
  return m;
}

// Four pixels per step: each pixel's two neighbour pairs come in one 64-bit
// load per row. Weights spread so that the unpacked pairs (pixels 0 and 2
// in the low unpack, 1 and 3 in the high one) meet their own.
__attribute__((target("avx2"))) inline void SpreadWeights(__m128i pairs, __m256i* forLow,
                                                           __m256i* forHigh) {
  // Each 32-bit input holds the left weight in its low half and the right weight in its high half.
  // Doubling it twice gives four lanes of the left weight, then four of the right, one for each
  // channel.
  __m256i x = _mm256_cvtepu32_epi64(pairs);  // pixels 0, 1 | 2, 3
  __m256i lo = _mm256_unpacklo_epi16(x, x);
  __m256i hi = _mm256_unpackhi_epi16(x, x);
  *forLow = _mm256_unpacklo_epi32(lo, lo);
  *forHigh = _mm256_unpacklo_epi32(hi, hi);
}

// Two 64-bit loads side by side.
__attribute__((target("avx2"))) inline __m128i Pairs(const uint8_t* a, const uint8_t* b) {
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
}

__attribute__((target("avx2"))) int BilinearRun32Avx2(uint32_t* out, int n, const uint8_t* pixels,
                                                      int stride, int32_t fx, int32_t fy,
                                                      int32_t cf, int32_t sf) {
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
  __m128i xs = _mm_add_epi32(_mm_set1_epi32(fx), _mm_mullo_epi32(lanes, _mm_set1_epi32(cf)));
  __m128i ys = _mm_add_epi32(_mm_set1_epi32(fy), _mm_mullo_epi32(lanes, _mm_set1_epi32(sf)));
  const __m128i stepX = _mm_set1_epi32(4 * cf);
  const __m128i stepY = _mm_set1_epi32(4 * sf);
  const __m128i byteMask = _mm_set1_epi32(0xFF);
  const __m128i c256 = _mm_set1_epi32(256);
  const __m256i zero = _mm256_setzero_si256();
  int m = 0;
  for (; m + 4 <= n; m += 4) {
    // Plain loads: gathers are slow on many machines.
    const uint8_t* p[4];
    for (int q = 0; q < 4; ++q) {
      int32_t x = fx + (m + q) * cf;
      int32_t y = fy + (m + q) * sf;
      // Points at the upper left of the four texels. The 8-byte loads also read its right
      // neighbour, and the same again one row down, so the run may hold inner pixels only.
      p[q] = pixels + (static_cast<size_t>(y >> 16) * stride + static_cast<size_t>(x >> 16)) * 4;
    }
    const size_t below = static_cast<size_t>(stride) * 4;
    __m256i top = _mm256_set_m128i(Pairs(p[2], p[3]), Pairs(p[0], p[1]));
    __m256i bottom =
        _mm256_set_m128i(Pairs(p[2] + below, p[3] + below), Pairs(p[0] + below, p[1] + below));
    __m128i ffx = _mm_and_si128(_mm_srai_epi32(xs, 8), byteMask);
    __m128i ffy = _mm_and_si128(_mm_srai_epi32(ys, 8), byteMask);
    // The weights come from the top 8 bits of the fractions. For 128 and 64: w11 = 8192 >> 8 = 32,
    // w10 = 96, w01 = 32, w00 = 96. Taking w00 as the remainder keeps the sum at exactly 256 in
    // spite of the truncation.
    __m128i w11 = _mm_srli_epi32(_mm_mullo_epi32(ffx, ffy), 8);
    __m128i w10 = _mm_sub_epi32(ffx, w11);
    __m128i w01 = _mm_sub_epi32(ffy, w11);
    __m128i w00 = _mm_sub_epi32(_mm_sub_epi32(_mm_sub_epi32(c256, w01), w10), w11);
    __m256i topLowW, topHighW, bottomLowW, bottomHighW;
    SpreadWeights(_mm_or_si128(w00, _mm_slli_epi32(w10, 16)), &topLowW, &topHighW);
    SpreadWeights(_mm_or_si128(w01, _mm_slli_epi32(w11, 16)), &bottomLowW, &bottomHighW);
    __m256i low =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(top, zero), topLowW),
                         _mm256_mullo_epi16(_mm256_unpacklo_epi8(bottom, zero), bottomLowW));
    __m256i high =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(top, zero), topHighW),
                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(bottom, zero), bottomHighW));
    // Each pair's left and right halves summed: pixels 0, 2 in `low`, 1, 3 in `high`.
    low = _mm256_srli_epi16(_mm256_add_epi16(low, _mm256_srli_si256(low, 8)), 8);
    high = _mm256_srli_epi16(_mm256_add_epi16(high, _mm256_srli_si256(high, 8)), 8);
    // Packing works within each 128-bit half, which leaves pixels 0, 1 in the first quarter and 2,
    // 3 in the third; the permutation 0x08 brings those two quarters together.
    __m256i packed = _mm256_packus_epi16(_mm256_unpacklo_epi64(low, high), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m),
                     _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08)));
    xs = _mm_add_epi32(xs, stepX);
    ys = _mm_add_epi32(ys, stepY);
  }
  return m;
}

// Read during static initialisation, possibly before the CPU model is: initialise it first.
// HG_BLIT_SSE2_ONLY=1 keeps the AVX2 rows off, so that tests on an AVX2 machine judge the SSE2 rows too.
const bool kUseAvx2 = [] {
  const char* sse2Only = std::getenv("HG_BLIT_SSE2_ONLY");
  if (sse2Only != nullptr && std::string_view(sse2Only) == "1") return false;
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

#endif

}  // namespace

void BlendRowOver(uint8_t* dst, const uint8_t* src, int n, int k, int minAlpha) {
  // Opacity is settled once per row and becomes a template argument, so the inner loops do not
  // test it.
  const bool full = k == 256;
  int done = 0;
#ifdef HG_BLIT_AVX2
  if (kUseAvx2) {
    done = full ? BlendRowOverAvx2<true>(dst, src, n, k, minAlpha)
                : BlendRowOverAvx2<false>(dst, src, n, k, minAlpha);
  }
#endif
  // The SSE2 code takes up where the wider one stopped. With AVX2, 15 pixels split into 8, then 4,
  // then 3 scalar ones; without it, done stays 0.
  dst += 4 * done;
  src += 4 * done;
  n -= done;
  if (full) {
    BlendRowOverSse2<true>(dst, src, n, k, minAlpha);
  } else {
    BlendRowOverSse2<false>(dst, src, n, k, minAlpha);
  }
}

#else

void BlendRowOver(uint8_t* dst, const uint8_t* src, int n, int k, int minAlpha) {
  BlendRowOverScalar(dst, src, n, k, minAlpha);
}

#endif

#ifdef HG_BLIT_AVX2
namespace {

// The limit is 2^30, not 2^31, so that adding one more vector step, itself below 2^30, to a value
// in range still cannot overflow an int32_t.
bool Fits32(int64_t v) { return v > -(int64_t{1} << 30) && v < (int64_t{1} << 30); }

}  // namespace
#endif

void GatherRotated32(uint32_t* out, int n, const uint8_t* pixels, int stride, int height,
                     int64_t u, int64_t v, int64_t cf, int64_t sf, int64_t hw, int64_t hh) {
  int m = 0;
#ifdef HG_BLIT_AVX2
  // u and v change linearly, so checking both ends of the run covers everything between. The
  // stride x height test does the same for the 32-bit pixel offsets of the gather.
  if (kUseAvx2 && Fits32(u) && Fits32(v) && Fits32(u + n * cf) && Fits32(v + n * sf) &&
      Fits32(8 * cf) && Fits32(8 * sf) && Fits32(int64_t{stride} * height)) {
    m = GatherRotated32Avx2(out, n, pixels, stride, static_cast<int32_t>(u),
                            static_cast<int32_t>(v), static_cast<int32_t>(cf),
                            static_cast<int32_t>(sf), static_cast<int32_t>(hw),
                            static_cast<int32_t>(hh));
    // Moves the 64-bit position past the pixels already read, so that the loop below continues the
    // run, or does all of it when the checks failed.
    u += m * cf;
    v += m * sf;
  }
#endif
  for (; m < n; ++m, u += cf, v += sf) {
    const int64_t col = (u >> 10) + hw;
    const int64_t row = hh - ((-v) >> 10);
    out[m] = Load(pixels + (static_cast<size_t>(row) * stride + static_cast<size_t>(col)) * 4);
  }
}

int BilinearRun32(uint32_t* out, int n, const uint8_t* pixels, int stride, int height, int64_t fx,
                  int64_t fy, int64_t cf, int64_t sf) {
#ifdef HG_BLIT_AVX2
  // One row more than the height is allowed for, since the mix also reads the row below. A run
  // that fails a check is left wholly to the caller.
  if (kUseAvx2 && fx >= 0 && fy >= 0 && Fits32(fx + n * cf) && Fits32(fy + n * sf) && Fits32(fx) &&
      Fits32(fy) && Fits32(4 * cf) && Fits32(4 * sf) && Fits32(int64_t{stride} * (height + 1))) {
    return BilinearRun32Avx2(out, n, pixels, stride, static_cast<int32_t>(fx),
                             static_cast<int32_t>(fy), static_cast<int32_t>(cf),
                             static_cast<int32_t>(sf));
  }
#else
  (void)out, (void)n, (void)pixels, (void)stride, (void)height, (void)fx, (void)fy, (void)cf,
      (void)sf;
#endif
  // Nothing was written: DrawRotatedBilinear advances by the returned count and filters the
  // remaining pixels itself.
  return 0;
}

// Tells which rows are really in use: false also when the environment variable has switched AVX2
// off.
bool UsesAvx2Rows() {
#ifdef HG_BLIT_AVX2
  return kUseAvx2;
#else
  return false;
#endif
}

}  // namespace blit
