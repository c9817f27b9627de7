// Arbitrary bytes as a ".quad" palette file; a palette taken is then searched.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resource/global_palette.h"
#include "fuzz/driver/fuzz_seeds.h"

// Seeds the fuzzer with encoded palettes of 1, 16 and 256 colours, then traps when a palette that
// loads breaks its bounds on count, name end or search result.
std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  for (uint32_t count : {1u, 16u, 256u}) {
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37);
    GlobalPalette palette;
    palette.Set(rgb.data(), count, "调色板");
    const std::vector<uint8_t> file = EncodeQuad(palette);
    seeds.emplace_back(file.begin(), file.end());
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlobalPalette palette;
  if (!palette.LoadQuad(data, size)) return 0;
  // At most 256 entries, and a name whose byte 31 is NUL, so reading it as a C string stops there.
  if (palette.count > 256 || palette.name[31] != 0) __builtin_trap();
  // The input's length supplies the first component: 300 bytes give 44.
  const int index = palette.NearestIndex(size % 256, 7, 200);
  if (index < 0 || index > 255) __builtin_trap();
  return 0;
}
