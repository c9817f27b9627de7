#pragma once
// Drawn frames into the engine's pictures: true colour with alpha, or
// indices into the global palette, and out to ".pps", ".png" and B,G,R rows.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resource/engine_image.h"
#include "engine/resource/global_palette.h"
#include "tools/make-assets/catalogue.h"
#include "tools/make-assets/paint.h"

// The name of the global palette, as the palette pictures name it.
inline constexpr const char* kGlobalPaletteName = "pal";

// 256 colours: a 6 x 7 x 6 cube and four greys.
GlobalPalette MakeGlobalPalette();

// The frames one under another as B,G,R,A (straight alpha), with the entry's
// frame lengths and hot spot. Free it with FreePps.
EngineImage TrueColourImage(const std::vector<SurfacePtr>& frames, const CatalogueEntry& entry);
// The same opaque frames as indices into `palette` (which must outlive the image).
EngineImage PaletteImage(const std::vector<SurfacePtr>& frames, const CatalogueEntry& entry,
                         const GlobalPalette& palette);

// The ".pps" file of a drawn picture; palette pictures name the global palette.
std::vector<uint8_t> EncodeDrawnPicture(const std::vector<SurfacePtr>& frames, const CatalogueEntry& entry,
                                        const GlobalPalette& palette, bool usePalette);
// A PNG of one surface.
std::string EncodePng(cairo_surface_t* surface);
// Straight B,G,R,A of a surface, rows top to bottom.
std::vector<uint8_t> StraightBgra(cairo_surface_t* surface);
