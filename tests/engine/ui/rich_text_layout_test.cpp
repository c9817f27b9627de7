// Line breaks, line heights, continued lines, trimming and scrolling over
// parsed markup, with exact positions.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rich_text_layout.h"
#include "markup_fixture.h"

namespace {

// A 60 x 50 box: ten single-byte characters of height 12 fill a line, and a
// line of height 12 advances 14 pixels.
class LayoutTest : public MarkupTest {
 protected:
  void Add(std::string_view markup) { layout.Append(Scan(markup).glyphs); }
  const GlyphRecord& At(size_t i) const { return layout.Glyphs().at(i); }

  RichTextLayout layout{60, 50};
};

TEST_F(LayoutTest, BreaksBetweenGlyphsWhereTheLineIsFull) {
  Add(std::string(25, 'a'));
  ASSERT_EQ(layout.Glyphs().size(), 25u);
  // Ten glyphs fill a line, so glyph 23 stands in column 3 of the third line, at x 18 and top 28.
  for (size_t i = 0; i < 25; ++i) {
    EXPECT_EQ(At(i).x, int(i % 10) * 6) << i;
    EXPECT_EQ(At(i).lineTop, int(i / 10) * 14) << i;
    EXPECT_EQ(At(i).y, At(i).lineTop) << i;
  }
  EXPECT_EQ(layout.LineCount(), 2);  // the last line is still open
  // Two full lines advance 14 each. The last line counts its 12 without the spacing below it.
  EXPECT_EQ(layout.GetTextHeight(), 28 + 12);
}

TEST_F(LayoutTest, LineBreakKeepsItsWidthAndEndsItsLine) {
  // Five glyphs: "a", "b", a break, one two-byte character and another break.
  Add("ab\n\xB0\xA1\n");
  EXPECT_EQ(At(2).x, 12);
  EXPECT_EQ(At(2).lineTop, 0);
  EXPECT_EQ(At(3).x, 0);
  EXPECT_EQ(At(3).lineTop, 14);
  EXPECT_EQ(At(4).x, 12);  // a two-byte character is as wide as it is tall
  EXPECT_EQ(layout.LineCount(), 2);
  Add("c");
  EXPECT_EQ(At(5).lineTop, 28);
  EXPECT_EQ(At(5).x, 0);
}

TEST_F(LayoutTest, GlyphsSitOnTheBottomOfTheTallestGlyph) {
  Add("<size=20>A<>bb\nc");
  // The line is as tall as its tallest glyph, 20, so a glyph of 12 begins 8 rows down.
  EXPECT_EQ(At(0).y, 0);
  EXPECT_EQ(At(1).y, 8);
  EXPECT_EQ(At(1).x, 10);
  EXPECT_EQ(At(4).lineTop, 24);  // 20 * 1.2
}

TEST_F(LayoutTest, NextAppendContinuesTheOpenLine) {
  Add("ab");
  Add("cd");
  EXPECT_EQ(At(2).x, 12);
  EXPECT_EQ(At(3).x, 18);
  EXPECT_EQ(At(3).lineTop, 0);
  // No glyph already laid out has moved, so nothing drawn before needs drawing again.
  EXPECT_EQ(layout.StaleFrom(), RichTextLayout::kNoStale);
}

TEST_F(LayoutTest, TallerContinuationMovesTheWholeLineDown) {
  Add("\nab");
  // Forgets what the first append marked, so the stale position below comes from the taller glyph
  // alone.
  layout.ClearStale();
  Add("<size=24>X");
  EXPECT_EQ(At(1).lineTop, 14);
  // The line grows from 12 to 24, so its earlier glyphs drop by 12 to stay on its bottom.
  EXPECT_EQ(At(1).y, 14 + 12);
  EXPECT_EQ(At(2).y, 14 + 12);
  EXPECT_EQ(At(3).y, 14);
  EXPECT_EQ(At(3).x, 12);
  // Redrawing starts at the top of the changed line; the line above it keeps its place.
  EXPECT_EQ(layout.StaleFrom(), 14);
  EXPECT_EQ(layout.GetTextHeight(), 14 + 24);
}

TEST_F(LayoutTest, ContinuationThatDoesNotFitBeginsANewLine) {
  Add(std::string(10, 'a'));
  // A full line stays open until a glyph that no longer fits, or a break, closes it.
  EXPECT_EQ(layout.LineCount(), 0);
  Add("b");
  EXPECT_EQ(At(10).lineTop, 14);
  EXPECT_EQ(At(10).x, 0);
  EXPECT_EQ(layout.LineCount(), 1);
}

TEST_F(LayoutTest, GlyphWiderThanTheBoxGetsALineOfItsOwn) {
  // The limit is raised first so that size 130 is taken as it is. That glyph is 65 wide, more than
  // the box's 60, and its line advances 130 * 1.2 = 156.
  parser.Settings().maxFontSize = 200;
  Add("a<size=130>W<>bc");
  EXPECT_EQ(At(0).lineTop, 0);
  EXPECT_EQ(At(1).x, 0);
  EXPECT_EQ(At(1).lineTop, 14);
  EXPECT_EQ(At(2).x, 0);
  EXPECT_EQ(At(2).lineTop, 14 + 156);
  EXPECT_EQ(At(3).x, 6);
}

TEST_F(LayoutTest, TrimmingKeepsTheMaximumAndDropsTheirObjects) {
  std::string dropped;
  layout.onDrop = [&](const GlyphRecord& g) { dropped += g.code[0]; };
  Add("x\n");
  for (int i = 0; i < 1000; ++i) Add("y\n");
  EXPECT_EQ(layout.LineCount(), 1000);
  // The callback runs once for each glyph of the dropped line, its break included.
  EXPECT_EQ(dropped, "x\n");
  EXPECT_EQ(layout.Origin(), 14);
  EXPECT_EQ(At(0).code[0], 'y');
  // The height is that of the kept lines alone, although their positions still count from the
  // dropped line.
  EXPECT_EQ(layout.GetTextHeight(), 999 * 14 + 12);
  layout.SetMaxLines(3);
  EXPECT_EQ(layout.LineCount(), 3);
  EXPECT_EQ(layout.Glyphs().size(), 6u);
  EXPECT_EQ(layout.GetTextHeight(), 2 * 14 + 12);
}

TEST_F(LayoutTest, ScrollingStopsAtTheLastFullPage) {
  for (int i = 0; i < 10; ++i) Add("a\n");
  ASSERT_EQ(layout.GetTextHeight(), 9 * 14 + 12);
  const int lastPage = 138 - 50;
  layout.ScrollTo(1000);
  EXPECT_EQ(layout.ViewTop(), lastPage);
  EXPECT_EQ(layout.GetViewBottom(), 138);
  layout.ScrollTo(-5);
  EXPECT_EQ(layout.ViewTop(), 0);
  layout.LineDown();
  // A step down goes to the row just below the first line's 12 rows, and the next one below the
  // second line's, at 14 + 12 = 26. A step up goes to the last row of the line above: 25, then 11,
  // then 0.
  EXPECT_EQ(layout.ViewTop(), 12);
  layout.LineDown();
  EXPECT_EQ(layout.ViewTop(), 26);
  layout.LineUp();
  EXPECT_EQ(layout.ViewTop(), 25);
  layout.LineUp();
  EXPECT_EQ(layout.ViewTop(), 11);
  layout.LineUp();
  EXPECT_EQ(layout.ViewTop(), 0);
  layout.PageDown();
  layout.PageDown();
  EXPECT_EQ(layout.ViewTop(), lastPage);
  layout.LineDown();
  EXPECT_EQ(layout.ViewTop(), lastPage);
  layout.ScrollBottomTo(60);
  // The given row becomes the bottom of the view: 60 less the page of 50.
  EXPECT_EQ(layout.GetScrollPos(), 10);
}

TEST_F(LayoutTest, ShortTextNeverScrolls) {
  Add("a\nb\n");
  // The text is 26 high in a page of 50, so each way of scrolling has to leave the view at 0.
  for (int y : {-10, 5, 100}) {
    layout.ScrollTo(y);
    EXPECT_EQ(layout.ViewTop(), 0);
  }
  layout.LineDown();
  layout.ScrollToEnd();
  layout.FollowEnd();
  EXPECT_EQ(layout.ViewTop(), 0);
  EXPECT_EQ(layout.GetVisibleHeight(), 26);
}

TEST_F(LayoutTest, FollowingTheEndShowsTheExtraScrollHeight) {
  layout.SetExtraScrollHeight(8);
  for (int i = 0; i < 10; ++i) {
    Add("a\n");
    layout.FollowEnd();
  }
  // The extra height counts as text, so the last page begins 8 rows lower, at 96 instead of 88.
  EXPECT_EQ(layout.GetTextHeight(), 138 + 8);
  EXPECT_EQ(layout.ViewTop(), 138 + 8 - 50);
}

TEST_F(LayoutTest, GlyphAtCoversTheSpacingBelowItsLine) {
  Add("ab\ncd");
  EXPECT_EQ(layout.GlyphAt(7, 0), &At(1));
  EXPECT_EQ(layout.GlyphAt(7, 13), &At(1));  // 12 + 12 * 0.2 rows
  EXPECT_EQ(layout.GlyphAt(0, 14), &At(3));
  EXPECT_EQ(layout.GlyphAt(40, 0), nullptr);
  EXPECT_EQ(layout.GlyphAt(0, -1), nullptr);
}

TEST_F(LayoutTest, ResizeWrapsAgainAndKeepsTheTopGlyphInView) {
  layout.Resize(30, 20);
  Add(std::string(20, 'a'));  // four lines of five
  layout.ScrollTo(28);
  EXPECT_EQ(At(10).lineTop, 28);
  layout.Resize(60, 20);
  EXPECT_EQ(At(10).lineTop, 14);
  EXPECT_EQ(At(10).x, 0);
  // The view follows glyph 10 from 28 to 14, although the last full page of this shorter text
  // would begin at 26 - 20 = 6. Keeping the glyph in place comes before that limit here.
  EXPECT_EQ(layout.ViewTop(), 14);
  EXPECT_EQ(layout.GetTextHeight(), 26);
}

TEST_F(LayoutTest, ClearDropsEverything) {
  int dropped = 0;
  layout.onDrop = [&](const GlyphRecord&) { ++dropped; };
  Add("ab\ncd");
  layout.Clear();
  // Four letters and the line break; an unfinished line is dropped like a finished one.
  EXPECT_EQ(dropped, 5);
  EXPECT_TRUE(layout.Glyphs().empty());
  Add("e");
  EXPECT_EQ(At(0).x, 0);
  EXPECT_EQ(At(0).lineTop, 0);
}

}  // namespace
