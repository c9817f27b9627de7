#pragma once
// Counts a scope in an interlocked counter, uncounting it on every exit path.

#include <atomic>
#include <cstdint>

class NetCountGuard {
 public:
  explicit NetCountGuard(std::atomic<int32_t>& counter) : counter_(counter) { ++counter_; }
  ~NetCountGuard() { --counter_; }
  NetCountGuard(const NetCountGuard&) = delete;
  NetCountGuard& operator=(const NetCountGuard&) = delete;

 private:
  std::atomic<int32_t>& counter_;
};
