/*
 * Pins down how a byte buffer grows, keeps its order and limits what can be taken from its front.
 * The tests compare the stored bytes, and the capacity where growth matters, after appends,
 * prepends and drops.
 */
#include "net/net_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Contents(const NetBuffer& b) {
  return std::string(reinterpret_cast<const char*>(b.Data()), b.GetSize());
}

TEST(NetBuffer, CapacityIsAlwaysAWholeMultipleOf1024) {
  NetBuffer b;
  EXPECT_EQ(b.GetSize(), 0u);
  EXPECT_EQ(b.GetCapacity(), 0u);
  b.Reset();
  EXPECT_EQ(b.GetCapacity(), 1024u);
  std::string big(1025, 'x');
  b.Append(big.data(), big.size());
  EXPECT_EQ(b.GetCapacity(), 2048u);
  b.EnsureCapacity(2049);  // an explicit request: the smallest multiple
  EXPECT_EQ(b.GetCapacity(), 3072u);
  b.Reserve(100);  // already holds more than 100 bytes
  EXPECT_EQ(b.GetCapacity(), 3072u);
  EXPECT_EQ(Contents(b), big);
  std::string more(5000, 'y');
  // The data needs 1025 + 5000 = 6025 bytes; doubling 3072 gives 6144, which is also the next
  // multiple of 1024.
  b.Append(more.data(), more.size());  // growth by data at least doubles
  EXPECT_EQ(b.GetCapacity(), 6144u);
}

TEST(NetBuffer, AppendPrependReadDiscardKeepOrder) {
  NetBuffer b;
  b.Append("cdef", 4);
  b.Prepend("ab", 2);
  EXPECT_EQ(Contents(b), "abcdef");
  char out[8] = {};
  EXPECT_EQ(b.Read(out, 2), 2u);
  EXPECT_EQ(std::string(out, 2), "ab");
  EXPECT_EQ(b.Discard(1), 1u);
  b.Prepend("XY", 2);  // lands in the room the dropped bytes left
  b.Append("g", 1);
  EXPECT_EQ(Contents(b), "XYdefg");
  EXPECT_EQ(b.Read(out, 100), 6u);  // min(n, size) within the capacity
  EXPECT_EQ(b.GetSize(), 0u);
}

TEST(NetBuffer, ReadAndDiscardRefuseCountsAboveTheCapacity) {
  NetBuffer b;
  b.Append("abc", 3);
  char out[4];
  // One more than the capacity of 1024 is refused outright, not cut down to the 3 bytes held.
  EXPECT_EQ(b.Read(out, 1025), 0u);
  EXPECT_EQ(b.Discard(1025), 0u);
  EXPECT_EQ(Contents(b), "abc");
}

TEST(NetBuffer, GrowingKeepsDataAfterFrontDrops) {
  NetBuffer b;
  std::string expect;
  for (int i = 0; i < 300; ++i) {
    // Pieces of 37 bytes never line up with 1024, so growth meets changing front gaps; 11100 bytes
    // go in, 2000 are dropped and 9100 remain.
    std::string piece(37, static_cast<char>('a' + i % 26));
    b.Append(piece.data(), piece.size());
    expect += piece;
    if (i % 3 == 0) {
      b.Discard(20);
      expect.erase(0, 20);
    }
  }
  EXPECT_EQ(Contents(b), expect);
  EXPECT_EQ(b.GetCapacity() % 1024, 0u);
}

}  // namespace
