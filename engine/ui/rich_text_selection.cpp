/*
 * Turns points into glyph ranges and glyph ranges into bytes. SelectedGlyphs looks both points up
 * in the layout, and SelectedText passes the range to GlyphText. ParagraphAt goes the other way,
 * from a glyph to points that SelectedGlyphs can resolve. Nothing is kept between calls, so an
 * index holds only until the layout's glyphs change.
 */
#include "engine/ui/rich_text_selection.h"

#include <utility>

namespace {

int Bottom(const GlyphRecord& g) { return g.y + g.height; }

bool Earlier(TextPoint a, TextPoint b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

// The first glyph at or after the point in reading order.
size_t FirstFrom(const RichTextLayout& layout, TextPoint p) {
  const auto& glyphs = layout.Glyphs();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const GlyphRecord& g = glyphs[i];
    // A point right of a line's last glyph goes on to the next line: if the line ends at x 90 and
    // the point is at 200, none of its glyphs reaches past the point, and the first glyph with a
    // lower line top is answered.
    if (g.lineTop > p.y || (Bottom(g) > p.y && g.x + g.width > p.x)) return i;
  }
  return glyphs.size();
}

}  // namespace

GlyphRange SelectedGlyphs(const RichTextLayout& layout, const RichTextSelection& selection) {
  const auto& glyphs = layout.Glyphs();
  if (!selection.active || glyphs.empty()) return {};
  TextPoint from = selection.anchor;
  TextPoint to = selection.end;
  if (Earlier(to, from)) std::swap(from, to);
  size_t begin = layout.GlyphIndexAt(from.x, from.y);
  if (begin == glyphs.size()) begin = FirstFrom(layout, from);
  size_t last = layout.GlyphIndexAt(to.x, to.y);
  size_t end = begin;
  if (last < glyphs.size()) {
    end = last >= begin ? last + 1 : begin;
  } else {
    while (end < glyphs.size() && glyphs[end].lineTop < to.y) ++end;
  }
  return {begin, end};
}

std::string SelectedText(const RichTextLayout& layout, const RichTextSelection& selection,
                         const std::function<std::string(int32_t object)>& copyText) {
  const GlyphRange range = SelectedGlyphs(layout, selection);
  return GlyphText(layout, range.begin, range.end, copyText);
}

std::string GlyphText(const RichTextLayout& layout, size_t begin, size_t end,
                      const std::function<std::string(int32_t object)>& copyText) {
  std::string out;
  for (size_t i = begin; i < end && i < layout.Glyphs().size(); ++i) {
    const GlyphRecord& g = layout.Glyphs()[i];
    if (g.flags & kGlyphControl) {
      // copyText has to be callable once the range holds a control glyph; an empty std::function
      // throws.
      out += copyText(g.object);
    } else if (g.flags & kGlyphLineBreak) {
      out += '\n';
    } else {
      out += g.code[0];
      if (g.flags & kGlyphDoubleByte) out += g.code[1];
    }
  }
  return out;
}

RichTextSelection ParagraphAt(const RichTextLayout& layout, size_t index) {
  const auto& glyphs = layout.Glyphs();
  RichTextSelection selection;
  if (index >= glyphs.size()) return selection;
  // The search back tests the glyph before, the search forward the glyph itself, so a break
  // belongs to the paragraph it ends. In a, b, break, c, index 2 gives glyphs 0 to 2 and index 3
  // gives only c.
  size_t first = index;
  while (first > 0 && !(glyphs[first - 1].flags & kGlyphLineBreak)) --first;
  size_t last = index;
  while (last + 1 < glyphs.size() && !(glyphs[last].flags & kGlyphLineBreak)) ++last;
  const GlyphRecord& end = glyphs[last];
  selection.anchor = {0, glyphs[first].lineTop + 1};
  // The last pixel inside the glyph, as GlyphIndexAt excludes the right edge: x 30 and width 12
  // give 41.
  selection.end = {end.x + end.width - 1, Bottom(end) - 1};
  selection.active = true;
  return selection;
}

std::string TextLinkAt(const RichTextLayout& layout, size_t index) {
  const auto& glyphs = layout.Glyphs();
  std::string out;
  if (index >= glyphs.size() || !(glyphs[index].flags & kGlyphTextLink)) return out;
  // A line break ends the run: it carries the style of its line but is no
  // character of the address, and the next paragraph is another link.
  auto inRun = [&](size_t i) { return (glyphs[i].flags & (kGlyphTextLink | kGlyphLineBreak)) == kGlyphTextLink; };
  // A break can carry the link flag and so pass the test above.
  if (!inRun(index)) return out;
  size_t first = index;
  while (first > 0 && inRun(first - 1)) --first;
  for (size_t i = first; i < glyphs.size() && inRun(i); ++i) {
    out += glyphs[i].code[0];
    if (glyphs[i].flags & kGlyphDoubleByte) out += glyphs[i].code[1];
  }
  return out;
}
