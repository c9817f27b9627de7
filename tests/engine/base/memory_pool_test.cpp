#include "engine/base/memory_pool.h"

#include <gtest/gtest.h>

#include "engine/base/grow_array.h"

namespace {

uint8_t* Bytes(void* p) { return static_cast<uint8_t*>(p); }

TEST(MemoryPool, NewBlocksTakeTheLargerSizeAndDoubleIt) {
  MemoryPool pool(100);
  EXPECT_EQ(pool.BlockCount(), 1u);
  void* big = pool.Alloc(300);  // the 92-byte first chunk is too small
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(pool.BlockCount(), 2u);
  EXPECT_EQ(pool.BlockSize(), 200u);
  // The new block held exactly 308 bytes: nothing is left after the 300.
  void* small = pool.Alloc(50);  // from the first block
  EXPECT_EQ(pool.BlockCount(), 2u);
  pool.Alloc(40);  // the first block has 92 - 58 - 8 = 26 left: a third block of 200
  EXPECT_EQ(pool.BlockCount(), 3u);
  EXPECT_EQ(pool.BlockSize(), 400u);
  EXPECT_NE(small, big);
}

TEST(MemoryPool, ChunkSplitRules) {
  // One free chunk of 14 bytes: 10 takes it whole, 4 spare bytes stay unused.
  MemoryPool whole(22);
  whole.Alloc(10);
  whole.Alloc(0);
  EXPECT_EQ(whole.BlockCount(), 2u);

  // One free chunk of 18 bytes: 10 splits off a free chunk of 0 bytes.
  MemoryPool split(26);
  void* p = split.Alloc(10);
  void* empty = split.Alloc(0);
  EXPECT_EQ(split.BlockCount(), 1u);
  EXPECT_EQ(Bytes(empty), Bytes(p) + 10 + 8);
}

TEST(MemoryPool, FreedChunkIsFoundFirstAndResetForgetsAll) {
  MemoryPool pool(200);
  void* a = pool.Alloc(16);
  void* b = pool.Alloc(16);
  pool.Free(a);
  EXPECT_EQ(pool.Alloc(12), a);  // before the free chunk behind b
  pool.Free(b);
  pool.Free(b);  // refused: the list stays acyclic
  EXPECT_EQ(pool.Alloc(16), b);
  EXPECT_EQ(Bytes(pool.Alloc(8)), Bytes(b) + 16 + 8);
  int local = 0;
  pool.Free(&local);  // ignored
  pool.Reset();
  EXPECT_EQ(pool.Alloc(4), a);
}

TEST(MemoryPool, ItemConstructorAndReuseAfterRelease) {
  MemoryPool pool(12, 4);  // block size 4 x (12 + 8)
  EXPECT_EQ(pool.BlockSize(), 80u);
  pool.Release();
  EXPECT_EQ(pool.BlockCount(), 0u);
  void* p = pool.Alloc(5);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(pool.BlockCount(), 1u);
}

TEST(GrowArray, ByExtraOrDoubling) {
  uint32_t capacity = 3;
  int* items = new int[3]{7, 8, 9};
  items = GrowArray(items, capacity, 2);
  EXPECT_EQ(capacity, 5u);
  EXPECT_EQ(items[2], 9);
  EXPECT_EQ(items[4], 0);
  items = GrowArray(items, capacity, 0);
  EXPECT_EQ(capacity, 10u);
  EXPECT_EQ(items[0], 7);
  EXPECT_EQ(items[9], 0);
  delete[] items;
}

}  // namespace
