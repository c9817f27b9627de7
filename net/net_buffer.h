#pragma once
// The library's growable byte buffer in which every wire format is built and
// parsed. Capacity is always a whole multiple of 1024 bytes and never shrinks.
// An explicit request (EnsureCapacity, Reserve) gives the smallest multiple
// that holds it; growth by adding data at least doubles, so building a large
// buffer piece by piece copies it a bounded number of times.

#include <cstddef>
#include <cstdint>
#include <memory>

class NetBuffer {
 public:
  static constexpr size_t kGrain = 1024;

  NetBuffer() = default;
  NetBuffer(const void* data, size_t n) { Append(data, n); }
  NetBuffer(const NetBuffer&) = delete;
  NetBuffer& operator=(const NetBuffer&) = delete;
  NetBuffer(NetBuffer&& other) noexcept;
  NetBuffer& operator=(NetBuffer&& other) noexcept;

  // Empties the buffer and makes sure 1024 bytes are reserved.
  void Reset();
  size_t GetSize() const { return end_ - begin_; }
  size_t GetCapacity() const { return capacity_; }
  bool Empty() const { return end_ == begin_; }

  void Append(const void* data, size_t n);
  void Prepend(const void* data, size_t n);
  // Adds n bytes at the end for the caller to fill; returns where they start.
  uint8_t* AppendSpace(size_t n);
  // Drops min(n, size) bytes from the end: space a read did not fill.
  void DropBack(size_t n);

  // Both copy or drop min(n, size) bytes from the front. A count above the
  // capacity is refused outright (nothing happens, 0 is returned): callers
  // pass such counts only when a length word is corrupt, and taking a partial
  // piece then would hide the fault.
  size_t Read(void* dst, size_t n);
  size_t Discard(size_t n);

  uint8_t* At(size_t offset) { return block_.get() + begin_ + offset; }
  const uint8_t* At(size_t offset) const { return block_.get() + begin_ + offset; }
  uint8_t* Data() { return At(0); }
  const uint8_t* Data() const { return At(0); }

  // Grows to n rounded up to 1024 when the capacity is smaller.
  void EnsureCapacity(size_t n);
  // The same, but only while fewer than n bytes are held.
  void Reserve(size_t n);

 private:
  // Makes room for n more bytes at the end, moving the data to the block start first.
  void MakeRoom(size_t n);

  std::unique_ptr<uint8_t[]> block_;
  size_t capacity_ = 0;
  // The data is [begin_, end_) of the block; dropping from the front only moves begin_.
  size_t begin_ = 0;
  size_t end_ = 0;
};
