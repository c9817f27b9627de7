#pragma once
// Pictures and targets made in code for the blitter's tests, and the helpers
// that fingerprint a target and save it for a person to look at.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/pixel_buffer.h"
#include "engine/resource/engine_image.h"

enum class PictureKind { kTrueColour, kTrueColourAlpha, kPalette, kPaletteAlpha };

// Owns the bytes that View() points at; keep it alive while drawing.
struct TestPicture {
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> palette;  // 256 x R, G, B, or empty
  EngineImage header;

  EngineImage View() const;
  uint8_t* PixelAt(int x, int y);
};

// A picture with every byte zero: bytes per pixel and flags from the kind.
TestPicture MakePicture(PictureKind kind, int width, int frameHeight, int frames = 1);

struct TestTarget {
  std::vector<uint8_t> pixels;
  PixelBuffer buffer;

  TestTarget(int width, int height, uint32_t fill = 0);
  TestTarget(const TestTarget& other);
  TestTarget& operator=(const TestTarget&) = delete;
  uint32_t At(int x, int y) const;
  void Set(int x, int y, uint32_t bgra);
};

// B, G, R, A packed as the blitter stores them (B in the low byte).
constexpr uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(a) << 24;
}

uint32_t TargetCrc(const TestTarget& target);

// Writes the target as <name>.png into $HG_TEST_OUTPUT (nothing when unset).
void SaveTargetPng(const TestTarget& target, const std::string& name);
