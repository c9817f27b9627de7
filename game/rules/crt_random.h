#pragma once
// The C runtime's rand(): peers that seed alike draw alike, so the rules'
// choices can be replayed. RAND_MAX is 32767.

#include <cstdint>

class CrtRandom {
 public:
  static constexpr int kRandMax = 32767;

  void Seed(uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  // Next() mod n; n must be non-zero.
  int Below(int n) { return Next() % n; }

 private:
  uint32_t state_ = 1;  // the runtime's state before any srand
};
