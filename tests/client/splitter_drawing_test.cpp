/*
 * Checks the plan for drawing a splitter, which is worked out as data before anything is painted.
 * For each style the test asks for the border, the bar and the intersection and compares frame
 * colours, fill and bitmap flags with a table. The second test covers where in a bitmap the tiling
 * starts.
 */
#include "client/splitter_drawing.h"

#include <gtest/gtest.h>

#include "client/system_colors.h"

namespace {

TEST(SplitterDrawing, EachStyleDrawsItsBorderAndBar) {
  // Set first, because the expected colours below are read from the current scheme.
  SetColorScheme(ClassicColorScheme());
  const ColorRef bar = 0x123456;
  const ColorRef shadow = GetSysColor(SysColor::kBtnShadow);
  const ColorRef light = GetSysColor(SysColor::kBtnHighlight);
  const ColorRef grey = GetSysColor(SysColor::kGrayText);
  // The frame is expected of the border part, the other fields of the bar.
  struct Case {
    int style;
    std::optional<std::pair<ColorRef, ColorRef>> frame;
    bool toolkitBar;
    std::optional<ColorRef> fill;
    bool tile;
    bool corner;
  };
  // Styles 0 to 4 have a drawing of their own; 5 and -1 lie outside and plan nothing.
  const Case cases[] = {
      {0, std::pair{shadow, light}, true, {}, false, false},
      {1, std::pair{grey, light}, true, bar, false, false},
      {2, {}, true, {}, true, false},
      {3, {}, true, {}, true, true},
      {4, std::pair{bar, bar}, true, bar, false, false},
      {5, {}, false, {}, false, false},
      {-1, {}, false, {}, false, false},
  };
  for (const Case& c : cases) {
    const SplitterDrawing border = PlanSplitterDrawing(c.style, SplitterPart::kBorder, bar);
    EXPECT_EQ(border.frame, c.frame) << c.style;
    EXPECT_FALSE(border.toolkit) << c.style;
    const SplitterDrawing b = PlanSplitterDrawing(c.style, SplitterPart::kBar, bar);
    EXPECT_EQ(b.toolkit, c.toolkitBar) << c.style;
    EXPECT_EQ(b.fill, c.fill) << c.style;
    EXPECT_EQ(b.tileBitmap, c.tile) << c.style;
    EXPECT_EQ(b.cornerBitmap, c.corner) << c.style;
    // The intersection follows the bar's toolkit flag but has no fill, tile or frame in any style.
    const SplitterDrawing box = PlanSplitterDrawing(c.style, SplitterPart::kIntersection, bar);
    EXPECT_EQ(box.toolkit, c.toolkitBar) << c.style;
    EXPECT_FALSE(box.fill || box.tileBitmap || box.frame) << c.style;
  }
  EXPECT_TRUE(PlanSplitterDrawing(9, SplitterPart::kBar, bar).DrawsNothing());
}

TEST(SplitterDrawing, TilingStartsAtThePlacesRemainderOfTheBitmapSize) {
  // A bitmap with no width or no height has no phase, since the remainder would divide by zero.
  EXPECT_FALSE(TilePhaseAt(10, 10, 0, 16));
  EXPECT_FALSE(TilePhaseAt(10, 10, 5, 0));
  // 203 mod 5 is 3 and 37 mod 16 is 5.
  const std::optional<TilePhase> phase = TilePhaseAt(203, 37, 5, 16);
  ASSERT_TRUE(phase);
  EXPECT_EQ(phase->x, 3);
  EXPECT_EQ(phase->y, 5);
  // Negative places wrap upward: -2 becomes 3 of 5, and -1 becomes 15 of 16.
  const std::optional<TilePhase> left = TilePhaseAt(-2, -1, 5, 16);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->x, 3);
  EXPECT_EQ(left->y, 15);
}

}  // namespace
