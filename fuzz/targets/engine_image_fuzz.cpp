// Arbitrary bytes as a downloaded picture (a picture in a server's text, a
// chat picture): byte 0 picks the address's extension, the rest is the body,
// decoded into the engine's picture as a download is. A picture taken must
// hold every frame it claims, with its durations and its own palette whole
// (each is read at its end, so the address checker sees a short one).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resource/image_decoder.h"
#include "engine/resource/image_download.h"
#include "fuzz/driver/fuzz_seeds.h"
#include "tests/engine/resource/pps_test_images.h"
#include "tests/platform/picture_fixtures.h"

using namespace picture_fixtures;

namespace {

constexpr const char* kExtensions[] = {".png", ".gif", ".jpg", ".bmp", ".ico",
                                       ".tga", ".pcx", ".tif", ".pps", ".mng"};

std::string Input(size_t extension, const std::string& body) {
  return std::string(1, static_cast<char>(extension)) + body;
}

volatile uint8_t sink;

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::string ico = MakeCur(2, 1, std::vector<uint8_t>(8, 0x7F), 0, 0);
  ico[2] = 1;
  std::vector<std::string> seeds = {
      Input(0, MakePng(2, 2, kPngRgba, std::vector<uint8_t>(16, 9))),
      Input(1, MakeGif(2, 1, std::vector<uint8_t>(12, 40), {{{1, 3}, 10, 3}, {{2, 3}, 25, 3}})),
      Input(2, MakeGreyJpeg(9)),
      Input(3, MakeBmp8(2, 1, {}, {0, 0})),
      Input(4, ico),
  };
  for (uint32_t flags : {kImageOwnPalette | kImageAlpha | kImageColourKey, kImageAlpha | kImageDurations}) {
    TestImage in;
    FillTestImage(in.image, flags, 9, 5, (flags & kImageDurations) ? 2 : 1);
    const std::vector<uint8_t> file = EncodePps(in.image, "", 3);
    seeds.push_back(Input(8, std::string(file.begin(), file.end())));
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  ImageDecoder decoder;
  const std::string url = std::string("http://pictures.example/a") + kExtensions[data[0] % std::size(kExtensions)];
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::optional<DownloadedImage> picture = DecodeDownloadedImage(decoder, url, body);
  if (!picture) return 0;
  const EngineImage& image = *picture->image;
  if (image.width == 0 || image.height == 0 || image.frameCount == 0 ||
      uint64_t{image.FrameBytes()} * image.frameCount > image.pixelBytes || decoder.width != image.width) {
    __builtin_trap();
  }
  sink = image.pixels[image.pixelBytes - 1];
  if (image.flags & kImageDurations) sink = static_cast<uint8_t>(image.durations[image.frameCount - 1]);
  if (image.flags & kImageOwnPalette) sink = image.palette[256 * 3 - 1];
  return 0;
}
