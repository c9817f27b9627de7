// Arbitrary bytes as a ".zqr" resource pack: its directory is read from a
// scratch file, as the program opens packs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/resource/resource_pack.h"
#include "fuzz/driver/fuzz_scratch_file.h"
#include "fuzz/driver/fuzz_seeds.h"

// Seeds the fuzzer with two built packs, of one and of three items, then writes each input to disk
// and opens it as a pack directory. The scratch file object is static, so all runs share one path,
// and opening it with "wb" discards the previous input.
std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  const std::vector<std::vector<PackItem>> packs = {
      {{"表情索引.text", ".txt", "a|b|c"}},
      {{"图.imge", ".png", std::string(40, 'p')}, {"声音.wave", ".wav", "RIFF"}, {"x.text", ".txt", "1"}}};
  for (const auto& items : packs) {
    const auto pack = BuildResourcePack(items);
    if (pack) seeds.emplace_back(pack->begin(), pack->end());
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFile scratch("zqr-fuzz", ".zqr");
  const std::string& path = scratch.path;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  // Closed before Open, since buffered bytes may not have reached the file until then.
  std::fclose(file);
  const auto directory = ResourcePackDirectory::Open(path);
  // For a directory of three entries, a walk length of 4 traps.
  if (directory && directory->WalkLength() > directory->entries.size()) __builtin_trap();
  return 0;
}
