#include "engine/ui/rich_text_layout.h"

#include <algorithm>

namespace {

int Bottom(const GlyphRecord& g) { return g.y + g.height; }

}  // namespace

void RichTextLayout::Append(const std::vector<GlyphRecord>& run) {
  if (run.empty()) return;
  size_t begin = glyphs_.size();
  glyphs_.insert(glyphs_.end(), run.begin(), run.end());
  LayoutLines(begin, glyphs_.size());
  TrimToMaxLines();
}

// A glyph that does not fit behind the line begins the next one; a glyph
// wider than the box gets a line of its own (the box clips it), so every
// glyph is laid out.
void RichTextLayout::LayoutLines(size_t begin, size_t end) {
  int x = cursor_.x;
  int y = cursor_.y;
  int height = cursor_.lineHeight;
  const bool continued = cursor_.x != 0;
  const int openHeight = cursor_.lineHeight;
  size_t lineBegin = continued ? openLine_ : begin;
  size_t placeFrom = begin;
  int placeX = x;
  auto fits = [&](int at, const GlyphRecord& g) { return at == 0 || at + g.width <= width_; };

  for (size_t i = begin; i < end; ++i) {
    const GlyphRecord& g = glyphs_[i];
    if (!fits(x, g)) {
      ++lineCount_;
      y = Advance(y, height);
      x = 0;
      height = 0;
      lineBegin = placeFrom = i;
      placeX = 0;
    }
    height = std::max<int>(height, g.height);
    if (lineBegin < begin && height > openHeight && placeFrom != lineBegin) {
      // The continued line grew: place it all again, and what was drawn of it
      // is stale.
      placeFrom = lineBegin;
      placeX = 0;
      staleFrom_ = std::min(staleFrom_, y);
    }
    x += g.width;
    bool close = (g.flags & kGlyphLineBreak) || (i + 1 < end && !fits(x, glyphs_[i + 1]));
    if (close) {
      Place(placeFrom, i + 1, placeX, y, height);
      ++lineCount_;
      y = Advance(y, height);
      x = 0;
      height = 0;
      lineBegin = placeFrom = i + 1;
      placeX = 0;
    }
  }
  Place(placeFrom, end, placeX, y, height);
  cursor_ = {x, y, height};
  openLine_ = lineBegin;
}

void RichTextLayout::Place(size_t from, size_t to, int x, int y, int lineHeight) {
  for (size_t i = from; i < to; ++i) {
    GlyphRecord& g = glyphs_[i];
    g.x = x;
    x += g.width;
    g.lineTop = y;
    g.y = y + lineHeight - g.height;
  }
}

void RichTextLayout::TrimToMaxLines() {
  while (lineCount_ > maxLines_ && lineCount_ >= 2 && !glyphs_.empty()) DropFirstLine();
  UpdateTextHeight();
  viewTop_ = std::max(viewTop_, origin_);
  if (textHeight_ <= pageHeight_) viewTop_ = origin_;
}

void RichTextLayout::DropFirstLine() {
  const int bottom = Bottom(glyphs_.front());
  size_t dropped = 0;
  while (!glyphs_.empty() && Bottom(glyphs_.front()) == bottom) {
    GlyphRecord g = glyphs_.front();
    glyphs_.pop_front();
    ++dropped;
    if (onDrop) onDrop(g);
  }
  openLine_ = openLine_ > dropped ? openLine_ - dropped : 0;
  --lineCount_;
  // The kept text starts at the next line's top, so the origin moves by one
  // whole line advance, spacing included.
  origin_ = glyphs_.empty() ? bottom : glyphs_.front().lineTop;
}

// The kept text's height, with the extra scroll height below it once it
// overflows the page.
void RichTextLayout::UpdateTextHeight() {
  textHeight_ = glyphs_.empty() ? 0 : Bottom(glyphs_.back()) - origin_;
  if (!glyphs_.empty() && textHeight_ > pageHeight_) textHeight_ += extraScroll_;
}

void RichTextLayout::FollowEnd() {
  if (textHeight_ >= pageHeight_) viewTop_ = origin_ + textHeight_ - pageHeight_;
}

void RichTextLayout::Resize(int width, int pageHeight) {
  width_ = width;
  pageHeight_ = pageHeight;
  if (glyphs_.empty()) {
    textHeight_ = 0;
    viewTop_ = origin_;
    return;
  }
  size_t top = 0;
  while (top + 1 < glyphs_.size() && Bottom(glyphs_[top]) <= viewTop_) ++top;
  cursor_ = {0, origin_, 0};
  lineCount_ = 0;
  LayoutLines(0, glyphs_.size());
  viewTop_ = glyphs_[top].y;
  staleFrom_ = std::min(staleFrom_, origin_);
  TrimToMaxLines();
}

void RichTextLayout::SetMaxLines(int lines) {
  maxLines_ = lines;
  TrimToMaxLines();
}

void RichTextLayout::SetExtraScrollHeight(int pixels) { extraScroll_ = pixels; }

void RichTextLayout::Clear() {
  if (onDrop) {
    for (const GlyphRecord& g : glyphs_) onDrop(g);
  }
  glyphs_.clear();
  cursor_ = {};
  openLine_ = 0;
  lineCount_ = 0;
  origin_ = 0;
  viewTop_ = 0;
  textHeight_ = 0;
  staleFrom_ = 0;
}
