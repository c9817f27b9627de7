#pragma once
// Conversion of the 32-bit back buffer (B, G, R, A) to the device's pixel format.

#include <cstddef>
#include <cstdint>

// RGB 565: the top 5 bits of red, 6 of green and 5 of blue.
inline uint16_t PixelTo565(uint32_t p) {
  return static_cast<uint16_t>((((p >> 10) << 5) & 0x7FF) | ((p >> 3) & 0x1F) | ((p >> 19) << 11));
}

// `count` pixels of `src` to 2 bytes (565) or 3 bytes (B, G, R) each.
void ConvertTo565(const uint8_t* src, uint16_t* dst, size_t count);
void ConvertTo24(const uint8_t* src, uint8_t* dst, size_t count);
