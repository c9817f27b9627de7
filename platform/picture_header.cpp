#include "platform/picture_header.h"

#include <cstdlib>

namespace platform {
namespace {

uint64_t Le16(std::string_view b, size_t at) { return uint8_t(b[at]) | uint64_t{uint8_t(b[at + 1])} << 8; }
uint64_t Be16(std::string_view b, size_t at) { return uint64_t{uint8_t(b[at])} << 8 | uint8_t(b[at + 1]); }
uint64_t Be32(std::string_view b, size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }
int64_t Le32Signed(std::string_view b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(Le16(b, at) | Le16(b, at + 2) << 16));
}

// The first start-of-frame marker of a JPEG stream.
std::optional<PictureSize> JpegSize(std::string_view b) {
  size_t at = 2;
  while (at + 9 <= b.size()) {
    if (uint8_t(b[at]) != 0xFF) return std::nullopt;
    uint8_t marker = uint8_t(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) return PictureSize{Be16(b, at + 7), Be16(b, at + 5)};
    if (marker == 0xDA) return std::nullopt;  // image data before any frame header
    at += 2 + Be16(b, at + 2);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> DeclaredPictureSize(std::string_view b, PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng:
      if (b.size() < 24) return std::nullopt;
      return PictureSize{Be32(b, 16), Be32(b, 20)};
    case PictureFormat::kGif:
      if (b.size() < 10) return std::nullopt;
      return PictureSize{Le16(b, 6), Le16(b, 8)};
    case PictureFormat::kBmp:
      if (b.size() < 26) return std::nullopt;
      // Rows may be stored top-down, with a negative height.
      return PictureSize{uint64_t(std::llabs(Le32Signed(b, 18))), uint64_t(std::llabs(Le32Signed(b, 22)))};
    case PictureFormat::kJpeg:
      if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return std::nullopt;
      return JpegSize(b);
    case PictureFormat::kTga:
      if (b.size() < 18) return std::nullopt;
      return PictureSize{Le16(b, 12), Le16(b, 14)};
    case PictureFormat::kPcx:
      if (b.size() < 12) return std::nullopt;
      return PictureSize{Le16(b, 8) - Le16(b, 4) + 1, Le16(b, 10) - Le16(b, 6) + 1};
    case PictureFormat::kIco:
    case PictureFormat::kTiff:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace platform
