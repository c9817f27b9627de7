/*
 * Runs AES on 16-byte blocks in plain integer code, with lookup tables the compiler works out in
 * advance. AesExpandKey turns a key into two round-key schedules, one for each direction. The
 * encrypt and decrypt entry points take the matching schedule and the same round count, and both
 * go through RunBlocks with their own tables, box and shift step. Blocks are handled
 * independently, with no chaining and no state kept between calls.
 */
#include <array>

#include "net/aes_kernels.h"

namespace {

using Table = std::array<uint32_t, 256>;

// Doubles x in GF(2^8): a bit shifted out at the top is folded back as 0x1B, so 0x80 gives 0x1B.
constexpr uint8_t Xtime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

// Shift-and-add product with XOR as the addition: Mul(a, 3) is a ^ Xtime(a).
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b != 0) {
    if (b & 1) r ^= a;
    a = Xtime(a);
    b >>= 1;
  }
  return r;
}

constexpr uint8_t Rotl8(uint8_t x, int s) { return static_cast<uint8_t>((x << s) | (x >> (8 - s))); }

// The S-box from the multiplicative inverse in GF(2^8) and the affine map.
constexpr std::array<uint8_t, 256> BuildSbox() {
  std::array<uint8_t, 256> exp{}, log{};
  // Powers of 3 run through all 255 nonzero bytes before repeating, so each of them gets a log.
  uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    exp[i] = x;
    log[x] = static_cast<uint8_t>(i);
    x = Mul(x, 3);
  }
  std::array<uint8_t, 256> s{};
  for (int i = 0; i < 256; ++i) {
    // The inverse of 3^k is 3^(255 - k). The % 255 serves i = 1, whose log is 0: exp[255] is never
    // filled, exp[0] is 1. Zero has no inverse and stays 0, so s[0] is 0x63.
    uint8_t inv = i == 0 ? 0 : exp[(255 - log[i]) % 255];
    s[i] = inv ^ Rotl8(inv, 1) ^ Rotl8(inv, 2) ^ Rotl8(inv, 3) ^ Rotl8(inv, 4) ^ 0x63;
  }
  return s;
}

constexpr std::array<uint8_t, 256> kSbox = BuildSbox();

constexpr std::array<uint8_t, 256> BuildInvSbox() {
  std::array<uint8_t, 256> inv{};
  for (int i = 0; i < 256; ++i) inv[kSbox[i]] = static_cast<uint8_t>(i);
  return inv;
}

constexpr std::array<uint8_t, 256> kInvSbox = BuildInvSbox();

constexpr uint32_t Pack(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return uint32_t{a} << 24 | uint32_t{b} << 16 | uint32_t{c} << 8 | d;
}

constexpr uint32_t Ror8(uint32_t x) { return (x >> 8) | (x << 24); }

struct Tables {
  Table te[4];
  Table td[4];
};

constexpr Tables BuildTables() {
  Tables t{};
  for (int i = 0; i < 256; ++i) {
    uint8_t s = kSbox[i];
    uint8_t v = kInvSbox[i];
    // Substitution and column mixing of a row 0 byte in one lookup: for i = 0, s is 0x63 and the
    // entry is 0xC66363A5.
    t.te[0][i] = Pack(Mul(s, 2), s, s, Mul(s, 3));
    t.td[0][i] = Pack(Mul(v, 14), Mul(v, 9), Mul(v, 13), Mul(v, 11));
    // A byte in the next row adds the same column turned down by one byte: 0xC66363A5 becomes
    // 0xA5C66363.
    for (int k = 1; k < 4; ++k) {
      t.te[k][i] = Ror8(t.te[k - 1][i]);
      t.td[k][i] = Ror8(t.td[k - 1][i]);
    }
  }
  return t;
}

constexpr Tables kT = BuildTables();

inline uint32_t Load(const uint8_t* p) { return Pack(p[0], p[1], p[2], p[3]); }

inline void Store(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

inline uint32_t SubWord(uint32_t w) {
  return Pack(kSbox[w >> 24], kSbox[(w >> 16) & 0xFF], kSbox[(w >> 8) & 0xFF], kSbox[w & 0xFF]);
}

inline uint8_t B(uint32_t w, int k) { return static_cast<uint8_t>(w >> (24 - 8 * k)); }

}  // namespace

// `nk` is the key length in 32-bit words: 4, 6 or 8 for 10, 12 or 14 rounds. `enc` and `dec` each
// receive 16 * (rounds + 1) bytes, 176 for nk = 4.
void AesExpandKey(const uint8_t* key, int nk, uint8_t* enc, uint8_t* dec) {
  const int rounds = nk + 6;
  const int total = 4 * (rounds + 1);
  // Room for the longest schedule, 4 * (14 + 1) words; a larger nk would overrun it.
  uint32_t w[60];
  for (int i = 0; i < nk; ++i) w[i] = Load(key + 4 * i);
  uint8_t rcon = 1;
  for (int i = nk; i < total; ++i) {
    uint32_t t = w[i - 1];
    if (i % nk == 0) {
      t = SubWord((t << 8) | (t >> 24)) ^ (uint32_t{rcon} << 24);
      // Doubling in the field carries the constant past 0x80 to 0x1B and 0x36, the last one a
      // four-word key uses.
      rcon = Xtime(rcon);
    } else if (nk > 6 && i % nk == 4) {
      t = SubWord(t);
    }
    w[i] = w[i - nk] ^ t;
  }
  for (int i = 0; i < total; ++i) Store(enc + 4 * i, w[i]);
  // Equivalent inverse cipher: round keys in reverse, the inner ones through InvMixColumns.
  for (int r = 0; r <= rounds; ++r) {
    for (int c = 0; c < 4; ++c) {
      uint32_t v = w[4 * (rounds - r) + c];
      if (r != 0 && r != rounds) {
        // The td tables apply the inverse S-box first, so looking up through kSbox cancels it and
        // leaves only the column mixing.
        v = kT.td[0][kSbox[B(v, 0)]] ^ kT.td[1][kSbox[B(v, 1)]] ^ kT.td[2][kSbox[B(v, 2)]] ^
            kT.td[3][kSbox[B(v, 3)]];
      }
      Store(dec + 16 * r + 4 * c, v);
    }
  }
}

namespace {

// One routine for both directions: column i of a round takes row j from state
// word i + j * kStep (1 enciphering, 3 deciphering, the inverse shift).
template <int kStep>
void RunBlocks(const Table (&table)[4], const std::array<uint8_t, 256>& box, const uint8_t* rk,
               int rounds, const uint8_t* in, uint8_t* out, size_t blocks) {
  // Each block is read whole before its output is stored, so `in` and `out` may be the same
  // buffer.
  for (; blocks != 0; --blocks, in += 16, out += 16) {
    const uint8_t* k = rk;
    uint32_t s[4];
    for (int i = 0; i < 4; ++i) s[i] = Load(in + 4 * i) ^ Load(k + 4 * i);
    for (int r = 1; r < rounds; ++r) {
      k += 16;
      // Every new column needs bytes from all four old ones, so s must stay intact until t is
      // complete.
      uint32_t t[4];
      for (int i = 0; i < 4; ++i) {
        t[i] = table[0][B(s[i], 0)] ^ table[1][B(s[(i + kStep) % 4], 1)] ^
               table[2][B(s[(i + 2 * kStep) % 4], 2)] ^ table[3][B(s[(i + 3 * kStep) % 4], 3)] ^
               Load(k + 4 * i);
      }
      for (int i = 0; i < 4; ++i) s[i] = t[i];
    }
    k += 16;
    for (int i = 0; i < 4; ++i) {
      // The last round has no column mixing, hence the plain box. With kStep 3, column 0 takes its
      // rows from words 0, 3, 2 and 1.
      uint32_t v = Pack(box[B(s[i], 0)], box[B(s[(i + kStep) % 4], 1)], box[B(s[(i + 2 * kStep) % 4], 2)],
                        box[B(s[(i + 3 * kStep) % 4], 3)]);
      Store(out + 4 * i, v ^ Load(k + 4 * i));
    }
  }
}

}  // namespace

void AesPortableEncrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out,
                        size_t blocks) {
  RunBlocks<1>(kT.te, kSbox, rk, rounds, in, out, blocks);
}

void AesPortableDecrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out,
                        size_t blocks) {
  // `rk` must be the `dec` schedule: its inner keys are already mixed to suit the td tables.
  RunBlocks<3>(kT.td, kInvSbox, rk, rounds, in, out, blocks);
}
