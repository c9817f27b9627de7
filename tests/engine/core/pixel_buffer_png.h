#pragma once
// Saves a frame as <name> into $HG_TEST_OUTPUT for a person to look at
// (nothing when the variable is unset).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/pixel_buffer.h"
#include "tests/platform/picture_fixtures.h"

inline void SavePixelBufferPng(const PixelBuffer& b, const char* name) {
  const char* out = std::getenv("HG_TEST_OUTPUT");
  if (out == nullptr || *out == 0) return;
  std::vector<uint8_t> rgb;
  for (int i = 0; i < b.width * b.height; ++i) {
    const uint8_t* p = b.pixels + static_cast<size_t>(i) * 4;  // B, G, R, A
    rgb.insert(rgb.end(), {p[2], p[1], p[0]});
  }
  std::filesystem::create_directories(out);
  std::ofstream(std::filesystem::path(out) / name, std::ios::binary)
      << picture_fixtures::MakePng(static_cast<uint32_t>(b.width), static_cast<uint32_t>(b.height),
                                   picture_fixtures::kPngRgb, rgb);
}
