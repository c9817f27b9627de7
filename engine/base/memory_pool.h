#pragma once
// A first-fit pool of small chunks for the rich text box and the line entity,
// so that their many small blocks cost no heap call each. Blocks grow
// geometrically; Reset forgets every allocation at once.
//
// Each chunk carries an 8-byte header (u32 size, u32 offset of the next free
// chunk) and no alignment padding, so the bytes handed out are only byte
// aligned: store trivially copyable items and access them with memcpy.

#include <cstdint>

class MemoryPool {
 public:
  explicit MemoryPool(uint32_t blockSize);
  MemoryPool(uint32_t itemSize, uint32_t itemCount);
  ~MemoryPool();
  MemoryPool(const MemoryPool&) = delete;
  MemoryPool& operator=(const MemoryPool&) = delete;

  // First fit over the blocks in order; appends a block when none has room.
  void* Alloc(uint32_t n);
  // Gives a chunk back to its block. Pointers of no block, and chunks that
  // are already free, are ignored.
  void Free(void* p);
  void Reset();
  // Frees every block; a later Alloc starts a new one.
  void Release();

  uint32_t BlockSize() const { return blockSize_; }
  uint32_t BlockCount() const { return blockCount_; }

 private:
  struct Block;
  static constexpr uint32_t kHeader = 8;

  Block* AddBlock(uint32_t bytes);
  static void* TakeFrom(Block* block, uint32_t n);

  uint32_t blockSize_;
  uint32_t blockCount_ = 0;
  Block* first_ = nullptr;
};
