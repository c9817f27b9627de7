// Arbitrary bytes as a file the cipher stage runs over block by block. Byte 0
// picks the block size (1 to 128) and whether the cipher is on; the rest is
// the file. It is decomposed as it is (a file of stages from anywhere); then
// composed, and the stages decomposed at their own size must give the file
// back (the check traps).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "net/codec_flags.h"
#include "net/message_codec.h"

namespace {

constexpr uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

struct Scratch {
  std::string Path(const char* name) const { return stem + name; }
  ~Scratch() {
    for (const char* name : {"plain", "sealed", "back", "opened"}) std::remove(Path(name).c_str());
  }
  std::string stem = "/tmp/hg-cipher-file-fuzz-" + std::to_string(getpid()) + "-";
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  const std::string text = "gold nugget, diamond, gold nugget, stone, bag of money; ";
  std::vector<std::string> seeds = {std::string(1, '\x63') + text + text, std::string(1, '\x0F') + text};
  // A file of stages as the cipher writes them, to be opened.
  const Scratch scratch;
  std::ofstream(scratch.Path("plain"), std::ios::binary) << text;
  MessageCodec codec(CodecSettings(kKey, 128, kStageAes, 0));
  if (codec.TransformFile(scratch.Path("plain"), scratch.Path("sealed"), 36, kCodecCompose)) {
    seeds.push_back(std::string(1, '\x23') + Read(scratch.Path("sealed")));
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Scratch scratch;
  if (size < 1) return 0;
  const size_t block = 1 + (data[0] & 0x7F);
  const bool cipher = (data[0] & 0x80) == 0;
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::ofstream(scratch.Path("plain"), std::ios::binary) << file;
  MessageCodec codec(CodecSettings(kKey, 128, cipher ? kStageAes : 0, 0));
  codec.TransformFile(scratch.Path("plain"), scratch.Path("opened"), block, kCodecDecompose);

  if (!codec.TransformFile(scratch.Path("plain"), scratch.Path("sealed"), block, kCodecCompose)) __builtin_trap();
  const size_t stage = StageHeader::kSize + (cipher ? block - block % 16 + 16 : block);
  if (!codec.TransformFile(scratch.Path("sealed"), scratch.Path("back"), stage, kCodecDecompose) ||
      Read(scratch.Path("back")) != file) {
    __builtin_trap();
  }
  return 0;
}
