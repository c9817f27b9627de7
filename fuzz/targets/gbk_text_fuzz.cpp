// Arbitrary bytes through the GBK text helpers; byte 0 picks a cut length and
// a character to look for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "platform/text.h"

std::vector<std::string> FuzzSeeds() {
  return {std::string(1, 5) + "中文ABC\\]", std::string(1, 2) + platform::Utf8ToGbk("ÄÖ字€ 12.5e3"),
          std::string(1, 9) + "  -2147483649x", std::string(1, 0) + "\xD6\xD0\xFF\x80\x81"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t cut = platform::GbkCutLength(text, data[0]);
  if (cut > data[0] || cut > text.size()) __builtin_trap();
  const std::string utf8 = platform::GbkToUtf8(text);
  platform::Utf8ToGbk(text);
  // Every GBK text that decodes without a replacement comes back unchanged.
  if (utf8.find("\xEF\xBF\xBD") == std::string::npos && platform::Utf8ToGbkExact(utf8) != text) {
    __builtin_trap();
  }
  std::string lower = platform::ToLowerAsciiGbk(text);
  if (!platform::GbkEqualsNoCase(lower, text)) __builtin_trap();
  platform::GbkFind(text, static_cast<char>(data[0] & 0x7F));
  platform::GbkFindLast(text, '\\');
  platform::ParseInt(text);
  platform::ParseDouble(text);
  return 0;
}
