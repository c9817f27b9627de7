#pragma once
// CRC-32 of ISO-HDLC and IEEE 802.3 (reflected polynomial 0x04C11DB7, register
// starting at all ones, result inverted): the same values as zlib's crc32.

#include <cstddef>
#include <cstdint>

// The CRC of a block; a null block or length 0 gives 0.
uint32_t ComputeCrc32(const void* data, size_t length);
// Continues `crc` (a finished CRC, 0 to start) over more bytes, as zlib's crc32.
uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t length);
