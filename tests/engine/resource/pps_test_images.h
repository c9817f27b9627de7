/*
 * Builds deterministic pictures from a flag set: the pixels come from a fixed seed, and palette,
 * durations and hot spot are added only when their flag is set. The buffers are allocated here
 * with new[] and given back when the TestImage around them goes.
 */
#pragma once
// Pictures made in code for the ".pps" tests, with runs and noise so that
// both RLE forms and literals occur.

#include <cstring>
#include <vector>

#include "engine/resource/engine_image.h"
#include "engine/resource/pps_codec.h"

// Owns a picture and frees it with FreePps.
struct TestImage {
  EngineImage image;
  TestImage() = default;
  // A copy would hold the same buffers, and both destructors would free them.
  TestImage(const TestImage&) = delete;
  TestImage& operator=(const TestImage&) = delete;
  ~TestImage() { FreePps(image); }
  EngineImage* operator->() { return &image; }
};

inline void FillTestImage(EngineImage& image, uint32_t flags, uint16_t width, uint16_t height,
                          uint16_t frames) {
  image.flags = flags;
  image.width = width;
  image.height = height;
  image.frameCount = frames;
  image.colourKey = (flags & (kImageGlobalPalette | kImageOwnPalette)) ? 7 : 0x00FF00FF;
  image.pixelBytes = uint32_t{width} * height * frames * image.BytesPerPixel();
  image.pixels = new uint8_t[image.pixelBytes];
  uint32_t seed = 12345;
  size_t bpp = static_cast<size_t>(image.BytesPerPixel());
  for (size_t i = 0; i < image.pixelBytes / bpp; ++i) {
    seed = seed * 1103515245 + 12345;
    bool run = (i / 20) % 2 == 0;  // stretches of equal pixels, then noise
    uint8_t* p = image.pixels + i * bpp;
    // Takes the noise from bit 8 upwards, because the lowest bits of such a generator repeat after
    // a few steps.
    for (size_t b = 0; b < bpp; ++b) p[b] = run ? static_cast<uint8_t>(40 + b) : static_cast<uint8_t>(seed >> (8 + b * 5));
    if (bpp == 4 && !(flags & kImageAlpha)) p[3] = 255;
    // Keeps opaque pixels off the colour key: its low byte is 0xFF, so a first byte of 0xFE cannot
    // match.
    if (bpp == 4 && (flags & kImageColourKey) && !(flags & kImageAlpha) && p[0] == 0xFF) p[0] = 0xFE;
  }
  if (flags & kImageOwnPalette) {
    image.paletteEntries = 200;
    // Room for 256 colours, zeroed; the 56 after the 200 used stay black.
    image.palette = new uint8_t[256 * 3]();
    for (int i = 0; i < 200 * 3; ++i) image.palette[i] = static_cast<uint8_t>(i * 7);
  }
  if (flags & kImageGlobalPalette) image.paletteEntries = 256;
  if (flags & kImageDurations) {
    image.durations = new uint32_t[frames];
    for (uint16_t k = 0; k < frames; ++k) image.durations[k] = 100u + k * 10;
  }
  if (flags & kImageHotSpot) {
    image.hotSpotX = -3;
    image.hotSpotY = 9;
  }
}
