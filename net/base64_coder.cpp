/*
 * Converts bytes to Base64 and back. Both encoders share Encode, which passes each character to a
 * callback, so only EncodeText's callback knows about lines. Both decoders share Decode, which
 * gathers six bits per character and puts out three bytes for every four characters.
 */
#include "net/base64_coder.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of 4, so a line break never splits a group.
constexpr size_t kLineLength = 72;

// Calls `put` with each output character, a group of three input bytes at a time.
template <typename Put>
void Encode(const uint8_t* data, size_t size, Put put) {
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    // The bytes of "Man" form 0x4D616E, whose four 6-bit parts are written as "TWFu".
    uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    put(kAlphabet[v >> 18]);
    put(kAlphabet[(v >> 12) & 63]);
    put(kAlphabet[(v >> 6) & 63]);
    put(kAlphabet[v & 63]);
  }
  size_t rest = size - i;
  if (rest == 0) return;
  // The missing bytes count as zero bits: "M" alone gives "TQ==" and "Ma" gives "TWE=".
  uint32_t v = uint32_t{data[i]} << 16;
  if (rest == 2) v |= uint32_t{data[i + 1]} << 8;
  put(kAlphabet[v >> 18]);
  put(kAlphabet[(v >> 12) & 63]);
  put(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
  put('=');
}

// Rounds up to whole groups: 4 bytes take 8 characters, 0 bytes take none.
size_t EncodedSize(size_t size) { return (size + 2) / 3 * 4; }

// The 6-bit value of each alphabet character, -1 for the rest.
struct DecodeTable {
  int8_t value[256];
  DecodeTable() {
    for (int8_t& v : value) v = -1;
    for (int i = 0; i < 64; ++i) value[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  }
};

bool Decode(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  // Built on the first call and shared afterwards; the language makes this initialisation
  // thread-safe.
  static const DecodeTable table;
  out.clear();
  // Enough for every whole group plus the two bytes a short last group can give: 7 characters
  // reserve 5.
  out.reserve(size / 4 * 3 + 2);
  uint32_t group = 0;
  int count = 0;
  for (size_t i = 0; i < size; ++i) {
    uint8_t c = data[i];
    // Whatever follows the first "=" is not examined, not even for characters outside the
    // alphabet.
    if (c == '=') break;
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    int v = table.value[c];
    if (v < 0) {
      out.clear();
      return false;
    }
    group = (group << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(group >> 16));
      out.push_back(static_cast<uint8_t>(group >> 8));
      out.push_back(static_cast<uint8_t>(group));
      group = 0;
      count = 0;
    }
  }
  if (count == 1) {
    out.clear();
    return false;
  }
  if (count >= 2) {
    // Moves the bits to where a full group has them: "TQ" gives 0x4D0, shifted by 12 to 0x4D0000,
    // so the top byte is 0x4D. Spare low bits are dropped without a check.
    group <<= 6 * (4 - count);
    out.push_back(static_cast<uint8_t>(group >> 16));
    if (count == 3) out.push_back(static_cast<uint8_t>(group >> 8));
  }
  return true;
}

}  // namespace

std::string Base64Coder::EncodeText(const uint8_t* data, size_t size) {
  std::string out;
  size_t chars = EncodedSize(size);
  out.reserve(chars + chars / kLineLength * 2);
  size_t column = 0;
  Encode(data, size, [&](char c) {
    out.push_back(c);
    // The break comes right after the 72nd character, so 54 input bytes give one full line that
    // still ends in CR LF.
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

bool Base64Coder::DecodeText(const std::string& text, std::vector<uint8_t>& out) {
  return Decode(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out);
}

bool Base64Coder::DecodeBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  return Decode(data, size, out);
}
