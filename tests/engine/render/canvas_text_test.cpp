/*
 * Checks text drawn on a canvas, either through a temporary renderer or through a shared one lent
 * to it. The canvas keeps its own text style, and the tests follow how that style reaches the
 * renderer, how tags change it during a draw, and that both sides keep their own afterwards. Glyph
 * positions follow from the font size: a Latin letter is half as wide as the size, a Chinese one
 * as wide.
 */
#include <gtest/gtest.h>

#include "engine/render/text_renderer.h"
#include "tests/engine/render/blitter_fixtures.h"
#include "tests/engine/render/canvas_fixtures.h"
#include "tests/engine/render/fake_fonts.h"

namespace {

class CanvasTextTest : public ::testing::Test {
 protected:
  FakeFontRasterizer fonts;
};

TEST_F(CanvasTextTest, StartsWithItsOwnStyleAndPen) {
  auto canvas = MakeCanvas(40, 21, 0xFF00FF);
  // Held by reference, so the pen change further down shows through it without another lookup.
  const TextStyle& style = CanvasEntity::Data(*canvas)->style;
  EXPECT_EQ(style.face, "宋体");
  EXPECT_EQ(style.colour, 0u);
  EXPECT_EQ(style.size, 10);
  EXPECT_EQ(style.weight, 400);
  EXPECT_EQ(style.wrap, 1);
  EXPECT_EQ(style.pitch + style.rowSpace + style.leftMargin + style.rightMargin + style.underline + style.italic,
            0);
  // The pen colour is the text colour.
  CanvasEntity::SetPenColor(*canvas, 0x0000FF);
  EXPECT_EQ(style.colour, 0x0000FFu);
  CanvasEntity::DrawLine(*canvas, 0, 0, 3, 0);
  EXPECT_EQ(PixelOf(*canvas, 3, 0), Bgra(0, 0, 255, 255));
}

TEST_F(CanvasTextTest, DrawsWithATemporaryRendererInTheCanvasStyle) {
  auto canvas = MakeCanvas(40, 20, 0xFF00FF);
  CanvasEntity::SetFont(*canvas, 16, 700, "黑体");
  CanvasEntity::SetPenColor(*canvas, 0x00FF00);
  CanvasEntity::DrawText(*canvas, 2, 1, "a<color=255>b");
  ASSERT_FALSE(fonts.created.empty());
  // The first font made must already carry the canvas's style; the tag changes only the colour.
  EXPECT_EQ(fonts.created.front().face, "黑体");
  EXPECT_EQ(fonts.created.front().size, 16);
  EXPECT_EQ(fonts.created.front().weight, 700);
  EXPECT_EQ(PixelOf(*canvas, 2, 1), Bgra(0, 255, 0, 255));
  // At size 16 the "a" covers x 2..9, so "b" starts at x = 10, and y = 16 is the last of its rows
  // 1..16. The tag's 255 is red, the low byte.
  EXPECT_EQ(PixelOf(*canvas, 10, 16), Bgra(0, 0, 255, 255));
  EXPECT_EQ(PixelOf(*canvas, 1, 1), 0u);
  // The tags changed the renderer's style, never the canvas's.
  EXPECT_EQ(CanvasEntity::Data(*canvas)->style.colour, 0x00FF00u);
}

TEST_F(CanvasTextTest, TextInTheKeyColourIsTransparent) {
  auto canvas = MakeCanvas(20, 10, 0xFF00FF);
  CanvasEntity::SetPenColor(*canvas, 0xFF00FF);
  CanvasEntity::DrawText(*canvas, 0, 0, "a");
  // Glyph pixels in the key colour are still written, but with alpha 0, so text can cut holes in a
  // canvas.
  EXPECT_EQ(PixelOf(*canvas, 2, 2), Bgra(255, 0, 255, 0));
  CanvasEntity::SetPenColor(*canvas, 0x0000FF);
  CanvasEntity::DrawText(*canvas, 5, 0, "a");
  EXPECT_EQ(PixelOf(*canvas, 7, 2), Bgra(0, 0, 255, 255));
}

TEST_F(CanvasTextTest, SharedRendererLendsItsStyleAndGetsItBack) {
  TextRenderer shared;
  ASSERT_TRUE(shared.Init());
  TextStyle own;
  own.face = "幼圆";
  own.size = 12;
  own.colour = 0x123456;
  shared.SetStyle(own);

  auto taking = MakeCanvas(40, 20, 0xFF00FF);
  // With true the canvas takes over the renderer's style; with false, as below, it keeps its own
  // size 10.
  CanvasEntity::SetTextRenderer(*taking, &shared, true);
  EXPECT_EQ(CanvasEntity::Data(*taking)->style.face, "幼圆");
  EXPECT_EQ(CanvasEntity::Data(*taking)->style.size, 12);

  auto keeping = MakeCanvas(40, 20, 0xFF00FF);
  CanvasEntity::SetTextRenderer(*keeping, &shared, false);
  EXPECT_EQ(CanvasEntity::Data(*keeping)->style.size, 10);
  CanvasEntity::DrawText(*keeping, 0, 0, "<size=14;color=255>ab");
  // Row 13 is the last row of a 14-high glyph, so this pixel is set only if the size tag took
  // effect.
  EXPECT_EQ(PixelOf(*keeping, 1, 13), Bgra(0, 0, 255, 255));
  // Neither the canvas's size 10 nor the tag's 14 may remain in the shared renderer.
  EXPECT_EQ(shared.GetStyle().size, 12);
  EXPECT_EQ(shared.GetStyle().colour, 0x123456u);
  EXPECT_EQ(shared.GetStyle().face, "幼圆");
}

TEST_F(CanvasTextTest, FitsItsSizeToTheText) {
  TextRenderer shared;
  ASSERT_TRUE(shared.Init());
  // A null renderer makes the canvas measure with a temporary one; both ways must give the same
  // size.
  for (TextRenderer* renderer : {static_cast<TextRenderer*>(nullptr), &shared}) {
    auto canvas = MakeCanvas(100, 20, 0xFF00FF);  // size 10
    CanvasEntity::SetTextRenderer(*canvas, renderer, false);
    CanvasEntity::FitToText(*canvas, "ab中<break>c");
    const PixelBuffer& b = CanvasEntity::Data(*canvas)->buffer;
    // The first row is 5 + 5 + 10 = 20 wide and the second only 5, so the wider one counts; two
    // rows of 10 give the height.
    EXPECT_EQ(b.width, 20);
    EXPECT_EQ(b.height, 20);
    EXPECT_EQ(canvas->GetDrawRecord()->width, 20);
  }
}

}  // namespace
