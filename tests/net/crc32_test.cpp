/*
 * Compares the CRC-32 routines with known values, with zlib and with each other. Random bytes from
 * fixed seeds go through the kernels at many lengths and start offsets, and the one-shot and
 * running entry points are held to the same results. Kernels that need special CPU instructions
 * are tried only where the CPU has them.
 */
#include "net/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "net/crc32_kernels.h"

namespace {

TEST(Crc32, CheckValues) {
  EXPECT_EQ(ComputeCrc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(ComputeCrc32("abc", 3), 0x352441C2u);
  // A null pointer gives 0 even when the length says 5, the same result as for empty input.
  EXPECT_EQ(ComputeCrc32(nullptr, 5), 0u);
  EXPECT_EQ(ComputeCrc32("abc", 0), 0u);
}

TEST(Crc32, BothKernelsMatchZlibAtEveryLengthAndAlignment) {
  std::mt19937 rng(7);
  // The offsets run 0, 5, 10 and 15, so 16 spare bytes keep a 5000-byte run inside the vector.
  std::vector<uint8_t> data(5000 + 16);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (size_t n : {511u, 512u, 1000u, 4060u, 4999u, 5000u}) lengths.push_back(n);
  for (size_t offset = 0; offset < 16; offset += 5) {
    for (size_t n : lengths) {
      const uint8_t* p = data.data() + offset;
      // Starting from a nonzero value shows that a running CRC is passed in and out in zlib's
      // form.
      uint32_t expect = static_cast<uint32_t>(crc32(0x12345678u, p, static_cast<uInt>(n)));
      ASSERT_EQ(Crc32Portable(0x12345678u, p, n), expect) << n;
      if (CpuHasClmul()) {
        ASSERT_EQ(Crc32Clmul(0x12345678u, p, n), expect) << n;
      }
      ASSERT_EQ(UpdateCrc32(0x12345678u, p, n), expect) << n;
    }
  }
}

TEST(Crc32, WideKernelMatchesThePortableOneAtEveryLength) {
  if (!CpuHasWideClmul()) GTEST_SKIP() << "no AVX-512 carry-less multiply on this CPU";
  std::mt19937 rng(11);
  std::vector<uint8_t> data(70000 + 16);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  // Every length through a few of its 256-byte steps, then long runs.
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 1100; ++n) lengths.push_back(n);
  for (size_t n : {4060u, 4095u, 65536u, 70000u}) lengths.push_back(n);
  for (size_t offset : {0u, 1u, 13u}) {
    for (size_t n : lengths) {
      const uint8_t* p = data.data() + offset;
      ASSERT_EQ(Crc32WideClmul(0xA5A5A5A5u, p, n), Crc32Portable(0xA5A5A5A5u, p, n)) << n << " at " << offset;
    }
  }
}

TEST(Crc32, ChainedUpdatesEqualOneRun) {
  std::vector<uint8_t> data(3000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
  uint32_t whole = ComputeCrc32(data.data(), data.size());
  // 1234 is 77 * 16 + 2, so neither part is a whole number of 16-byte blocks.
  uint32_t chained = UpdateCrc32(UpdateCrc32(0, data.data(), 1234), data.data() + 1234, 3000 - 1234);
  EXPECT_EQ(chained, whole);
}

}  // namespace
