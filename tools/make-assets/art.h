#pragma once
// The drawn art: each recipe of the catalogue draws one frame of a picture
// into a cleared surface of the frame's size.

#include <span>
#include <string_view>
#include <vector>

#include "tools/make-assets/catalogue.h"
#include "tools/make-assets/paint.h"

// The column of a miner picture that the catalogue's hot spot puts where the
// seat stands the miner (the picture's centre): the miner is drawn on it.
inline constexpr double kMinerSpotX = 48;
// Where the seat's rope starts inside a miner picture (the winch drum), in
// picture pixels: 21 left of and 12 above the feet.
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
