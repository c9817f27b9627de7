#pragma once
// Where and how an entity's sprite is drawn; read by the screen layers and the blitter.

#include <cstdint>

#include "platform/rect.h"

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
  uint32_t drawFlags = 0;  // 2 clip set, 8 onto opaque only, 0x20 bilinear, 0x800 invert, ...
  platform::Rect clip;
};
