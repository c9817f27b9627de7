// Arbitrary bytes as a ".pps" picture file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resource/pps_codec.h"
#include "fuzz/driver/fuzz_seeds.h"
#include "tests/engine/resource/pps_test_images.h"

// Test images encoded under four flag sets and five codings make 20 seeds, and the target decodes
// arbitrary bytes, checks the returned size against the image and frees it.
std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  const uint32_t flagSets[] = {kImageAlpha, kImageOwnPalette | kImageAlpha | kImageColourKey,
                               kImageGlobalPalette | kImageAlpha, kImageAlpha | kImageDurations | kImageHotSpot};
  for (uint32_t flags : flagSets) {
    for (int coding : {1, 3, 4, 5, 6}) {
      TestImage in;
      FillTestImage(in.image, flags, 9, 5, (flags & kImageDurations) ? 2 : 1);
      const std::vector<uint8_t> file = EncodePps(in.image, "pal", coding);
      seeds.emplace_back(file.begin(), file.end());
    }
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EngineImage image;
  std::string paletteName;
  const uint32_t bytes = DecodePps(data, size, image, &paletteName);
  // Zero is exempt from the check; any other result must cover at least the image's pixel bytes.
  if (bytes != 0 && bytes < image.pixelBytes) __builtin_trap();
  // Runs after a zero result too, so whatever a decode left in the image is released before the
  // next input.
  FreePps(image);
  return 0;
}
