#pragma once
// A byte pattern in which every 4-byte word is different, for checking that a
// record's field list puts each byte where its layout says.

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/record_io.h"

static_assert(std::endian::native == std::endian::little,
              "the layout checks compare the wire form with the host's memory");

inline std::vector<uint8_t> WordPattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i / 4 * 7 + i % 4 + 1);
  return bytes;
}

// Reads the pattern through the field list (no range checks) and reports
// whether the record's memory and its written form both equal the pattern.
template <class R>
bool FieldListMatchesLayout() {
  const std::vector<uint8_t> pattern = WordPattern(sizeof(R));
  R record{};
  RecordReader reader(pattern.data());
  Transfer(reader, record);
  const auto written = RecordBytes(record);
  return std::memcmp(&record, pattern.data(), sizeof(R)) == 0 &&
         std::memcmp(written.data(), pattern.data(), sizeof(R)) == 0;
}
