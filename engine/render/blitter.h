#pragma once
// The software raster: draws a region of an EngineImage into a 32-bit
// PixelBuffer, scaled to the sprite's size, optionally rotated about its
// centre, clipped and blended. Stateless; UI thread only.

#include <cstdint>
#include <memory>

#include "engine/core/entity_transform.h"
#include "engine/core/pixel_buffer.h"
#include "engine/resource/engine_image.h"

inline constexpr uint32_t kNoColour = 0xFF00FF;  // COLORREF meaning "no colour"

// Draws the region (sx, sy, sw, sh) of `image` so that it covers the
// transform's width x height centred on its draw position. Opacity 1 is
// opaque; backColour is a COLORREF or kNoColour. Stores the transform's radius
// when it is 0 or less and the sprite is rotated.
void DrawImage(const PixelBuffer& target, EntityTransform& transform, const EngineImage& image,
               int sx, int sy, int sw, int sh, double opacity, uint32_t backColour);

// Nearest scaling of a region of 32-bit pixels (stride in pixels) into a new
// buffer of newWidth x newHeight pixels; null when either new size is not positive.
std::unique_ptr<uint8_t[]> ScaleImage32(const uint8_t* pixels, int stride, int sx, int sy, int sw,
                                        int sh, int newWidth, int newHeight);

// The same for palette pictures: 1 byte per pixel, or 2 (index, alpha) with
// image flag kImageAlpha.
std::unique_ptr<uint8_t[]> ScaleImageIndexed(const uint8_t* pixels, int stride, int sx, int sy,
                                             int sw, int sh, int newWidth, int newHeight,
                                             uint32_t imageFlags);

inline uint8_t* PixelAddress(const PixelBuffer& buffer, int x, int y) {
  return buffer.pixels + (static_cast<size_t>(y) * buffer.width + x) * buffer.bytesPerPixel;
}

// Blends one B,G,R,A source pixel onto a target pixel with coverage
// a' = source alpha x k >> 8, k from 0 to 256 (256 = the source alpha as it is).
// An empty target takes the source colour and a'; otherwise each channel is
// (dst x (255 - a') + src x a') >> 8 and the alpha the larger of both.
void BlendPixel(uint8_t* target, const uint8_t* source, int k);
