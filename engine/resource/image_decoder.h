#pragma once
// Pictures of the common file formats, chosen by their lower-cased extension
// (".png", ".gif", ...), decoded into an EngineImage: palette pictures keep
// their own palette (always 256 entries), animations get their frames one
// under another with a duration each, and the colour key stands for the
// file's transparent colour or index.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resource/engine_image.h"

class ImageDecoder {
 public:
  // The size of the picture a download decoded last.
  uint32_t width = 100;
  uint32_t height = 100;

  // 1 when the bytes are a picture of the extension's format, with `image`
  // refilled (its id kept; its colour key is the colour to take as
  // transparent for formats without one of their own). 0 otherwise, with
  // `image` untouched: an extension without a decoder, bytes that are no
  // such picture, a picture of 0 x 0 or one too large for the engine.
  static int DecodeMemory(const uint8_t* bytes, size_t size, std::string_view extension, EngineImage& image);
  // The same for a whole file by program path; 0 (logged) when it cannot be read.
  static int DecodeFile(std::string_view path, std::string_view extension, EngineImage& image);
};

// The picture extension whose RSHash is `format` (pack entries store only
// that), or "".
std::string_view ImageExtensionFromHash(uint32_t format);
