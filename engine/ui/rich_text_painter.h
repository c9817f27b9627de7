#pragma once
// Draws the part of a rich text layout that lies in its view into a 32-bit
// surface: each character with the font of its glyph, zero pixels
// transparent, every drawn pixel opaque. Embedded objects are not drawn here:
// the painter answers where their glyphs lie, and the box places them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/pixel_buffer.h"
#include "engine/ui/rich_text_faces.h"
#include "engine/ui/rich_text_layout.h"
#include "platform/font.h"

struct PlacedGlyph {
  int32_t object = -1;  // the glyph's object
  int x = 0;            // view coordinates of its top left corner
  int y = 0;
  int width = 0;
  int height = 0;
};

class RichTextPainter {
 public:
  explicit RichTextPainter(platform::FontRasterizer& fonts = platform::GetFontRasterizer()) : fonts_(fonts) {}

  // Clears `target` (the page: layout width x page height) and draws the
  // visible glyphs; answers the visible control glyphs in text order.
  std::vector<PlacedGlyph> Render(const RichTextLayout& layout, const RichTextFaces& faces, PixelBuffer& target);

 private:
  void SelectFont(const GlyphRecord& glyph, const RichTextFaces& faces);
  void DrawChar(const GlyphRecord& glyph, int top, PixelBuffer& target);

  platform::FontRasterizer& fonts_;
  std::unique_ptr<platform::Font> font_;
  platform::FontSpec spec_;
  bool haveFont_ = false;
  std::vector<uint8_t> cell_;
};
