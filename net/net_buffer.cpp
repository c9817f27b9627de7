/*
 * Keeps the data as a window inside one block. Taking bytes from the front only advances the
 * window, and the gap this leaves is used again by MakeRoom and Prepend before a larger block is
 * allocated. Calls that add data may shift or replace the block, so pointers from At, Data or
 * AppendSpace do not outlast them.
 */
#include "net/net_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// 1 and 1024 both give 1024, 1025 gives 2048, and 0 stays 0.
size_t RoundUp(size_t n) {
  return (n + NetBuffer::kGrain - 1) / NetBuffer::kGrain * NetBuffer::kGrain;
}

}  // namespace

// The offsets are zeroed along with the capacity, so the source is left as an empty buffer that
// can be filled again.
NetBuffer::NetBuffer(NetBuffer&& other) noexcept
    : block_(std::move(other.block_)),
      capacity_(std::exchange(other.capacity_, 0)),
      begin_(std::exchange(other.begin_, 0)),
      end_(std::exchange(other.end_, 0)) {}

NetBuffer& NetBuffer::operator=(NetBuffer&& other) noexcept {
  if (this != &other) {
    block_ = std::move(other.block_);
    capacity_ = std::exchange(other.capacity_, 0);
    begin_ = std::exchange(other.begin_, 0);
    end_ = std::exchange(other.end_, 0);
  }
  return *this;
}

void NetBuffer::Reset() {
  begin_ = end_ = 0;
  EnsureCapacity(kGrain);
}

void NetBuffer::EnsureCapacity(size_t n) {
  if (n <= capacity_) return;
  size_t capacity = RoundUp(n);
  auto block = std::make_unique_for_overwrite<uint8_t[]>(capacity);
  size_t size = GetSize();
  // An empty buffer may have no block yet, and memcpy must not get a null pointer even for 0
  // bytes.
  if (size != 0) std::memcpy(block.get(), block_.get() + begin_, size);
  block_ = std::move(block);
  capacity_ = capacity;
  begin_ = 0;
  end_ = size;
}

void NetBuffer::Reserve(size_t n) {
  if (GetSize() < n) EnsureCapacity(n);
}

void NetBuffer::MakeRoom(size_t n) {
  size_t size = GetSize();
  // With capacity 1024 and data at 600..1000, 20 more bytes fit as they are. 100 more would end at
  // 1100, so the 400 bytes move to the front. 700 more need 1100 in all and bring a new block of
  // 2048.
  if (end_ + n <= capacity_) return;
  if (size + n <= capacity_) {
    std::memmove(block_.get(), block_.get() + begin_, size);
    begin_ = 0;
    end_ = size;
    return;
  }
  EnsureCapacity(std::max(size + n, 2 * capacity_));
}

void NetBuffer::Append(const void* data, size_t n) {
  if (n == 0) return;
  // May move or free the block, so `data` must not point into this buffer.
  MakeRoom(n);
  std::memcpy(block_.get() + end_, data, n);
  end_ += n;
}

uint8_t* NetBuffer::AppendSpace(size_t n) {
  MakeRoom(n);
  uint8_t* start = block_.get() + end_;
  end_ += n;
  return start;
}

void NetBuffer::DropBack(size_t n) {
  end_ -= n < GetSize() ? n : GetSize();
  // Going back to the block start once empty makes the whole capacity usable without a move.
  if (begin_ == end_) begin_ = end_ = 0;
}

void NetBuffer::Prepend(const void* data, size_t n) {
  if (n == 0) return;
  // A gap left by earlier reads takes the bytes without moving the data.
  if (begin_ >= n) {
    begin_ -= n;
    std::memcpy(block_.get() + begin_, data, n);
    return;
  }
  MakeRoom(n);
  size_t size = GetSize();
  // The ranges overlap, hence memmove; begin_ is read after MakeRoom, which may have set it to 0.
  std::memmove(block_.get() + begin_ + n, block_.get() + begin_, size);
  std::memcpy(block_.get() + begin_, data, n);
  end_ += n;
}

size_t NetBuffer::Read(void* dst, size_t n) {
  if (n > capacity_) return 0;
  size_t count = n < GetSize() ? n : GetSize();
  if (count != 0) std::memcpy(dst, block_.get() + begin_, count);
  begin_ += count;
  if (begin_ == end_) begin_ = end_ = 0;
  return count;
}

size_t NetBuffer::Discard(size_t n) {
  if (n > capacity_) return 0;
  size_t count = n < GetSize() ? n : GetSize();
  begin_ += count;
  if (begin_ == end_) begin_ = end_ = 0;
  return count;
}
