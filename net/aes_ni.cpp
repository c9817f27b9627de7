/*
 * Enciphers and deciphers runs of 16-byte blocks with the CPU's AES instructions, on 128-bit or
 * 512-bit registers. AesNiEncrypt and AesNiDecrypt enter RunBest, which picks RunWide or Run. Both
 * paths xor in the first round key, apply rounds - 1 middle rounds and end with the last round.
 * The direction is a template parameter, so both directions share the loops, but each needs its
 * own key schedule. CpuHasAesNi must have returned true before either entry point is called.
 */
#include <cpuid.h>
#include <immintrin.h>

#include <algorithm>

#include "net/aes_kernels.h"

// Eight blocks are in flight at once so the AES unit's latency is hidden;
// with VAES, sixteen in four 512-bit registers, the last step under masks.

namespace {

constexpr size_t kLanes = 8;

// Lets the compiler emit these instructions in the marked functions alone, without a flag for the
// whole build.
#define AES_TARGET __attribute__((target("aes,sse4.1")))

// The unaligned load lets callers pass buffers at any address.
AES_TARGET inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

AES_TARGET inline void Store(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

template <bool kEncrypt>
AES_TARGET inline __m128i Round(__m128i b, __m128i k) {
  // The decryption instruction follows the equivalent inverse cipher, so its middle keys must
  // already have been through InvMixColumns; encryption keys in reverse order would give wrong
  // bytes.
  return kEncrypt ? _mm_aesenc_si128(b, k) : _mm_aesdec_si128(b, k);
}

template <bool kEncrypt>
AES_TARGET inline __m128i LastRound(__m128i b, __m128i k) {
  // AES leaves the column mixing out of its last round, hence a separate instruction.
  return kEncrypt ? _mm_aesenclast_si128(b, k) : _mm_aesdeclast_si128(b, k);
}

// Separate variables, not an array, so the eight states stay in registers.
template <bool kEncrypt>
AES_TARGET void Run(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  // Room for AES-256, which has 14 rounds and so 15 keys; a larger round count would overrun the
  // array.
  __m128i k[15];
  for (int r = 0; r <= rounds; ++r) k[r] = Load(rk + 16 * r);
  for (; blocks >= kLanes; blocks -= kLanes, in += 16 * kLanes, out += 16 * kLanes) {
    // All eight blocks are loaded before the first store, so in and out may be the same buffer.
    __m128i b0 = _mm_xor_si128(Load(in), k[0]), b1 = _mm_xor_si128(Load(in + 16), k[0]);
    __m128i b2 = _mm_xor_si128(Load(in + 32), k[0]), b3 = _mm_xor_si128(Load(in + 48), k[0]);
    __m128i b4 = _mm_xor_si128(Load(in + 64), k[0]), b5 = _mm_xor_si128(Load(in + 80), k[0]);
    __m128i b6 = _mm_xor_si128(Load(in + 96), k[0]), b7 = _mm_xor_si128(Load(in + 112), k[0]);
    for (int r = 1; r < rounds; ++r) {
      __m128i kr = k[r];
      b0 = Round<kEncrypt>(b0, kr), b1 = Round<kEncrypt>(b1, kr);
      b2 = Round<kEncrypt>(b2, kr), b3 = Round<kEncrypt>(b3, kr);
      b4 = Round<kEncrypt>(b4, kr), b5 = Round<kEncrypt>(b5, kr);
      b6 = Round<kEncrypt>(b6, kr), b7 = Round<kEncrypt>(b7, kr);
    }
    __m128i kl = k[rounds];
    Store(out, LastRound<kEncrypt>(b0, kl)), Store(out + 16, LastRound<kEncrypt>(b1, kl));
    Store(out + 32, LastRound<kEncrypt>(b2, kl)), Store(out + 48, LastRound<kEncrypt>(b3, kl));
    Store(out + 64, LastRound<kEncrypt>(b4, kl)), Store(out + 80, LastRound<kEncrypt>(b5, kl));
    Store(out + 96, LastRound<kEncrypt>(b6, kl)), Store(out + 112, LastRound<kEncrypt>(b7, kl));
  }
  // Takes the 0 to 7 blocks left over, one at a time: a run of 19 makes two passes above and three
  // here.
  for (; blocks != 0; --blocks, in += 16, out += 16) {
    __m128i b = _mm_xor_si128(Load(in), k[0]);
    for (int r = 1; r < rounds; ++r) b = Round<kEncrypt>(b, k[r]);
    Store(out, LastRound<kEncrypt>(b, k[rounds]));
  }
}

#define WIDE_TARGET __attribute__((target("aes,vaes,avx512f")))

template <bool kEncrypt>
WIDE_TARGET inline __m512i WideRound(__m512i b, __m512i k) {
  return kEncrypt ? _mm512_aesenc_epi128(b, k) : _mm512_aesdec_epi128(b, k);
}

template <bool kEncrypt>
WIDE_TARGET inline __m512i WideLastRound(__m512i b, __m512i k) {
  return kEncrypt ? _mm512_aesenclast_epi128(b, k) : _mm512_aesdeclast_epi128(b, k);
}

constexpr size_t kWideBlocks = 16;

// The 64-bit halves of register `reg` (four blocks each) that hold one of `blocks` blocks.
inline __mmask8 BlockMask(size_t blocks, int reg) {
  // With 6 blocks, register 0 holds 4, register 1 holds 2 and registers 2 and 3 hold none.
  size_t in = blocks > 4u * reg ? std::min<size_t>(blocks - 4u * reg, 4) : 0;
  // Each block is two 64-bit halves and so two mask bits: 4 blocks give 0xFF, 2 give 0x0F.
  return static_cast<__mmask8>((1u << (2 * in)) - 1);
}

// The last 1 to 15 blocks in kRegs registers at once, loaded and stored under masks.
template <bool kEncrypt, int kRegs>
WIDE_TARGET void WideTail(const __m512i* k, int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  __m512i b[kRegs];
  __mmask8 m[kRegs];
#pragma GCC unroll 4
  for (int j = 0; j < kRegs; ++j) {
    m[j] = BlockMask(blocks, j);
    // Elements masked out are not read and cannot fault, so the load may reach past the end of the
    // input.
    b[j] = _mm512_xor_si512(_mm512_maskz_loadu_epi64(m[j], in + 64 * j), k[0]);
  }
  for (int r = 1; r < rounds; ++r) {
#pragma GCC unroll 4
    for (int j = 0; j < kRegs; ++j) b[j] = WideRound<kEncrypt>(b[j], k[r]);
  }
#pragma GCC unroll 4
  // The masked store leaves the bytes after the last block untouched. It runs after every register
  // is loaded, so working in place holds here too.
  for (int j = 0; j < kRegs; ++j) _mm512_mask_storeu_epi64(out + 64 * j, m[j], WideLastRound<kEncrypt>(b[j], k[rounds]));
}

// Sixteen blocks a step in four registers, then the rest in one masked step,
// so a run of any length ends without blocks waiting on each other.
template <bool kEncrypt>
WIDE_TARGET void RunWide(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  __m512i k[15];
  // Copies the round key into all four 128-bit lanes, as each lane holds a block of its own.
  for (int r = 0; r <= rounds; ++r) k[r] = _mm512_maskz_broadcast_i32x4(0xFFFF, Load(rk + 16 * r));
  for (; blocks >= kWideBlocks; blocks -= kWideBlocks, in += 16 * kWideBlocks, out += 16 * kWideBlocks) {
    __m512i b0 = _mm512_xor_si512(_mm512_loadu_si512(in), k[0]);
    __m512i b1 = _mm512_xor_si512(_mm512_loadu_si512(in + 64), k[0]);
    __m512i b2 = _mm512_xor_si512(_mm512_loadu_si512(in + 128), k[0]);
    __m512i b3 = _mm512_xor_si512(_mm512_loadu_si512(in + 192), k[0]);
    for (int r = 1; r < rounds; ++r) {
      b0 = WideRound<kEncrypt>(b0, k[r]), b1 = WideRound<kEncrypt>(b1, k[r]);
      b2 = WideRound<kEncrypt>(b2, k[r]), b3 = WideRound<kEncrypt>(b3, k[r]);
    }
    _mm512_storeu_si512(out, WideLastRound<kEncrypt>(b0, k[rounds]));
    _mm512_storeu_si512(out + 64, WideLastRound<kEncrypt>(b1, k[rounds]));
    _mm512_storeu_si512(out + 128, WideLastRound<kEncrypt>(b2, k[rounds]));
    _mm512_storeu_si512(out + 192, WideLastRound<kEncrypt>(b3, k[rounds]));
  }
  // Rounds up to whole registers: 5 blocks need 2, 13 to 15 need 4, and 0 falls to the default.
  // The register count is a template argument, so each case has to be spelled out.
  switch ((blocks + 3) / 4) {
    case 1: WideTail<kEncrypt, 1>(k, rounds, in, out, blocks); break;
    case 2: WideTail<kEncrypt, 2>(k, rounds, in, out, blocks); break;
    case 3: WideTail<kEncrypt, 3>(k, rounds, in, out, blocks); break;
    case 4: WideTail<kEncrypt, 4>(k, rounds, in, out, blocks); break;
    default: break;
  }
}

// VAES is bit 9 of ECX in CPUID leaf 7, asked directly: clang's
// __builtin_cpu_supports does not know the name.
bool CpuHasVaes() {
  unsigned a, b, c, d;
  // VAES also exists on CPUs without 512-bit registers, so AVX-512F is asked for as well. The
  // order matters: c is set only once the CPUID call has succeeded.
  return CpuHasAesNi() && __builtin_cpu_supports("avx512f") && __get_cpuid_count(7, 0, &a, &b, &c, &d) &&
         (c & bit_VAES) != 0;
}

template <bool kEncrypt>
void RunBest(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  // Each direction has its own copy of this flag, set on its first call, so CPUID is not asked for
  // every run.
  static const bool wide = CpuHasVaes();
  if (wide) {
    RunWide<kEncrypt>(rk, rounds, in, out, blocks);
  } else {
    Run<kEncrypt>(rk, rounds, in, out, blocks);
  }
}

}  // namespace

// SSE4.1 is required too, because AES_TARGET allows the compiler to use it in the same functions.
bool CpuHasAesNi() { return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1"); }

void AesNiEncrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  RunBest<true>(rk, rounds, in, out, blocks);
}

void AesNiDecrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  RunBest<false>(rk, rounds, in, out, blocks);
}
