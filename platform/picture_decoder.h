#pragma once
// Decodes pictures of the common file formats from memory into plain frames:
// palette indices or B,G,R,A bytes, rows top to bottom. Safe to call from any
// thread. Nothing here knows the engine's picture record; the engine's loader
// turns the frames into one.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

enum class PictureFormat { kBmp, kGif, kJpeg, kPng, kIco, kTiff, kTga, kPcx };

struct PictureRgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const PictureRgb&) const = default;
};

struct PictureFrame {
  // width x height units: 1 byte (an index) for a paletted picture, else
  // 4 bytes B,G,R,A.
  std::vector<uint8_t> pixels;
  uint32_t delayMs = 0;  // how long an animation shows the frame
};

struct DecodedPicture {
  int width = 0;
  int height = 0;
  // Paletted pictures: R,G,B per entry, 1 to 256 entries; empty for true colour.
  std::vector<uint8_t> palette;
  int transparentIndex = -1;  // paletted: the index that stands for no colour, or -1
  // True colour: whether the alpha bytes are the file's own; without it every
  // alpha byte is 255.
  bool hasAlpha = false;
  std::optional<PictureRgb> transparentColour;  // true colour: the file's see-through colour
  // One frame, or the frames of an animation, each a whole picture (later
  // frames already drawn over the earlier ones as the file says).
  std::vector<PictureFrame> frames;

  bool IsIndexed() const { return !palette.empty(); }
  int PaletteEntries() const { return static_cast<int>(palette.size() / 3); }
};

// Nothing when the bytes are not a picture of that format, one of 0 x 0, or
// one whose header declares more than kMaxPicturePixels (picture_header.h).
std::optional<DecodedPicture> DecodePicture(std::string_view bytes, PictureFormat format);

// Called by a thread of the program's own that decoded pictures, as it ends:
// the image library keeps state (its error text) for each thread it did not
// start itself, and frees it only so.
void EndPictureDecodingThread();

}  // namespace platform
