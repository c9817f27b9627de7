#pragma once
// Mouse cursors from their files: a ".cur" (one picture with a hot spot) or
// an animated ".ani" (pictures shown in steps of given lengths). The result
// is plain pictures; a window toolkit turns it into its own cursor.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

struct CursorImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;  // B,G,R,A rows, top to bottom
  int hotX = 0;
  int hotY = 0;
};

struct CursorStep {
  size_t image = 0;         // index into images
  uint32_t durationMs = 0;  // 0 for a still cursor
};

struct CursorPicture {
  std::vector<CursorImage> images;
  std::vector<CursorStep> steps;  // in showing order; one step for a still cursor
};

// Nothing when the bytes are neither a valid ".cur" nor a valid ".ani".
std::optional<CursorPicture> DecodeCursorFile(std::string_view bytes);

}  // namespace platform
