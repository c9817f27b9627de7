#pragma once
// The Windows picture files the program reads beside its packs: 24-bit BMP,
// icons and cursors (PNG inside) and animated cursors.

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/make-assets/paint.h"

// The surface over a solid background, as a bottom-up 24-bit BMP.
std::string EncodeBmp(cairo_surface_t* surface, Rgb background);
// An icon file holding the surface as a 32-bit picture with its mask.
std::string EncodeIcon(cairo_surface_t* surface);
// A cursor file holding one PNG picture with its hot spot.
std::string EncodeCursor(const std::string& png, int width, int height, int hotX, int hotY);
// An animated cursor: the cursor files shown in turn, each for `frameMs`.
std::string EncodeAni(const std::vector<std::string>& cursorFiles, int frameMs);
