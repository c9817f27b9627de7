#include "net/base64_coder.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLength = 72;

// Calls `put` with each output character, a group of three input bytes at a time.
template <typename Put>
void Encode(const uint8_t* data, size_t size, Put put) {
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    put(kAlphabet[v >> 18]);
    put(kAlphabet[(v >> 12) & 63]);
    put(kAlphabet[(v >> 6) & 63]);
    put(kAlphabet[v & 63]);
  }
  size_t rest = size - i;
  if (rest == 0) return;
  uint32_t v = uint32_t{data[i]} << 16;
  if (rest == 2) v |= uint32_t{data[i + 1]} << 8;
  put(kAlphabet[v >> 18]);
  put(kAlphabet[(v >> 12) & 63]);
  put(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
  put('=');
}

size_t EncodedSize(size_t size) { return (size + 2) / 3 * 4; }

}  // namespace

std::string Base64Coder::EncodeText(const uint8_t* data, size_t size) {
  std::string out;
  size_t chars = EncodedSize(size);
  out.reserve(chars + chars / kLineLength * 2);
  size_t column = 0;
  Encode(data, size, [&](char c) {
    out.push_back(c);
    if (++column == kLineLength) {
      out += "\r\n";
      column = 0;
    }
  });
  return out;
}

std::vector<uint8_t> Base64Coder::EncodeBytes(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(EncodedSize(size));
  Encode(data, size, [&](char c) { out.push_back(static_cast<uint8_t>(c)); });
  return out;
}
