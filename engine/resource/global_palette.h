#pragma once
// A named palette of up to 256 colours, shared by the palette pictures that
// name it, and its ".quad" file: a 32-byte name, a u16 count at offset 32,
// then count x (R,G,B) from offset 34.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kQuadHeaderSize = 34;

struct GlobalPalette {
  char name[32] = {};          // always zero-terminated
  uint8_t colours[256 * 3] = {};
  uint32_t count = 0;

  // Copies the name (cut to 31 bytes) and up to 256 colours.
  void Set(const uint8_t* rgb, uint32_t colourCount, const char* paletteName);
  // From ".quad" bytes; false (and the palette unchanged) when they are
  // short, or hold more than 256 colours.
  bool LoadQuad(const uint8_t* bytes, size_t size);
  const uint8_t* GetColors() const { return colours; }

  // The entry with the smallest |dr^3|+|dg^3|+|db^3|; an exact match wins at
  // once. Colours 1000000 or more away from every entry give 0.
  int NearestIndex(int r, int g, int b) const;
  int NearestIndexOfColor(uint32_t colorref) const;
};

// The ".quad" file of a palette.
std::vector<uint8_t> EncodeQuad(const GlobalPalette& palette);
