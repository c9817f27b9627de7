// Resource lookups by name (target: about 300 ns with 3000 records) and the
// decoding of a 512 x 512 picture of coding type 6 (target: about 3 ms).

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/resource/pps_codec.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"

namespace {

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("图片" + std::to_string(i) + ".imge");
  return names;
}

void RegisterAll(ResourceManager& manager, const std::vector<std::string>& names) {
  for (const std::string& name : names) manager.Register(name, "skins\\pack.zqr", RF_IN_PACK, kTypeImage, kFormatPps, 0, 1);
}

void BM_FindByNameUnlocked3000(benchmark::State& state) {
  ResourceManager manager;
  std::vector<std::string> names = Names(3000);
  RegisterAll(manager, names);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager.FindByNameUnlocked(names[i]));
    i = (i + 7) % names.size();
  }
}
BENCHMARK(BM_FindByNameUnlocked3000);

// The locked lookup of a loaded record (the path every frame's drawing takes).
void BM_FindByNameLocked3000(benchmark::State& state) {
  ResourceManager manager;
  std::vector<std::string> names = Names(3000);
  for (const std::string& name : names) {
    manager.RegisterGenerated(name, RF_LOADED, kTypeImage, kFormatPps, EngineImagePtr(new EngineImage));
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager.FindByName(names[i]));
    i = (i + 7) % names.size();
  }
}
BENCHMARK(BM_FindByNameLocked3000);

// A picture with flat areas, gradients and noise, like the game's art.
std::vector<uint8_t> Picture512() {
  EngineImage image;
  image.width = 512;
  image.height = 512;
  image.flags = kImageAlpha;
  image.pixelBytes = 512 * 512 * 4;
  std::vector<uint8_t> pixels(image.pixelBytes);
  uint32_t seed = 1;
  for (size_t y = 0; y < 512; ++y) {
    for (size_t x = 0; x < 512; ++x) {
      uint8_t* p = &pixels[(y * 512 + x) * 4];
      seed = seed * 1103515245 + 12345;
      bool flat = (x / 64 + y / 64) % 3 == 0;
      p[0] = flat ? 30 : static_cast<uint8_t>(x);
      p[1] = flat ? 60 : static_cast<uint8_t>(y);
      p[2] = flat ? 90 : static_cast<uint8_t>((seed >> 16) & 0x0F);
      p[3] = flat ? 0 : 255;
    }
  }
  image.pixels = pixels.data();
  std::vector<uint8_t> file = EncodePps(image, nullptr, kPpsSmallest);
  image.pixels = nullptr;
  return file;
}

void BM_DecodePps512Type6(benchmark::State& state) {
  std::vector<uint8_t> file = Picture512();
  for (auto _ : state) {
    EngineImage image;
    benchmark::DoNotOptimize(DecodePps(file.data(), file.size(), image, nullptr));
    FreePps(image);
  }
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_DecodePps512Type6)->Unit(benchmark::kMillisecond);

// The peer: zlib alone inflating the same two planes, the floor of the decode.
void BM_InflatePlanesOnly(benchmark::State& state) {
  std::vector<uint8_t> file = Picture512();
  auto at32 = [&](size_t at) {
    return uint32_t{file[at]} | uint32_t{file[at + 1]} << 8 | uint32_t{file[at + 2]} << 16 |
           uint32_t{file[at + 3]} << 24;
  };
  uint32_t colourSize = at32(32 + 8);
  uint32_t alphaSize = at32(32 + 12);
  const uint8_t* colour = file.data() + 32 + 20;
  std::vector<uint8_t> out(512 * 512 * 3);
  for (auto _ : state) {
    uLongf length = out.size();
    // Frame flag 0x20: the colour plane is zlib in this picture.
    benchmark::DoNotOptimize(uncompress(out.data(), &length, colour, colourSize));
    length = 512 * 512;
    benchmark::DoNotOptimize(uncompress(out.data(), &length, colour + colourSize, alphaSize));
  }
}
BENCHMARK(BM_InflatePlanesOnly)->Unit(benchmark::kMillisecond);

}  // namespace
