/*
 * Turns the laid-out glyphs that meet the view into pixels. Render walks them in text order; for
 * each character SelectFont makes font_ fit the glyph's style, then DrawChar rasterises into cell_
 * and copies the inked pixels to the target. DrawChar uses whatever font_ holds, so SelectFont has
 * to run first.
 */
#include "engine/ui/rich_text_painter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Coverage at or above this draws a pixel: the text is drawn without
// smoothing, so that zero can stay the transparent colour.
constexpr uint8_t kInk = 128;
// Tallest cell drawn for one character; a taller glyph is clipped.
constexpr int kMaxCellHeight = 4096;
// Black would be transparent.
constexpr uint32_t kNearBlack = 0x010101;

}  // namespace

std::vector<PlacedGlyph> RichTextPainter::Render(const RichTextLayout& layout, const RichTextFaces& faces,
                                                 PixelBuffer& target) {
  std::vector<PlacedGlyph> placed;
  if (!target.pixels || target.width <= 0 || target.height <= 0) return placed;
  std::memset(target.pixels, 0, size_t(target.width) * size_t(target.height) * 4);
  const int top = layout.ViewTop();
  const int bottom = top + target.height;
  for (const GlyphRecord& g : layout.Glyphs()) {
    if (g.y + g.height <= top) continue;
    if (g.y >= bottom) break;
    if (g.flags & kGlyphControl) {
      placed.push_back({g.object, g.x, g.y - top, g.width, g.height});
    } else {
      SelectFont(g, faces);
      DrawChar(g, top, target);
    }
  }
  return placed;
}

void RichTextPainter::SelectFont(const GlyphRecord& glyph, const RichTextFaces& faces) {
  platform::FontSpec spec;
  // An index past the table, as RichTextFaces::Clear can leave behind, falls back to the first
  // face.
  spec.face = glyph.face < faces.Count() ? faces.Name(glyph.face) : faces.Name(0);
  spec.size = glyph.height;
  spec.weight = (glyph.flags & kGlyphBold) ? 700 : 400;
  spec.italic = (glyph.flags & kGlyphItalic) != 0;
  spec.underline = (glyph.flags & kGlyphUnderline) != 0;
  // A run of one style keeps its font. haveFont_ is set whatever CreateFont answers, so a null
  // font is not asked for again until the style changes, and DrawChar skips its glyphs.
  if (haveFont_ && spec.face == spec_.face && spec.size == spec_.size && spec.weight == spec_.weight &&
      spec.italic == spec_.italic && spec.underline == spec_.underline) {
    return;
  }
  font_ = fonts_.CreateFont(spec);
  spec_ = std::move(spec);
  haveFont_ = true;
}

void RichTextPainter::DrawChar(const GlyphRecord& glyph, int top, PixelBuffer& target) {
  if (!font_ || glyph.x >= target.width) return;
  const int width = std::min<int>(glyph.width, target.width - glyph.x);
  const int height = std::min<int>(glyph.height, kMaxCellHeight);
  if (width <= 0 || height <= 0) return;
  // Zeroed for each character, since the buffer still holds the last one's coverage.
  cell_.assign(size_t(width) * size_t(height), 0);
  platform::CoverageCell cell{cell_.data(), width, height, width};
  std::string_view text = (glyph.flags & kGlyphLineBreak) ? std::string_view(" ")
                          : (glyph.flags & kGlyphDoubleByte) ? std::string_view(glyph.code, 2)
                                                             : std::string_view(glyph.code, 1);
  font_->DrawChar(text, cell);
  const uint32_t colour = glyph.colour == 0 ? kNearBlack : glyph.colour;
  // A COLORREF has red in the low byte, while the surface stores blue first: kColourBlue,
  // 0xFF0000, becomes the bytes 255, 0, 0, 255.
  const uint8_t bgra[4] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 255};
  for (int row = 0; row < height; ++row) {
    int y = glyph.y - top + row;
    // A glyph cut by the view's edge loses rows here: with y 95 and top 100, rows 0 to 4 are
    // skipped.
    if (y < 0 || y >= target.height) continue;
    const uint8_t* coverage = cell_.data() + size_t(row) * size_t(width);
    uint8_t* out = target.pixels + (size_t(y) * size_t(target.width) + size_t(glyph.x)) * 4;
    for (int col = 0; col < width; ++col) {
      if (coverage[col] >= kInk) std::memcpy(out + size_t(col) * 4, bgra, 4);
    }
  }
}
