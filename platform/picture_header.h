#pragma once
// The size a picture file says it has, read from its header before anything
// is decoded, so that a small hostile file cannot make the decoder allocate
// gigabytes.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/picture_decoder.h"

namespace platform {

// Largest picture decoded: 64 M pixels, 256 MiB as B,G,R,A.
constexpr uint64_t kMaxPicturePixels = uint64_t{64} << 20;

// Whether a picture of this size is within the cap.
bool FitsPictureCap(uint64_t width, uint64_t height);

struct PictureSize {
  uint64_t width = 0;
  uint64_t height = 0;
};

// Width and height from the header, for the formats whose header says them
// plainly (PNG, GIF, BMP, JPEG, TGA, PCX); nothing when the header cannot be
// read or the format's sizes lie deeper (icons, TIFF).
std::optional<PictureSize> DeclaredPictureSize(std::string_view bytes, PictureFormat format);

// False when the bytes declare a picture that must not reach the image
// library: one above the cap (for icons and cursors, any of the pictures they
// hold; for TIFF, the first directory's), a GIF with a frame the decoder
// cannot take safely (GifFramesAcceptable), or a PCX whose rows have no bytes.
// True when nothing is declared that says so; the library then judges.
bool DeclaredSizeAcceptable(std::string_view bytes, PictureFormat format);

}  // namespace platform
