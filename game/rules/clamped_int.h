#pragma once
// Money arithmetic of the settlement: products and sums are taken in 64 bits
// and kept to the 32-bit fields of the result record.

#include <algorithm>
#include <cstdint>
#include <limits>

inline int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

inline int32_t ClampedProduct(int32_t a, int32_t b) { return ClampToInt32(int64_t{a} * b); }

inline int32_t ClampedSum(int32_t a, int32_t b) { return ClampToInt32(int64_t{a} + b); }
