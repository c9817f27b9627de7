#pragma once
// Every 32-bit target the blitter draws into: B, G, R, A per pixel, rows
// top-down, no padding. The layout is QImage::Format_ARGB32 on little-endian
// machines, so a host paints a finished frame without converting it.

#include <cstdint>

struct PixelBuffer {
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 4;
  uint32_t colourKey = 0xFF00FF;  // COLORREF
};

struct ScreenViewport {
  int centreX = 0;  // width / 2
  int centreY = 0;  // height / 2
  int width = 0;
  int height = 0;
  int scrollX = 0;
  int scrollY = 0;
  int sceneWidth = 0;
  int sceneHeight = 0;
};
