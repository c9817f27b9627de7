#include "platform/picture_header.h"

#include <cstdlib>

#include "platform/gif_frames.h"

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

// Each picture of an icon or cursor directory: PNG, or a bitmap whose header
// gives the size (an icon's height counts the mask too).
bool IconPicturesFit(std::string_view b) {
  if (b.size() < 6) return true;
  const size_t count = Le16(b, 4);
  for (size_t i = 0; i < count && 6 + 16 * (i + 1) <= b.size(); ++i) {
    const size_t entry = 6 + 16 * i;
    // The library reads the picture from its offset on, whatever byte count
    // the entry gives, so the check does too.
    const uint64_t offset = Le16(b, entry + 12) | Le16(b, entry + 14) << 16;
    if (offset >= b.size()) continue;
    std::string_view data = b.substr(offset);
    if (data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
      if (data.size() >= 24 && !FitsPictureCap(Be32(data, 16), Be32(data, 20))) return false;
      continue;
    }
    if (data.size() < 12) continue;
    const int64_t header = Le32Signed(data, 0);
    int64_t width = 0, height = 0;
    if (header == 12) {
      width = int64_t(Le16(data, 4));
      height = int64_t(Le16(data, 6));
    } else if (header >= 40) {
      width = Le32Signed(data, 4);
      height = Le32Signed(data, 8);
    } else {
      continue;
    }
    if (width <= 0 || !FitsPictureCap(uint64_t(width), uint64_t(std::llabs(height)))) return false;
  }
  return true;
}

// ImageWidth and ImageLength of the first directory; nothing when either is
// missing.
std::optional<PictureSize> TiffSize(std::string_view b) {
  if (b.size() < 8) return std::nullopt;
  const bool little = b.substr(0, 2) == "II";
  if (!little && b.substr(0, 2) != "MM") return std::nullopt;
  auto u16 = [&](size_t at) { return little ? Le16(b, at) : Be16(b, at); };
  auto u32 = [&](size_t at) { return little ? (Le16(b, at) | Le16(b, at + 2) << 16) : Be32(b, at); };
  const uint64_t directory = u32(4);
  if (directory > b.size() || b.size() - directory < 2) return std::nullopt;
  const uint64_t entries = u16(directory);
  std::optional<uint64_t> width, height;
  for (uint64_t i = 0; i < entries; ++i) {
    const uint64_t at = directory + 2 + 12 * i;
    if (at + 12 > b.size()) break;
    const uint64_t tag = u16(at), type = u16(at + 2);
    if (tag != 256 && tag != 257) continue;
    const uint64_t value = type == 3 ? u16(at + 8) : type == 4 ? u32(at + 8) : 0;
    (tag == 256 ? width : height) = value;
  }
  if (!width || !height) return std::nullopt;
  return PictureSize{*width, *height};
}

}  // namespace

bool FitsPictureCap(uint64_t width, uint64_t height) {
  return width <= kMaxPicturePixels && height <= kMaxPicturePixels && width * height <= kMaxPicturePixels;
}

bool DeclaredSizeAcceptable(std::string_view b, PictureFormat format) {
  switch (format) {
    case PictureFormat::kIco:
      return IconPicturesFit(b);
    case PictureFormat::kTiff: {
      std::optional<PictureSize> size = TiffSize(b);
      return !size || FitsPictureCap(size->width, size->height);
    }
    case PictureFormat::kGif:
      if (!GifFramesAcceptable(b)) return false;
      break;
    case PictureFormat::kPcx:
      // The decoder sizes its row buffer from the bytes per line, a signed
      // count that a broken file makes negative.
      if (b.size() >= 68 && static_cast<int16_t>(Le16(b, 66)) <= 0) return false;
      break;
    default:
      break;
  }
  std::optional<PictureSize> size = DeclaredPictureSize(b, format);
  return !size || FitsPictureCap(size->width, size->height);
}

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
