#pragma once
// The run-length code of ".pps" planes. A plane is a row of units of 1 byte
// (index and alpha planes) or 3 bytes (true-colour B,G,R). Each group starts
// with a control byte: low 2 bits the operation (0 short run, 1 short literal,
// 2 long run, 3 long literal), upper 6 bits the count or its low part; the
// long forms add a byte with count / 64. A group holds at most 16383 units.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kRleMaxGroup = 16383;

// The coded size of `units` units, without coding them.
size_t RleEncodedSize(const uint8_t* plane, size_t units, size_t unitBytes);
std::vector<uint8_t> RleEncode(const uint8_t* plane, size_t units, size_t unitBytes);
// Decodes exactly `units` units into `out`. False when the stream is
// malformed, would write past the end of `out`, or leaves part of it unfilled.
bool RleDecode(const uint8_t* code, size_t codeSize, uint8_t* out, size_t units, size_t unitBytes);
