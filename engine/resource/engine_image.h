#pragma once
// A picture in memory: all frames one under another in one pixel buffer, with
// an optional palette, colour key, frame durations and hot spot.
// pixels, durations and an own palette are new[] arrays; FreePps
// (engine/resource/pps_codec.h) frees them.

#include <cstdint>

enum EngineImageFlags : uint32_t {
  kImageColourKey = 0x01,     // the colour key is in force
  kImageGlobalPalette = 0x02, // palette points at a GlobalPalette's colours (not owned)
  kImageOwnPalette = 0x04,    // palette is the picture's own (owned, always 256 x 3 bytes)
  kImageAlpha = 0x08,         // alpha channel (true colour) or alpha plane (palette)
  kImageDurations = 0x10,     // durations holds one value per frame
  kImageHotSpot = 0x20,       // hotSpotX / hotSpotY are set
};

struct EngineImage {
  uint32_t id = 0;
  uint16_t width = 0;          // frame width
  uint16_t height = 0;         // frame height
  uint8_t* pixels = nullptr;   // frame 0, frame 1, ...; rows top to bottom
  uint32_t pixelBytes = 0;
  uint32_t colourKey = 0x00FF00FF;  // COLORREF, or a palette index (256 = none)
  uint16_t frameCount = 1;
  uint32_t flags = 0;
  uint8_t* palette = nullptr;  // R,G,B triples
  uint16_t paletteEntries = 0;
  uint32_t* durations = nullptr;  // ms per frame
  int16_t hotSpotX = 0;
  int16_t hotSpotY = 0;

  bool IsIndexed() const { return (flags & (kImageGlobalPalette | kImageOwnPalette)) != 0; }
  int BytesPerPixel() const { return IsIndexed() ? ((flags & kImageAlpha) ? 2 : 1) : 4; }
  uint32_t FrameBytes() const { return uint32_t{width} * height * BytesPerPixel(); }
};
