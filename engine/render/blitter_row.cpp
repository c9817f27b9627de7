#include "engine/render/blitter_row.h"

#include "engine/render/blitter_pixel.h"

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace blit {

namespace {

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
  const __m128i c255 = _mm_set1_epi16(255);
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a))), 8);
}

// Each pixel's alpha times k >> 8 (the alpha itself at full opacity), spread
// over the pixel's four lanes.
template <bool kFull>
inline __m128i Coverage16(__m128i s, __m128i k) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  return kFull ? a : _mm_srli_epi16(_mm_mullo_epi16(a, k), 8);
}

template <bool kFull>
void BlendRowOverSse2(uint8_t* dst, const uint8_t* src, int n, int k, int minAlpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i kk = _mm_set1_epi16(static_cast<int16_t>(k));
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i colourOnes = _mm_set1_epi32(0x00010101);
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
    __m128i cover = kFull ? sAlpha : _mm_and_si128(_mm_packus_epi16(aLo, aHi), alphaMask);
    __m128i blended = _mm_or_si128(_mm_andnot_si128(alphaMask, mixed), _mm_max_epu8(cover, dAlpha));
    __m128i copied = _mm_or_si128(_mm_andnot_si128(alphaMask, s), cover);
    __m128i out = Select(empty, copied, blended);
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

// Read during static initialisation, possibly before the CPU model is: initialise it first.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

#endif

}  // namespace

void BlendRowOver(uint8_t* dst, const uint8_t* src, int n, int k, int minAlpha) {
  const bool full = k == 256;
  int done = 0;
#ifdef HG_BLIT_AVX2
  if (kHasAvx2) {
    done = full ? BlendRowOverAvx2<true>(dst, src, n, k, minAlpha)
                : BlendRowOverAvx2<false>(dst, src, n, k, minAlpha);
  }
#endif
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

}  // namespace blit
