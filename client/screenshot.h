#pragma once
// Screenshots of the whole screen as JPEG files. The window system's side
// installs the grabber that copies the screen.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The screen's pixels at its own depth: `height` rows of `stride` bytes,
// from the bottom of the screen to the top. 32 bits: B, G, R, x per pixel;
// 16 bits: little-endian 5-5-5 words, red highest.
struct ScreenBits {
  int bitsPerPixel = 0;
  int width = 0;
  int height = 0;
  size_t stride = 0;
  std::vector<uint8_t> bits;
};
using ScreenGrabber = std::function<std::optional<ScreenBits>()>;
void SetScreenGrabber(ScreenGrabber grabber);

// R, G, B bytes per pixel, rows still bottom-up; nothing for another depth
// or bits shorter than their size says.
std::optional<std::vector<uint8_t>> ScreenBitsToRgb(const ScreenBits& screen);

// Nothing is saved without a grabber, or for a screen of another depth.
bool SaveScreenshotJpeg(std::string_view path, int quality);
