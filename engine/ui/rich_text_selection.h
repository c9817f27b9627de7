#pragma once
// Mouse selection over the kept text: which glyphs lie between two points in
// reading order, the text they copy as, the paragraph under a point, and the
// address a text link run spells.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/rich_text_layout.h"

struct TextPoint {
  int x = 0;
  int y = 0;
};

struct RichTextSelection {
  TextPoint anchor;
  TextPoint end;
  bool active = false;
};

// Glyph indices [begin, end) of the selection, from the glyph at the earlier
// point (smaller y, then smaller x) to the glyph at the later one, or, when
// no glyph lies at the later point, every following glyph whose line begins
// above it. Empty when the selection is not active.
struct GlyphRange {
  size_t begin = 0;
  size_t end = 0;
};
GlyphRange SelectedGlyphs(const RichTextLayout& layout, const RichTextSelection& selection);

// The bytes of the selected characters, "\n" for a line break and, for a
// control glyph, what `copyText` answers for its object.
std::string SelectedText(const RichTextLayout& layout, const RichTextSelection& selection,
                         const std::function<std::string(int32_t object)>& copyText);
// The same for the glyphs [begin, end) of the layout.
std::string GlyphText(const RichTextLayout& layout, size_t begin, size_t end,
                      const std::function<std::string(int32_t object)>& copyText);

// The paragraph that holds glyph `index`: from the start of the line behind
// the previous line break to the paragraph's own line break (or the last
// glyph), possibly over several wrapped lines.
RichTextSelection ParagraphAt(const RichTextLayout& layout, size_t index);

// The characters of the run of text-link glyphs that holds glyph `index`;
// empty when that glyph is no text link.
std::string TextLinkAt(const RichTextLayout& layout, size_t index);
