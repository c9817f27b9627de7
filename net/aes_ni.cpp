#include <immintrin.h>

#include "net/aes_kernels.h"

// Eight blocks are in flight at once so the AES unit's latency is hidden.

namespace {

constexpr size_t kLanes = 8;

#define AES_TARGET __attribute__((target("aes,sse4.1")))

AES_TARGET inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

AES_TARGET inline void Store(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

template <bool kEncrypt>
AES_TARGET void Run(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  __m128i k[15];
  for (int r = 0; r <= rounds; ++r) k[r] = Load(rk + 16 * r);
  for (; blocks >= kLanes; blocks -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
    __m128i b[kLanes];
    for (size_t i = 0; i < kLanes; ++i) b[i] = _mm_xor_si128(Load(in + 16 * i), k[0]);
    for (int r = 1; r < rounds; ++r)
      for (size_t i = 0; i < kLanes; ++i)
        b[i] = kEncrypt ? _mm_aesenc_si128(b[i], k[r]) : _mm_aesdec_si128(b[i], k[r]);
    for (size_t i = 0; i < kLanes; ++i)
      Store(out + 16 * i,
            kEncrypt ? _mm_aesenclast_si128(b[i], k[rounds]) : _mm_aesdeclast_si128(b[i], k[rounds]));
  }
  for (; blocks != 0; --blocks, in += 16, out += 16) {
    __m128i b = _mm_xor_si128(Load(in), k[0]);
    for (int r = 1; r < rounds; ++r) b = kEncrypt ? _mm_aesenc_si128(b, k[r]) : _mm_aesdec_si128(b, k[r]);
    Store(out, kEncrypt ? _mm_aesenclast_si128(b, k[rounds]) : _mm_aesdeclast_si128(b, k[rounds]));
  }
}

}  // namespace

bool CpuHasAesNi() { return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1"); }

void AesNiEncrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  Run<true>(rk, rounds, in, out, blocks);
}

void AesNiDecrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  Run<false>(rk, rounds, in, out, blocks);
}
