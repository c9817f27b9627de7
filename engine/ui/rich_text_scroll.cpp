// Scrolling over the kept text and finding the glyph under a point.

#include <algorithm>

#include "engine/ui/rich_text_layout.h"

namespace {

int Bottom(const GlyphRecord& g) { return g.y + g.height; }

}  // namespace

void RichTextLayout::ScrollTo(int y) {
  if (textHeight_ <= pageHeight_) {
    viewTop_ = origin_;
  } else {
    viewTop_ = std::clamp(y, origin_, origin_ + textHeight_ - pageHeight_);
  }
}

// To the first row below the line at the view top, never beyond the last
// full page.
void RichTextLayout::LineDown() {
  if (textHeight_ <= pageHeight_) return;
  for (const GlyphRecord& g : glyphs_) {
    if (Bottom(g) > viewTop_) {
      viewTop_ = std::min(Bottom(g), origin_ + textHeight_ - pageHeight_);
      return;
    }
  }
}

// To the last row of the nearest line that lies wholly above the view top.
void RichTextLayout::LineUp() {
  int target = origin_;
  for (const GlyphRecord& g : glyphs_) {
    if (Bottom(g) > viewTop_) break;
    target = Bottom(g) - 1;
  }
  viewTop_ = std::max(target, origin_);
}

void RichTextLayout::ScrollToEnd() {
  if (textHeight_ > pageHeight_) viewTop_ = origin_ + textHeight_ - pageHeight_;
}

size_t RichTextLayout::GlyphIndexAt(int x, int y) const {
  for (size_t i = 0; i < glyphs_.size(); ++i) {
    const GlyphRecord& g = glyphs_[i];
    int bottom = Bottom(g);
    int below = bottom + int(kSpacing * (bottom - g.lineTop));
    if (x >= g.x && x < g.x + g.width && y >= g.lineTop && y < below) return i;
  }
  return glyphs_.size();
}

const GlyphRecord* RichTextLayout::GlyphAt(int x, int y) const {
  size_t i = GlyphIndexAt(x, y);
  return i < glyphs_.size() ? &glyphs_[i] : nullptr;
}
