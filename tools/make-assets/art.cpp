/*
 * Looks up a catalogue entry's recipe by exact name in the art tables, the first match winning,
 * and runs its function once per frame, each on a new surface.
 */
#include "tools/make-assets/art.h"

ArtFunction FindArt(std::string_view recipe) {
  for (auto table : {FieldArt(), PeopleArt(), EffectArt(), HudArt(), ChatArt(), SceneArt()}) {
    for (const ArtRecipe& r : table) {
      if (r.name == recipe) return r.draw;
    }
  }
  return nullptr;
}

std::vector<SurfacePtr> DrawFrames(const CatalogueEntry& entry) {
  std::vector<SurfacePtr> frames;
  ArtFunction draw = FindArt(entry.Recipe());
  if (draw == nullptr) return frames;
  for (int i = 0; i < entry.frames; ++i) {
    SurfacePtr surface = NewSurface(entry.width, entry.height);
    CairoPtr cr(cairo_create(surface.get()));
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    draw(ArtFrame{cr.get(), entry.width, entry.height, i, entry.frames, entry});
    // The context is released before the flush, so that the drawing is complete in the surface
    // handed back.
    cr.reset();
    cairo_surface_flush(surface.get());
    frames.push_back(std::move(surface));
  }
  return frames;
}
