#pragma once
// Base64 with the standard alphabet and "=" padding, as proxy credentials are
// sent. The text form breaks its lines; the byte form, which goes into HTTP
// headers, never does. The decoders skip CR, LF, space and tab and stop at the
// first "="; a last group of two or three characters without padding gives
// its one or two bytes.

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

  // False, with `out` empty, for a character outside the alphabet or a last
  // group of one character (it holds no whole byte).
  static bool DecodeText(const std::string& text, std::vector<uint8_t>& out);
  static bool DecodeBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
};
