#pragma once
// The three string hashes that turn a resource's full name (GBK bytes) into
// its id and two check keys. All arithmetic wraps at 32 bits.

#include <cstdint>

uint32_t RSHash(const char* text);    // bytes taken as signed; top bit cleared
uint32_t JSHash(const char* text);    // bytes taken as signed; top bit cleared
uint32_t BKDRHash(const char* text);  // bytes taken as unsigned; all 32 bits
