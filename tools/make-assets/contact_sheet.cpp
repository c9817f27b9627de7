/*
 * Draws the catalogue's pictures into a grid and saves it as one PNG. WriteContactSheet first
 * collects the entries that have a size and a known recipe, because their count fixes the sheet's
 * height, and then DrawCell paints each with its name and size over a checkerboard that makes
 * transparency visible.
 */
#include "tools/make-assets/contact_sheet.h"

#include <algorithm>

#include "tools/make-assets/art.h"

namespace {

constexpr int kColumns = 8;
constexpr int kCellW = 250, kCellH = 220;
constexpr int kArtW = 240, kArtH = 176;
constexpr int kShownFrames = 4;

bool IsDrawn(const CatalogueEntry& e) {
  return e.width > 0 && (e.type == "picture" || e.type == "program" || e.type == "portrait" || e.type == "cursor") &&
         FindArt(e.Recipe()) != nullptr;
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
  for (int ty = 0; ty * 8 < h; ++ty) {
    for (int tx = 0; tx * 8 < w; ++tx) {
      // The last squares are cut to the area's edge when the width or height is not a multiple of
      // 8.
      cairo_rectangle(cr, x + tx * 8, y + ty * 8, std::min(8.0, w - tx * 8), std::min(8.0, h - ty * 8));
      SetColour(cr, (tx + ty) % 2 ? Hex(0xC4C4C4) : Hex(0xDCDCDC));
      cairo_fill(cr);
    }
  }
}

void DrawCell(cairo_t* cr, const CatalogueEntry& e, double x, double y) {
  Checker(cr, x + 5, y + 5, kArtW, kArtH);
  const std::vector<SurfacePtr> frames = DrawFrames(e);
  const int shown = std::min<int>(kShownFrames, int(frames.size()));
  const double slotW = double(kArtW) / shown;
  // Pictures shrink to fit but are never enlarged. Four frames of 112x100 get slots 60 wide, so
  // the scale is the smaller of 56/112 and 172/100, which is 0.5.
  const double scale = std::min({1.0, (slotW - 4) / e.width, double(kArtH - 4) / e.height});
  // With 10 frames and 4 slots the integer division picks frames 0, 2, 5 and 7.
  for (int i = 0; i < shown; ++i) {
    // Spread the shown frames over the animation.
    const int frame = shown == int(frames.size()) ? i : i * int(frames.size()) / shown;
    const double fx = x + 5 + slotW * i + (slotW - e.width * scale) / 2;
    const double fy = y + 5 + (kArtH - e.height * scale) / 2;
    // The save and restore keep this frame's offset and scale from adding to the next one's.
    cairo_save(cr);
    cairo_translate(cr, fx, fy);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, frames[size_t(frame)].get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  DrawText(cr, e.name, x + 6, y + kArtH + 16, 14, Hex(0x101010), TextAlign::kLeft, true);
  const std::string size = std::to_string(e.width) + "x" + std::to_string(e.height) + "  " +
                           std::to_string(e.frames) + (e.frames == 1 ? " frame" : " frames");
  DrawText(cr, size, x + 6, y + kArtH + 34, 11, Hex(0x505050), TextAlign::kLeft, false);
}

}  // namespace

bool WriteContactSheet(const std::vector<CatalogueEntry>& entries, const std::filesystem::path& png,
                       std::string* error) {
  std::vector<const CatalogueEntry*> drawn;
  for (const CatalogueEntry& e : entries) {
    if (IsDrawn(e)) drawn.push_back(&e);
  }
  // Rounds up, so 9 pictures take (9 + 7) / 8 = 2 rows.
  const int rows = (int(drawn.size()) + kColumns - 1) / kColumns;
  // At least one row is kept, so an empty selection still gives a sheet with a real height.
  SurfacePtr sheet = NewSurface(kColumns * kCellW, std::max(1, rows) * kCellH);
  CairoPtr cr(cairo_create(sheet.get()));
  SetColour(cr.get(), Hex(0xF4F0E8));
  cairo_paint(cr.get());
  for (size_t i = 0; i < drawn.size(); ++i) {
    DrawCell(cr.get(), *drawn[i], double(i % kColumns) * kCellW, double(i / kColumns) * kCellH);
  }
  cr.reset();
  if (cairo_surface_write_to_png(sheet.get(), png.string().c_str()) != CAIRO_STATUS_SUCCESS) {
    *error = "cannot write " + png.string();
    return false;
  }
  return true;
}
