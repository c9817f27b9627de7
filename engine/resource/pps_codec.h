#pragma once
// The engine's own picture file, ".pps": a 32-byte header, an optional
// palette (a global palette's 32-byte name, or the picture's own R,G,B
// table), then per frame a 20-byte header with a colour plane and an alpha
// plane, and an optional hot spot. Little-endian throughout.
//
// Pictures arrive from downloads too, so the reader trusts nothing: every
// size is checked against the file and against width x height.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource/engine_image.h"

constexpr size_t kPpsHeaderSize = 32;
constexpr size_t kPpsFrameHeaderSize = 20;
constexpr size_t kPpsPaletteNameSize = 32;
// Largest pixel buffer a file may ask for.
constexpr uint32_t kPpsMaxDecodedBytes = 256u << 20;

// How the planes of each frame are stored.
enum PpsCoding : uint8_t {
  kPpsRaw = 1,        // the frame's bytes as in memory
  kPpsRle = 3,        // RLE colour and alpha planes
  kPpsRleZlib = 4,    // RLE colour plane, zlib alpha plane
  kPpsZlib = 5,       // zlib planes
  kPpsSmallest = 6,   // colour plane the smaller of RLE and zlib, zlib alpha plane
};

enum PpsFrameFlags : uint32_t {
  kPpsFramePalette = 0x01,    // planes of 1-byte units
  kPpsFrameAlpha = 0x04,      // an alpha plane follows the colour plane
  kPpsFrameColourRle = 0x10,  // coding 6: colour plane RLE
  kPpsFrameColourZlib = 0x20, // coding 6: colour plane zlib
};

// Fills `image` from a whole ".pps" file; returns its decoded bytes, or 0
// (with the image freed) when the bytes are not a valid picture. For a
// global-palette picture (flag 0x02) `paletteName` receives the palette's
// name and the image's palette stays null until it is resolved
// (ResourceManager::LoadPpsImage does that).
uint32_t DecodePps(const uint8_t* bytes, size_t size, EngineImage& image, std::string* paletteName);

// The whole ".pps" file of the picture; empty when the picture's sizes do not
// agree (pixel bytes != frames x frame size) or the coding type is unknown.
// `paletteName` (up to 32 bytes, zero-padded; null for none) is stored for
// flag 0x02.
std::vector<uint8_t> EncodePps(const EngineImage& image, const char* paletteName, int codingType);

// Writes an encoded file (it must start with the magic and be as long as its
// file-size field says).
bool SavePps(const std::vector<uint8_t>& file, std::string_view path);

// Frees the durations, the own palette and the pixels, and zeroes the image.
void FreePps(EngineImage& image);
