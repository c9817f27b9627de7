#pragma once
// The kept text of a rich text box: glyphs wrapped into lines (a line breaks
// between any two glyphs, never inside a word-free run), old lines trimmed
// from the top, and the view that scrolls over them. Plain data: the box
// draws the glyphs and owns the objects they carry.
//
// Glyphs sit on the bottom of their line; a line of height h advances
// h * (1 + spacing) pixels, truncated. Appends lay out only the new glyphs
// and at most the one open line they continue.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/ui/rich_text_glyph.h"

class RichTextLayout {
 public:
  RichTextLayout(int width, int pageHeight) : width_(width), pageHeight_(pageHeight) {}

  // Called for every glyph that leaves the text (trimming, Clear), so that
  // the box can destroy the object it carries.
  std::function<void(const GlyphRecord&)> onDrop;

  // Lays out a parsed run behind the kept text, then trims to the maximum
  // number of lines.
  void Append(const std::vector<GlyphRecord>& run);
  // After an append with follow-the-end: the view shows the last page once
  // the text fills the page.
  void FollowEnd();
  // Lays every kept glyph out again for the new size; the glyph at the top
  // of the view stays there.
  void Resize(int width, int pageHeight);
  void SetMaxLines(int lines);
  void SetExtraScrollHeight(int pixels);
  void Clear();

  void ScrollTo(int y);
  void ScrollBottomTo(int position) { ScrollTo(origin_ + position - pageHeight_); }
  void LineDown();
  void LineUp();
  void PageDown() { ScrollTo(viewTop_ + pageHeight_); }
  void PageUp() { ScrollTo(viewTop_ - pageHeight_); }
  void ScrollToEnd();

  int GetScrollPos() const { return viewTop_ - origin_; }
  int GetTextHeight() const { return textHeight_; }
  int GetPageHeight() const { return pageHeight_; }
  int GetVisibleHeight() const { return textHeight_ < pageHeight_ ? textHeight_ : pageHeight_; }
  int GetViewBottom() const { return textHeight_ <= pageHeight_ ? textHeight_ : viewTop_ + pageHeight_; }
  int Origin() const { return origin_; }
  int ViewTop() const { return viewTop_; }
  int LineCount() const { return lineCount_; }
  int MaxLines() const { return maxLines_; }
  // The first row from which the pixels of the previous render are stale, or
  // a huge value when the last appends changed no drawn line.
  int StaleFrom() const { return staleFrom_; }
  void ClearStale() { staleFrom_ = kNoStale; }

  const std::deque<GlyphRecord>& Glyphs() const { return glyphs_; }
  // The first glyph whose column holds x and whose line, with the spacing
  // below it, holds y (text coordinates); null when none does.
  const GlyphRecord* GlyphAt(int x, int y) const;
  // The same as an index into Glyphs(); Glyphs().size() when none.
  size_t GlyphIndexAt(int x, int y) const;

  static constexpr double kSpacing = 0.2;
  static constexpr int kNoStale = 0x7FFFFFFF;

 private:
  struct Cursor {
    int x = 0;
    int y = 0;
    int lineHeight = 0;
  };

  // Lays out glyphs_[begin, end) from the cursor; `lineBegin` is where the
  // cursor's open line starts.
  void LayoutLines(size_t begin, size_t end);
  void Place(size_t from, size_t to, int x, int y, int lineHeight);
  int Advance(int y, int lineHeight) const { return y + int(lineHeight * (1 + kSpacing)); }
  void TrimToMaxLines();
  void DropFirstLine();
  void UpdateTextHeight();

  int width_;
  int pageHeight_;
  int maxLines_ = 1000;
  int extraScroll_ = 0;
  int lineCount_ = 0;
  int origin_ = 0;
  int viewTop_ = 0;
  int textHeight_ = 0;
  int staleFrom_ = kNoStale;
  Cursor cursor_;
  size_t openLine_ = 0;  // index of the open line's first glyph
  std::deque<GlyphRecord> glyphs_;
};
