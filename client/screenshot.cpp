/*
 * Takes the screen's pixels from the installed grabber, converts them to packed RGB and passes
 * them to the JPEG writer; a failure at one stage ends the save with false. The rows stay in the
 * grabbed order, so the writer gets the bottom row first.
 */
#include "client/screenshot.h"

#include "client/jpeg_writer.h"

namespace {

ScreenGrabber grabber;  // UI thread only

// Five bits widened to eight as the screenshots always have been.
uint8_t Widen5(unsigned v) { return v == 0 ? 0 : v == 31 ? 255 : static_cast<uint8_t>(8 * v + 8); }

}  // namespace

void SetScreenGrabber(ScreenGrabber screenGrabber) { grabber = std::move(screenGrabber); }

std::optional<std::vector<uint8_t>> ScreenBitsToRgb(const ScreenBits& screen) {
  const size_t bytesPerPixel = static_cast<size_t>(screen.bitsPerPixel / 8);
  if ((screen.bitsPerPixel != 32 && screen.bitsPerPixel != 16) || screen.width <= 0 ||
      screen.height <= 0) {
    return std::nullopt;
  }
  const size_t width = static_cast<size_t>(screen.width);
  const size_t height = static_cast<size_t>(screen.height);
  // The first test also ensures that the stride is not zero before the division. Dividing instead
  // of multiplying stride by height avoids overflow.
  if (screen.stride < width * bytesPerPixel || screen.bits.size() / screen.stride < height) {
    return std::nullopt;
  }
  std::vector<uint8_t> rgb(width * height * 3);
  uint8_t* out = rgb.data();
  for (size_t y = 0; y < height; ++y) {
    // Rows start at multiples of the stride, so padding is skipped: 3 pixels of 16 bits use 6
    // bytes of a stride of 8.
    const uint8_t* row = screen.bits.data() + y * screen.stride;
    for (size_t x = 0; x < width; ++x, out += 3) {
      const uint8_t* p = row + x * bytesPerPixel;
      if (bytesPerPixel == 4) {
        out[0] = p[2], out[1] = p[1], out[2] = p[0];
      } else {
        const unsigned v = p[0] | p[1] << 8;
        // The word 0x7C00 has red 31 and no green or blue, which gives 255, 0, 0.
        out[0] = Widen5(v >> 10 & 31), out[1] = Widen5(v >> 5 & 31), out[2] = Widen5(v & 31);
      }
    }
  }
  return rgb;
}

bool SaveScreenshotJpeg(std::string_view path, int quality) {
  if (!grabber) return false;
  const std::optional<ScreenBits> screen = grabber();
  if (!screen) return false;
  const auto rgb = ScreenBitsToRgb(*screen);
  return rgb && SaveRgbAsJpeg(path, *rgb, screen->width, screen->height, quality);
}
