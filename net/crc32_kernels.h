#pragma once
// The two ways CRC-32 is computed. Both take and return a finished CRC, as
// UpdateCrc32 does; tests run both against each other.

#include <cstddef>
#include <cstdint>

// Slicing by eight, for CPUs without carry-less multiply.
uint32_t Crc32Portable(uint32_t crc, const uint8_t* data, size_t length);
// Folding with carry-less multiply; call only when CpuHasClmul().
uint32_t Crc32Clmul(uint32_t crc, const uint8_t* data, size_t length);
bool CpuHasClmul();
// The same folding four times as wide (AVX-512 carry-less multiply); call
// only when CpuHasWideClmul().
uint32_t Crc32WideClmul(uint32_t crc, const uint8_t* data, size_t length);
bool CpuHasWideClmul();
