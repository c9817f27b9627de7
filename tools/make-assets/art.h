#pragma once
// The drawn art: each recipe of the catalogue draws one frame of a picture
// into a cleared surface of the frame's size.

#include <span>
#include <string_view>
#include <vector>

#include "tools/make-assets/catalogue.h"
#include "tools/make-assets/paint.h"

// A miner picture, in picture pixels. The miner is drawn on its centre
// column. The catalogue's hot spot, which the seat puts 11 px right of its
// anchor, lies 14 px right of that: the miner stands under his name, his
// arrow and his crown, in the middle of the ice block of a frozen seat.
inline constexpr double kMinerFigureX = 48;
inline constexpr double kMinerSpotX = kMinerFigureX + 14;
// Where the seat's rope starts (the winch drum, in front of the miner): 21
// left of and 12 above the hot spot.
inline constexpr double kMinerDrumX = kMinerSpotX - 21, kMinerDrumY = 84;

// The round clock's picture: the clock face in its left 40 columns, the
// digits' panel right of it.
inline constexpr int kClockFaceWidth = 40;

struct ArtFrame {
  cairo_t* cr;
  int w;
  int h;
  int frame;
  int frames;
  const CatalogueEntry& entry;

  // 0 .. 1 over the frames, for cycles.
  double Phase() const { return frames > 1 ? double(frame) / frames : 0.0; }
};

using ArtFunction = void (*)(const ArtFrame&);

struct ArtRecipe {
  std::string_view name;
  ArtFunction draw;
};

// Each art file's recipes.
std::span<const ArtRecipe> FieldArt();
std::span<const ArtRecipe> PeopleArt();
std::span<const ArtRecipe> EffectArt();
std::span<const ArtRecipe> HudArt();
std::span<const ArtRecipe> ChatArt();
std::span<const ArtRecipe> SceneArt();

// Null for a recipe no art file draws.
ArtFunction FindArt(std::string_view recipe);
// Every frame of the entry's picture, top to bottom; empty for an unknown recipe.
std::vector<SurfacePtr> DrawFrames(const CatalogueEntry& entry);
