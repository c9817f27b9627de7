// Drawing the visible part of the text on the cell rasteriser: which
// characters are drawn, where, in which colour and font.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/rich_text_painter.h"
#include "markup_fixture.h"
#include "tests/engine/render/fake_fonts.h"

namespace {

class PainterTest : public MarkupTest {
 protected:
  PainterTest() : pixels(size_t(kWidth) * kHeight * 4, 0xAB) { target = {pixels.data(), kWidth, kHeight}; }

  void Add(std::string_view markup) { layout.Append(Scan(markup).glyphs); }
  std::vector<PlacedGlyph> Render() { return painter.Render(layout, faces, target); }
  // B, G, R, A of a pixel as one number (A in the high byte).
  uint32_t Pixel(int x, int y) const {
    const uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }

  static constexpr int kWidth = 60;
  static constexpr int kHeight = 30;
  FakeFontRasterizer fonts;
  RichTextLayout layout{kWidth, kHeight};
  RichTextPainter painter{fonts};
  std::vector<uint8_t> pixels;
  PixelBuffer target;
};

TEST_F(PainterTest, DrawsOnlyTheLinesInTheView) {
  Add("<c=255>ab\ncd\nef\ngh\n");
  layout.ScrollTo(14);
  Render();
  EXPECT_EQ(fonts.DrawnText(), "cd ef gh ");
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);   // 'c' at the top of the view, red, opaque
  EXPECT_EQ(Pixel(11, 11), 0xFFFF0000u);  // 'd'
  EXPECT_EQ(Pixel(0, 12), 0u);            // the spacing below the line stays transparent
  EXPECT_EQ(Pixel(20, 0), 0u);            // the line break draws nothing
  EXPECT_EQ(Pixel(0, 14), 0xFFFF0000u);   // 'e'
  EXPECT_EQ(Pixel(0, 27), 0u);
  EXPECT_EQ(Pixel(0, 29), 0xFFFF0000u);   // 'g', cut at the bottom of the page
}

TEST_F(PainterTest, BlackTextStaysVisible) {
  Add("a");
  Render();
  EXPECT_EQ(Pixel(0, 0), 0xFF010101u);
}

TEST_F(PainterTest, FontFollowsTheGlyphAndIsMadeOnlyWhenItChanges) {
  Add("ab<e=b;face=黑体;size=16>cd<>\xB0\xA1");
  Render();
  ASSERT_EQ(fonts.created.size(), 3u);
  EXPECT_EQ(fonts.created[0].size, 12);
  EXPECT_EQ(fonts.created[0].weight, 400);
  EXPECT_EQ(fonts.created[1].face, "黑体");
  EXPECT_EQ(fonts.created[1].size, 16);
  EXPECT_EQ(fonts.created[1].weight, 700);
  EXPECT_EQ(fonts.created[2].face, "宋体");
  EXPECT_EQ(fonts.DrawnText(), "abcd\xB0\xA1");
  EXPECT_EQ(fonts.drawn[4].width, 12);
}

TEST_F(PainterTest, ControlGlyphsAreAnsweredInViewCoordinates) {
  host.pictures["pic"] = {20, 20, 1};
  Add("a\n<z=pic>b");
  layout.ScrollToEnd();
  ASSERT_EQ(layout.ViewTop(), 14 + 20 - kHeight);
  std::vector<PlacedGlyph> placed = Render();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].object, 0);
  EXPECT_EQ(placed[0].x, 0);
  EXPECT_EQ(placed[0].y, 14 - 4);
  EXPECT_EQ(placed[0].width, 20);
  EXPECT_EQ(fonts.DrawnText(), "a b");
}

TEST_F(PainterTest, GlyphWiderThanThePageIsClipped) {
  parser.Settings().maxFontSize = 200;
  Add("<size=100>\xB0\xA1");
  Render();
  ASSERT_EQ(fonts.drawn.size(), 1u);
  EXPECT_EQ(fonts.drawn[0].width, kWidth);
  EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 0xFF010101u);
}

}  // namespace
