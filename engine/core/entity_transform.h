#pragma once
// Where and how an entity's sprite is drawn; read by the screen layers and the blitter.

#include <cstdint>

#include "platform/rect.h"

// Draw flags of a transform.
enum EntityDrawFlags : uint32_t {
  kDrawClipRect = 0x02,    // the clip rectangle is in force
  kDrawPixelHit = 0x04,    // hit tests look at the sprite's pixels, not only its rectangle
  kDrawOntoOpaque = 0x08,  // blend only where the target is opaque
  kDrawBilinear = 0x20,    // bilinear filtering when rotated
  kDrawInvert = 0x800,     // invert the target under the sprite (with a colour-keyed image)
};
// Set by the screen layer while the sprite is in view, cleared otherwise.
constexpr uint32_t kDrawFlagInView = 0x10000010;

struct EntityTransform {
  double angle = 0.0;  // degrees; positive turns counter-clockwise on the screen
  int drawX = 0;       // written by the layer while culling: sprite centre in target coordinates
  int drawY = 0;
  int centreX = 0;
  int centreY = 0;
  int z = 0;
  int width = 0;
  int height = 0;
  int radius = 0;
  uint32_t drawFlags = 0;  // EntityDrawFlags, kDrawFlagInView and bits of the screen's own
  platform::Rect clip;
};
