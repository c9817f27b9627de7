/*
 * Repacks 4-byte pixels into the two narrower device layouts, one pixel at a time; going through
 * memcpy means the source needs no 32-bit alignment.
 */
#include "engine/render/device_format.h"

#include <cstring>

void ConvertTo565(const uint8_t* src, uint16_t* dst, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t p;
    std::memcpy(&p, src + i * 4, 4);
    dst[i] = PixelTo565(p);
  }
}

void ConvertTo24(const uint8_t* src, uint8_t* dst, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    dst[i * 3 + 0] = src[i * 4 + 0];
    dst[i * 3 + 1] = src[i * 4 + 1];
    dst[i * 3 + 2] = src[i * 4 + 2];
  }
}
