#pragma once
// The three string hashes that turn a resource's full name (GBK bytes) into
// its id and two check keys. All arithmetic wraps at 32 bits.

#include <cstdint>
#include <string_view>

// Each stops at the text's end or at a zero byte, whichever comes first.
uint32_t RSHash(std::string_view text);    // bytes taken as signed; top bit cleared
uint32_t JSHash(std::string_view text);    // bytes taken as signed; top bit cleared
uint32_t BKDRHash(std::string_view text);  // bytes taken as unsigned; all 32 bits
