/*
 * Hands out chunks from a chain of heap blocks, each with its own list of free chunks threaded
 * through the chunk headers. Alloc walks the blocks in order and appends a larger one when none
 * fits; Free finds the owning block by address and puts the chunk back at the head of its list.
 * Neighbouring free chunks are not merged, so only Reset turns a block into one large chunk again.
 */
#include "engine/base/memory_pool.h"

#include <cstring>
#include <new>

namespace {

// Values of a chunk's "next" field besides offsets into the block.
constexpr uint32_t kEndOfList = 0xFFFFFFFFu;
// Stored in "next" while a chunk is handed out; Free relies on it to recognise a live chunk.
constexpr uint32_t kInUse = 0xFFFFFFFEu;

// Chunk headers can start at any byte offset, so they are copied instead of read through a
// uint32_t pointer.
uint32_t Read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Write32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

struct MemoryPool::Block {
  uint32_t size;      // bytes after this record
  uint32_t freeHead;  // offset of the first free chunk, or kEndOfList
  Block* next;

  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
  uint32_t ChunkSize(uint32_t off) { return Read32(bytes() + off); }
  uint32_t ChunkNext(uint32_t off) { return Read32(bytes() + off + 4); }
  void SetChunk(uint32_t off, uint32_t size, uint32_t next) {
    Write32(bytes() + off, size);
    Write32(bytes() + off + 4, next);
  }
  void MakeOneFreeChunk() {
    // Only the first header is written; older headers further on become plain bytes of this chunk.
    freeHead = 0;
    SetChunk(0, size - kHeader, kEndOfList);
  }
};

MemoryPool::MemoryPool(uint32_t blockSize) : blockSize_(blockSize) { AddBlock(blockSize_); }

MemoryPool::MemoryPool(uint32_t itemSize, uint32_t itemCount)
    : MemoryPool(itemCount * (itemSize + kHeader)) {}

MemoryPool::~MemoryPool() { Release(); }

MemoryPool::Block* MemoryPool::AddBlock(uint32_t bytes) {
  // A block must at least hold the header of its one free chunk, or the size computed for that
  // chunk would wrap.
  if (bytes < kHeader) bytes = kHeader;
  void* raw = ::operator new(sizeof(Block) + bytes);
  Block* block = new (raw) Block{bytes, kEndOfList, nullptr};
  block->MakeOneFreeChunk();
  Block** tail = &first_;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = block;
  ++blockCount_;
  return block;
}

void* MemoryPool::TakeFrom(Block* block, uint32_t n) {
  uint32_t prev = kEndOfList;
  // prev trails off by one chunk, so that the chosen chunk can be unlinked; kEndOfList means it is
  // the head.
  for (uint32_t off = block->freeHead; off != kEndOfList; prev = off, off = block->ChunkNext(off)) {
    uint32_t size = block->ChunkSize(off);
    if (size < n) continue;
    uint32_t replacement = block->ChunkNext(off);
    // Splits only when the rest can hold a header: a chunk of 100 asked for 20 leaves a tail of
    // 100 - 20 - 8 = 72, starting 28 bytes further on.
    if (size >= n + kHeader) {
      // The tail becomes a free chunk in this chunk's place in the list.
      uint32_t tail = off + kHeader + n;
      block->SetChunk(tail, size - n - kHeader, replacement);
      replacement = tail;
    }
    if (prev == kEndOfList) {
      block->freeHead = replacement;
    } else {
      block->SetChunk(prev, block->ChunkSize(prev), replacement);
    }
    block->SetChunk(off, n, kInUse);
    return block->bytes() + off + kHeader;
  }
  return nullptr;
}

void* MemoryPool::Alloc(uint32_t n) {
  // Keeps the additions of the header and the block record below from wrapping.
  if (n > 0xFFFFFFFFu - kHeader - sizeof(Block)) throw std::bad_alloc();
  for (Block* b = first_; b != nullptr; b = b->next) {
    if (void* p = TakeFrom(b, n)) return p;
  }
  // At least n plus a header, so the new block's single chunk fits the request and the second
  // TakeFrom succeeds.
  uint32_t bytes = blockSize_ > n + kHeader ? blockSize_ : n + kHeader;
  // Doubled after use: a pool made with 1024 normally appends 1024, then 2048. The test stops the
  // doubling before it overflows.
  if (blockSize_ < 0x80000000u) blockSize_ *= 2;
  return TakeFrom(AddBlock(bytes), n);
}

void MemoryPool::Free(void* p) {
  auto* q = static_cast<uint8_t*>(p);
  for (Block* b = first_; b != nullptr; b = b->next) {
    // The + 1 admits the address just past the block, which is what a zero-byte chunk at the very
    // end has. Null falls below every block and is ignored.
    if (q < b->bytes() + kHeader || q >= b->bytes() + b->size + 1) continue;
    uint32_t off = static_cast<uint32_t>(q - b->bytes()) - kHeader;
    // A second Free of the same chunk would link it into the list twice and
    // make Alloc loop forever.
    if (b->ChunkNext(off) != kInUse) return;
    b->SetChunk(off, b->ChunkSize(off), b->freeHead);
    b->freeHead = off;
    return;
  }
}

void MemoryPool::Reset() {
  // Blocks are kept for reuse, but every pointer handed out before is invalid from here on.
  for (Block* b = first_; b != nullptr; b = b->next) b->MakeOneFreeChunk();
}

void MemoryPool::Release() {
  while (first_ != nullptr) {
    Block* next = first_->next;
    first_->~Block();
    ::operator delete(first_);
    first_ = next;
  }
  blockCount_ = 0;
}
