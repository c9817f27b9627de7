// Arbitrary bytes as a picture file: byte 0 picks the format, the rest is the
// file. Both the header check and the decoder see it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "platform/picture_decoder.h"
#include "platform/picture_header.h"
#include "tests/platform/picture_fixtures.h"

using namespace picture_fixtures;
using platform::PictureFormat;

namespace {

// Byte 0 is taken modulo the table's size, so any value picks an entry: 10 % 8 = 2 gives kJpeg.
// Reordering the entries changes which format a stored input exercises.
constexpr PictureFormat kFormats[] = {PictureFormat::kBmp, PictureFormat::kGif,  PictureFormat::kJpeg,
                                      PictureFormat::kPng, PictureFormat::kIco,  PictureFormat::kTiff,
                                      PictureFormat::kTga, PictureFormat::kPcx};

// The target reads this leading byte as an index into kFormats, so a seed reaches its own format
// only where the enum value, modulo 8, is that format's position in the table.
std::string Input(PictureFormat format, const std::string& file) {
  return std::string(1, static_cast<char>(format)) + file;
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::string ico = MakeCur(2, 1, std::vector<uint8_t>(8, 0x7F), 0, 0);
  // Offset 2 of the header holds the type, 2 for a cursor and 1 for an icon, so this turns the
  // cursor file into an icon.
  ico[2] = 1;
  return {Input(PictureFormat::kPng, MakePng(2, 2, kPngRgba, std::vector<uint8_t>(16, 9))),
          Input(PictureFormat::kGif, MakeGif(2, 1, std::vector<uint8_t>(12, 40), {{{1, 3}, 10, 3}, {{2, 3}, 25, 3}})),
          Input(PictureFormat::kBmp, MakeBmp8(2, 1, {}, {0, 0})),
          Input(PictureFormat::kJpeg, MakeGreyJpeg(9)),
          Input(PictureFormat::kIco, ico)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const PictureFormat format = kFormats[data[0] % std::size(kFormats)];
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The answer is dropped, so the decoder also gets files that the header check refuses.
  platform::DeclaredSizeAcceptable(file, format);
  platform::DecodePicture(file, format);
  return 0;
}
