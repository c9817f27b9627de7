#pragma once
// Base64 with the standard alphabet and "=" padding, as proxy credentials are
// sent. The text form breaks its lines; the byte form, which goes into HTTP
// headers, never does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Base64Coder {
 public:
  // A CR LF pair follows every 72 output characters.
  static std::string EncodeText(const uint8_t* data, size_t size);
  // No line breaks.
  static std::vector<uint8_t> EncodeBytes(const uint8_t* data, size_t size);
};
