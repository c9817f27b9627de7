// Arbitrary bytes as a ".cur" or ".ani" file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "platform/cursor_file.h"
#include "tests/platform/picture_fixtures.h"

using namespace picture_fixtures;

std::vector<std::string> FuzzSeeds() {
  // Pixel data is four bytes a pixel: 2 x 2 needs 16 bytes here, and 3 x 1 needs 12 below.
  const std::string small = MakeCur(2, 2, std::vector<uint8_t>(16, 0x80), 1, 1);
  const std::string other = MakeCur(3, 1, std::vector<uint8_t>(12, 0x20), 0, 0);
  return {small, other, MakeAni({small, other}, 3, 6, {1, 0, 1}, {30, 6, 60}),
          MakeAni({small}, 1, 12, {}, {})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The result is dropped, since refusing the bytes is as good an outcome as decoding them; only a
  // crash, a hang or a sanitizer report counts.
  platform::DecodeCursorFile(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
