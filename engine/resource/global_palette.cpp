/*
 * Fills a palette from colour triples or from ".quad" bytes, searches it for the entry closest to
 * a colour, and writes the file form back. Both ways of filling go through one routine that clears
 * the name and the table first, so no colours of a longer earlier palette survive.
 */
#include "engine/resource/global_palette.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void GlobalPalette::Set(const uint8_t* rgb, uint32_t colourCount, const char* paletteName) {
  std::memset(name, 0, sizeof name);
  // At most 31 bytes are copied over the zeroed name, which keeps its last byte zero.
  if (paletteName) std::memcpy(name, paletteName, strnlen(paletteName, sizeof name - 1));
  count = std::min<uint32_t>(colourCount, 256);
  std::memset(colours, 0, sizeof colours);
  if (rgb) std::memcpy(colours, rgb, size_t{count} * 3);
}

bool GlobalPalette::LoadQuad(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size < kQuadHeaderSize) return false;
  uint32_t n = bytes[32] | bytes[33] << 8;
  if (n > 256 || size < kQuadHeaderSize + size_t{n} * 3) return false;
  char fileName[sizeof name];
  std::memcpy(fileName, bytes, sizeof fileName);
  fileName[sizeof fileName - 1] = 0;  // a name without its zero byte is cut
  Set(bytes + kQuadHeaderSize, n, fileName);
  return true;
}

int GlobalPalette::NearestIndex(int r, int g, int b) const {
  // Cubing favours several small errors over one large one: 10 off in one channel costs 1000, 5
  // off in two costs 250.
  auto cube = [](int d) { return std::abs(d * d * d); };
  int best = 1000000;
  int result = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* c = colours + i * 3;
    int distance = cube(r - c[0]) + cube(g - c[1]) + cube(b - c[2]);
    if (distance == 0) return static_cast<int>(i);
    // The strict comparison keeps the lowest index among equally distant entries.
    if (distance < best) {
      best = distance;
      result = static_cast<int>(i);
    }
  }
  return result;
}

int GlobalPalette::NearestIndexOfColor(uint32_t colorref) const {
  return NearestIndex(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

std::vector<uint8_t> EncodeQuad(const GlobalPalette& palette) {
  std::vector<uint8_t> out(palette.name, palette.name + sizeof palette.name);
  out.push_back(static_cast<uint8_t>(palette.count));
  out.push_back(static_cast<uint8_t>(palette.count >> 8));
  out.insert(out.end(), palette.colours, palette.colours + size_t{palette.count} * 3);
  return out;
}
