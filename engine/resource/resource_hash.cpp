#include "engine/resource/resource_hash.h"

// `char` is unsigned on some targets, so every byte goes through an explicit
// int8_t or uint8_t: the stored ids depend on the signed reading.

uint32_t RSHash(std::string_view text) {
  uint32_t a = 63689;
  const uint32_t b = 378551;
  uint32_t hash = 0;
  for (char c : text) {
    if (c == 0) break;
    hash = hash * a + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    a *= b;
  }
  return hash & 0x7FFFFFFFu;
}

uint32_t JSHash(std::string_view text) {
  uint32_t hash = 1315423911u;
  for (char c : text) {
    if (c == 0) break;
    hash ^= (hash << 5) + (hash >> 2) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
  }
  return hash & 0x7FFFFFFFu;
}

uint32_t BKDRHash(std::string_view text) {
  uint32_t hash = 0;
  for (char c : text) {
    if (c == 0) break;
    hash = hash * 31 + static_cast<uint8_t>(c);
  }
  return hash;
}
