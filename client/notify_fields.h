#pragma once
// Fields of a notification's data, read within what arrived: the callers
// have checked the length of the fixed fields; texts end at their NUL or at
// the end of the data.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "net/byte_order.h"

inline int32_t NotifyInt(std::span<const uint8_t> data, size_t offset) {
  return offset + 4 <= data.size() ? LoadLEInt32(data.data() + offset) : 0;
}

inline std::string_view NotifyText(std::span<const uint8_t> data, size_t offset) {
  if (offset >= data.size()) return {};
  const char* text = reinterpret_cast<const char*>(data.data() + offset);
  return {text, strnlen(text, data.size() - offset)};
}
