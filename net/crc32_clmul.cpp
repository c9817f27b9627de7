#include <immintrin.h>

#include <cstring>

#include "net/crc32_kernels.h"

// Folds 64 bytes at a time in four 128-bit lanes, then one lane at a time. A
// folded lane is congruent to the bytes it replaced modulo the polynomial, so
// its 16 bytes give the same CRC register as those bytes would; the portable
// kernel finishes them together with the tail.

namespace {

// x^(4*128+32) and x^(4*128-32) mod P, then x^(128+32) and x^(128-32) mod P,
// bit-reflected and shifted as carry-less folding of a reflected CRC needs.
constexpr long long kFold4Lo = 0x154442bd4LL;
constexpr long long kFold4Hi = 0x1c6e41596LL;
constexpr long long kFold1Lo = 0x1751997d0LL;
constexpr long long kFold1Hi = 0x0ccaa009eLL;

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i k,
                                                              __m128i next) {
  __m128i lo = _mm_clmulepi64_si128(lane, k, 0x00);
  __m128i hi = _mm_clmulepi64_si128(lane, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

}  // namespace

bool CpuHasClmul() {
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

__attribute__((target("pclmul,sse4.1"))) uint32_t Crc32Clmul(uint32_t crc, const uint8_t* p,
                                                              size_t n) {
  if (n < 64) return Crc32Portable(crc, p, n);
  __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(~crc)));
  __m128i x1 = Load(p + 16);
  __m128i x2 = Load(p + 32);
  __m128i x3 = Load(p + 48);
  p += 64;
  n -= 64;
  const __m128i k4 = _mm_set_epi64x(kFold4Hi, kFold4Lo);
  while (n >= 64) {
    x0 = Fold(x0, k4, Load(p));
    x1 = Fold(x1, k4, Load(p + 16));
    x2 = Fold(x2, k4, Load(p + 32));
    x3 = Fold(x3, k4, Load(p + 48));
    p += 64;
    n -= 64;
  }
  const __m128i k1 = _mm_set_epi64x(kFold1Hi, kFold1Lo);
  x0 = Fold(x0, k1, x1);
  x0 = Fold(x0, k1, x2);
  x0 = Fold(x0, k1, x3);
  while (n >= 16) {
    x0 = Fold(x0, k1, Load(p));
    p += 16;
    n -= 16;
  }
  uint8_t lane[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lane), x0);
  // The lane stands for the register already xored in, so it runs from a zero
  // register: finished CRC ~0 is register 0.
  uint32_t c = Crc32Portable(~0u, lane, 16);
  return Crc32Portable(c, p, n);
}
