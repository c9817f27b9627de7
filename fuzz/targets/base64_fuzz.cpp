// Arbitrary bytes as Base64 text, decoded in both forms; what decodes, and the
// input itself as bytes, must come back whole through the encoders (the check
// traps).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "net/base64_coder.h"

std::vector<std::string> FuzzSeeds() {
  const std::string credentials = "user:secret";
  const std::vector<uint8_t> bytes =
      Base64Coder::EncodeBytes(reinterpret_cast<const uint8_t*>(credentials.data()), credentials.size());
  return {std::string(bytes.begin(), bytes.end()), Base64Coder::EncodeText(bytes.data(), bytes.size()) + "\r\n",
          "QQ", "QUI", "QUJD="};
}

namespace {

// Both encoders' output decodes to `plain` again.
bool RoundTrips(const std::vector<uint8_t>& plain) {
  std::vector<uint8_t> again;
  const std::vector<uint8_t> encoded = Base64Coder::EncodeBytes(plain.data(), plain.size());
  if (!Base64Coder::DecodeBytes(encoded.data(), encoded.size(), again) || again != plain) return false;
  return Base64Coder::DecodeText(Base64Coder::EncodeText(plain.data(), plain.size()), again) && again == plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> text, bytes;
  const bool textOk = Base64Coder::DecodeText(std::string(reinterpret_cast<const char*>(data), size), text);
  const bool bytesOk = Base64Coder::DecodeBytes(data, size, bytes);
  if (textOk != bytesOk || text != bytes) __builtin_trap();
  if (!RoundTrips(bytes) || !RoundTrips(std::vector<uint8_t>(data, data + size))) __builtin_trap();
  return 0;
}
