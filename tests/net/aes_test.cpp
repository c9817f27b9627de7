/*
 * Checks AES from the raw kernels up to the transform that pads whole buffers. The portable kernel
 * is pinned to known vectors first and then serves as the reference for the AES-NI kernel on
 * random data of many lengths. Both kernels share the schedules that AesExpandKey fills, one for
 * enciphering and one for deciphering, so the expansion has to come before any kernel call. The
 * cases that compare the kernels skip themselves on a CPU without AES instructions, while the
 * AesCipher and AesTransform cases have no such condition.
 */
#include "net/aes_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "net/aes_kernels.h"
#include "net/aes_transform.h"
#include "net/codec_flags.h"

namespace {

// Takes two digits at a time, so "69c4" gives 0x69 and 0xc4. A lone last digit is ignored, and
// std::stoi throws on a pair such as "zz".
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The values wrap after 255, though the keys made here have at most 32 bytes and so run from 0 to
// 31.
std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i);
  return v;
}

struct Fips197Case {
  int bits;
  const char* cipher;
};

// FIPS-197 appendix C: plaintext 00112233..ff, key 000102.. of the given size.
class Fips197 : public testing::TestWithParam<Fips197Case> {};

TEST_P(Fips197, BothKernelsGiveTheVector) {
  const Fips197Case& c = GetParam();
  std::vector<uint8_t> plain = Hex("00112233445566778899aabbccddeeff");
  std::vector<uint8_t> key = Counting(static_cast<size_t>(c.bits / 8));
  std::vector<uint8_t> expect = Hex(c.cipher);
  // nk counts the 4-byte words of the key, and the round count passed to the kernels is nk + 6:
  // 128 bits give 4 words and 10 rounds, 256 bits give 8 words and 14 rounds.
  int nk = c.bits / 32;
  // 240 bytes hold the longest schedule, the 15 round keys of 16 bytes that 14 rounds need;
  // shorter keys need less.
  uint8_t enc[240], dec[240], out[16], back[16];
  AesExpandKey(key.data(), nk, enc, dec);
  AesPortableEncrypt(enc, nk + 6, plain.data(), out, 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 16), expect);
  AesPortableDecrypt(dec, nk + 6, out, back, 1);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 16), plain);
  if (CpuHasAesNi()) {
    AesNiEncrypt(enc, nk + 6, plain.data(), out, 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), expect);
    AesNiDecrypt(dec, nk + 6, out, back, 1);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), plain);
  }
  // The class builds its own schedule from the same key, so this also ties SetKey and EncryptBlock
  // to the vector.
  AesCipher cipher;
  ASSERT_TRUE(cipher.SetKey(key.data(), c.bits));
  cipher.EncryptBlock(plain.data(), out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 16), expect);
}

INSTANTIATE_TEST_SUITE_P(AppendixC, Fips197,
                         testing::Values(Fips197Case{128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                                         Fips197Case{192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                                         Fips197Case{256, "8ea2b7ca516745bfeafc49904b496089"}));

TEST(AesCipher, KernelsAgreeOnManyBlocks) {
  if (!CpuHasAesNi()) GTEST_SKIP() << "no AES instructions on this CPU";
  // The fixed seed gives the same key and data on each run, so a failure can be repeated.
  std::mt19937 rng(3);
  std::vector<uint8_t> key(16), data(16 * 37);
  for (auto& b : key) b = static_cast<uint8_t>(rng());
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  uint8_t enc[240], dec[240];
  AesExpandKey(key.data(), 4, enc, dec);
  std::vector<uint8_t> a(data.size()), b(data.size()), back(data.size());
  AesPortableEncrypt(enc, 10, data.data(), a.data(), 37);
  AesNiEncrypt(enc, 10, data.data(), b.data(), 37);
  EXPECT_EQ(a, b);
  AesNiDecrypt(dec, 10, b.data(), back.data(), 37);
  EXPECT_EQ(back, data);
}

// Long runs take the CPU's widest AES path where it has one, which the
// portable kernel must agree with for every key size and a ragged tail.
TEST(AesCipher, KernelsAgreeOnLongRunsForEveryKeySize) {
  if (!CpuHasAesNi()) GTEST_SKIP() << "no AES instructions on this CPU";
  std::mt19937 rng(5);
  for (int nk : {4, 6, 8}) {
    // 71 blocks are 17 groups of four and three over, so the run cannot end on an even step.
    std::vector<uint8_t> key(4 * static_cast<size_t>(nk)), data(16 * 71);
    for (auto& b : key) b = static_cast<uint8_t>(rng());
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    uint8_t enc[240], dec[240];
    AesExpandKey(key.data(), nk, enc, dec);
    std::vector<uint8_t> a(data.size()), b(data.size()), back(data.size());
    AesPortableEncrypt(enc, nk + 6, data.data(), a.data(), 71);
    AesNiEncrypt(enc, nk + 6, data.data(), b.data(), 71);
    EXPECT_EQ(a, b) << nk;
    AesNiDecrypt(dec, nk + 6, b.data(), back.data(), 71);
    EXPECT_EQ(back, data) << nk;
  }
}

// Every count of blocks, so each way a run ends (a whole step, four at a
// time, the last one to three) is checked, and nothing is written past the run.
TEST(AesCipher, KernelsAgreeOnEveryBlockCount) {
  if (!CpuHasAesNi()) GTEST_SKIP() << "no AES instructions on this CPU";
  std::mt19937 rng(9);
  std::vector<uint8_t> key(16), data(16 * 40);
  for (auto& b : key) b = static_cast<uint8_t>(rng());
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  uint8_t enc[240], dec[240];
  AesExpandKey(key.data(), 4, enc, dec);
  for (size_t blocks = 1; blocks <= 40; ++blocks) {
    size_t n = 16 * blocks;
    // The 64 bytes of 0xEE past the run are a guard as long as four blocks: a kernel that rounds
    // its last step up to four blocks would overwrite part of it.
    std::vector<uint8_t> a(n), b(n + 64, 0xEE), back(n + 64, 0xEE);
    AesPortableEncrypt(enc, 10, data.data(), a.data(), blocks);
    AesNiEncrypt(enc, 10, data.data(), b.data(), blocks);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin())) << blocks;
    AesNiDecrypt(dec, 10, b.data(), back.data(), blocks);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + static_cast<long>(n), back.begin())) << blocks;
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + static_cast<long>(n), b.end()), std::vector<uint8_t>(64, 0xEE))
        << blocks;
    EXPECT_EQ(std::vector<uint8_t>(back.begin() + static_cast<long>(n), back.end()), std::vector<uint8_t>(64, 0xEE))
        << blocks;
  }
}

TEST(AesCipher, RefusesKeySizesOutsideTheThree) {
  AesCipher cipher;
  std::vector<uint8_t> key(32);
  // The bounds sit side by side: 96 is refused and 97 accepted, 160 and 161, 224 and 225, and 257
  // is past the end. The key has 32 bytes so that even the largest accepted size has enough to
  // read.
  for (int bits : {0, 64, 96, 160, 224, 257}) EXPECT_FALSE(cipher.SetKey(key.data(), bits)) << bits;
  for (int bits : {97, 128, 161, 192, 225, 256}) EXPECT_TRUE(cipher.SetKey(key.data(), bits)) << bits;
}

TEST(AesTransform, PadsWithZerosToTheNextWholeBlock) {
  std::vector<uint8_t> key = Counting(16);
  AesCipher cipher;
  ASSERT_TRUE(cipher.SetKey(key.data(), 128));
  // The lengths lie on and around block edges; 0, 16 and 48 are whole blocks already and still
  // gain a full block of zeros.
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 48u}) {
    std::vector<uint8_t> data(n, 0xA5);
    size_t p = 0;
    // With a null output and no room, Run only reports the length needed, which then sizes the
    // buffer for the real call.
    ASSERT_TRUE(AesTransform::Run(key.data(), 128, data.data(), n, nullptr, 0, &p, kStageAes | kDirectionForward));
    // For 17 bytes this is 17 - 1 + 16 = 32, and for 16 bytes 16 - 0 + 16 = 32.
    EXPECT_EQ(p, n - n % 16 + 16);
    std::vector<uint8_t> out(p);
    ASSERT_TRUE(AesTransform::Run(key.data(), 128, data.data(), n, out.data(), p, nullptr, kStageAes | kDirectionForward));
    // The last block is the encipherment of the tail followed by zeros.
    uint8_t last[16] = {}, expect[16];
    // When n is a multiple of 16 the loop copies nothing, and the block expected last is the
    // encipherment of 16 zeros.
    for (size_t i = 0; i < n % 16; ++i) last[i] = 0xA5;
    cipher.EncryptBlock(last, expect);
    EXPECT_EQ(std::vector<uint8_t>(out.end() - 16, out.end()), std::vector<uint8_t>(expect, expect + 16));
    std::vector<uint8_t> back(p);
    size_t written = 0;
    // The padding comes back as data, since Run has no record of n: all p bytes are written, and
    // the caller has to cut them to its own length.
    ASSERT_TRUE(AesTransform::Run(key.data(), 128, out.data(), p, back.data(), p, &written, kStageAes | kDirectionBackward));
    EXPECT_EQ(written, p);
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + static_cast<long>(n)), data);
  }
}

TEST(AesTransform, RefusesOtherFlagsDirectionsAndSmallOutputs) {
  std::vector<uint8_t> key = Counting(16), data(20), out(32);
  size_t p = 0;
  EXPECT_FALSE(AesTransform::Run(key.data(), 128, data.data(), 20, out.data(), 32, &p, kStageZlib | kDirectionForward));
  EXPECT_FALSE(AesTransform::Run(key.data(), 128, data.data(), 20, out.data(), 32, &p, kStageAes | 3));
  // Enciphering 20 bytes needs 32 bytes of room, so 31 is the largest size that must fail.
  EXPECT_FALSE(AesTransform::Run(key.data(), 128, data.data(), 20, out.data(), 31, &p, kStageAes | kDirectionForward));
  // Deciphering writes only whole blocks: 20 bytes give one block.
  ASSERT_TRUE(AesTransform::Run(key.data(), 128, data.data(), 20, nullptr, 0, &p, kStageAes | kDirectionBackward));
  EXPECT_EQ(p, 16u);
}

}  // namespace
