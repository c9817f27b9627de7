/*
 * Reads and writes 32-bit little-endian values on hosts of either byte order.
 */
#pragma once
// Every integer on the wire is a little-endian 32-bit value.

#include <bit>
#include <cstdint>
#include <cstring>

inline uint32_t LoadLE32(const void* p) {
  uint32_t v;
  // Copying bytes lets p have any alignment.
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

inline void StoreLE32(void* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
}

// The bits are kept as they are: FF FF FF FF reads as -1.
inline int32_t LoadLEInt32(const void* p) { return static_cast<int32_t>(LoadLE32(p)); }
inline void StoreLEInt32(void* p, int32_t v) { StoreLE32(p, static_cast<uint32_t>(v)); }
