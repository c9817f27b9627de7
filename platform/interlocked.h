#pragma once
// A 32-bit counter shared between threads, with the interlocked operations the
// program uses: increments and decrements give the new value, an exchange the
// old one. It wraps like the 32-bit counters it replaces.

#include <atomic>
#include <cstdint>

namespace platform {

class InterlockedCounter {
 public:
  explicit InterlockedCounter(int32_t value = 0) : value_(value) {}
  int32_t Increment() { return Wrap(value_.fetch_add(1), 1u); }
  int32_t Decrement() { return Wrap(value_.fetch_sub(1), 0xFFFFFFFFu); }
  int32_t Exchange(int32_t value) { return value_.exchange(value); }
  int32_t Get() const { return value_.load(); }

 private:
  static int32_t Wrap(int32_t old, uint32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(old) + step);
  }
  std::atomic<int32_t> value_;
};

}  // namespace platform
