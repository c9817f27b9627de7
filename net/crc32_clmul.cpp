#include <immintrin.h>

#include <cstring>

#include "net/crc32_kernels.h"

// Folds 64 bytes at a time in four 128-bit lanes, then one lane at a time. A
// folded lane is congruent to the bytes it replaced modulo the polynomial, so
// its 16 bytes give the same CRC register as those bytes would; the portable
// kernel finishes them together with the tail. The wide kernel folds 256 bytes
// at a time in four 512-bit registers (four lanes each), then brings them down
// to one lane the same way.

namespace {

// x^(4*128+32) and x^(4*128-32) mod P, then x^(128+32) and x^(128-32) mod P,
// bit-reflected and shifted as carry-less folding of a reflected CRC needs.
constexpr long long kFold4Lo = 0x154442bd4LL;
constexpr long long kFold4Hi = 0x1c6e41596LL;
constexpr long long kFold1Lo = 0x1751997d0LL;
constexpr long long kFold1Hi = 0x0ccaa009eLL;
// Likewise x^(4*512+32) and x^(4*512-32) mod P: four 512-bit registers apart.
constexpr long long kFold16Lo = 0x11542778aLL;
constexpr long long kFold16Hi = 0x1322d1430LL;

#define CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))
#define WIDE_TARGET __attribute__((target("pclmul,sse4.1,avx512f,vpclmulqdq")))

CLMUL_TARGET inline __m128i Fold(__m128i lane, __m128i k, __m128i next) {
  __m128i lo = _mm_clmulepi64_si128(lane, k, 0x00);
  __m128i hi = _mm_clmulepi64_si128(lane, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Folds four lanes that stand for the 64 bytes before `p` into one, then the
// rest 16 bytes at a time, and finishes with the portable kernel.
CLMUL_TARGET uint32_t FinishLanes(__m128i x0, __m128i x1, __m128i x2, __m128i x3, const uint8_t* p,
                                  size_t n) {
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

WIDE_TARGET inline __m512i WideFold(__m512i lanes, __m512i k, __m512i next) {
  __m512i lo = _mm512_clmulepi64_epi128(lanes, k, 0x00);
  __m512i hi = _mm512_clmulepi64_epi128(lanes, k, 0x11);
  return _mm512_ternarylogic_epi64(lo, hi, next, 0x96);  // lo ^ hi ^ next
}

// The same two constants in every 128-bit lane.
WIDE_TARGET inline __m512i Broadcast(long long hi, long long lo) { return _mm512_set_epi64(hi, lo, hi, lo, hi, lo, hi, lo); }

}  // namespace

bool CpuHasClmul() {
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

bool CpuHasWideClmul() {
  return CpuHasClmul() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
}

CLMUL_TARGET uint32_t Crc32Clmul(uint32_t crc, const uint8_t* p, size_t n) {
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
  return FinishLanes(x0, x1, x2, x3, p, n);
}

WIDE_TARGET uint32_t Crc32WideClmul(uint32_t crc, const uint8_t* p, size_t n) {
  if (n < 256) return Crc32Clmul(crc, p, n);
  __m512i start = _mm512_inserti32x4(_mm512_setzero_si512(), _mm_cvtsi32_si128(static_cast<int>(~crc)), 0);
  __m512i z0 = _mm512_xor_si512(_mm512_loadu_si512(p), start);
  __m512i z1 = _mm512_loadu_si512(p + 64);
  __m512i z2 = _mm512_loadu_si512(p + 128);
  __m512i z3 = _mm512_loadu_si512(p + 192);
  p += 256;
  n -= 256;
  const __m512i k16 = Broadcast(kFold16Hi, kFold16Lo);
  while (n >= 256) {
    z0 = WideFold(z0, k16, _mm512_loadu_si512(p));
    z1 = WideFold(z1, k16, _mm512_loadu_si512(p + 64));
    z2 = WideFold(z2, k16, _mm512_loadu_si512(p + 128));
    z3 = WideFold(z3, k16, _mm512_loadu_si512(p + 192));
    p += 256;
    n -= 256;
  }
  // Four registers to one, 64 bytes apart, then 64 bytes at a time.
  const __m512i k4 = Broadcast(kFold4Hi, kFold4Lo);
  z0 = WideFold(z0, k4, z1);
  z0 = WideFold(z0, k4, z2);
  z0 = WideFold(z0, k4, z3);
  while (n >= 64) {
    z0 = WideFold(z0, k4, _mm512_loadu_si512(p));
    p += 64;
    n -= 64;
  }
  alignas(64) uint8_t lanes[64];
  _mm512_store_si512(lanes, z0);
  return FinishLanes(Load(lanes), Load(lanes + 16), Load(lanes + 32), Load(lanes + 48), p, n);
}
