/*
 * Covers two drawing helpers: scaling pixel lengths by a replaceable DPI source, and covering a
 * rectangle with copies of a bitmap. The scaling test swaps the source and counts how often it is
 * asked. The tiling tests pass a painter that records its calls, so the exact rectangles and
 * source offsets can be compared.
 */
#include <gtest/gtest.h>

#include "client/screen_metrics.h"
#include "client/tile_bitmap.h"

namespace {

TEST(ScreenMetrics, ScalesByTheLogicalResolution) {
  int asked = 0;
  int dpi = 120;
  SetLogicalDpiSource([&](ScreenAxis axis) {
    ++asked;
    return axis == ScreenAxis::kHorizontal ? dpi : 144;
  });
  // 100 * 120 / 96 is 125; the vertical axis below uses 144 and gives 150.
  EXPECT_EQ(DpiScaleX(100), 125);
  EXPECT_EQ(DpiScaleX(-3), -3);  // -3.75 toward zero
  EXPECT_EQ(DpiScaleY(100), 150);
  dpi = 96;
  EXPECT_EQ(DpiScaleX(100), 125);  // kept from the first call
  // One question per axis: each resolution is kept after its first nonzero answer.
  EXPECT_EQ(asked, 2);

  // A source that answers 0 is asked again next time.
  dpi = 0;
  // A new source must also drop the kept resolutions, or the 120 from above would still scale.
  SetLogicalDpiSource([&](ScreenAxis) { return dpi; });
  EXPECT_EQ(DpiScaleX(100), 0);
  dpi = 96;
  EXPECT_EQ(DpiScaleX(100), 100);
  // INT32_MAX * 96 does not fit 32 bits, so the product needs a wider type even at scale 1.
  EXPECT_EQ(DpiScaleX(INT32_MAX), INT32_MAX);
  // The source refers to a local variable, so it must be taken out before the test returns.
  SetLogicalDpiSource(nullptr);
  EXPECT_EQ(DpiScaleY(77), 77);
}

struct Tile {
  platform::Rect target;
  int sourceX, sourceY;
  bool operator==(const Tile& o) const {
    return target.left == o.target.left && target.top == o.target.top &&
           target.right == o.target.right && target.bottom == o.target.bottom &&
           sourceX == o.sourceX && sourceY == o.sourceY;
  }
};

class RecordingPainter : public TilePainter {
 public:
  void FillSolid(const platform::Rect& rect, uint32_t color) override {
    // A fill has no source position, so its colour is stored in sourceX.
    fills.push_back({rect, static_cast<int>(color), 0});
  }
  void CopyTile(const platform::Rect& target, int sourceX, int sourceY) override {
    tiles.push_back({target, sourceX, sourceY});
  }
  std::vector<Tile> fills, tiles;
};

TEST(TileBitmap, TilesAlignToTheOriginAndClipAtTheEdges) {
  RecordingPainter painter;
  // A 10 x 8 bitmap over (15, 4)-(37, 14).
  TileBitmap(painter, {15, 4, 37, 14}, 10, 8, 0);
  // The first tile starts at 15 mod 10 = 5 and 4 mod 8 = 4. Cuts fall at x 20 and 30 and at y 8,
  // the multiples of the bitmap size.
  const std::vector<Tile> expected = {
      {{15, 4, 20, 8}, 5, 4},  {{20, 4, 30, 8}, 0, 4},  {{30, 4, 37, 8}, 0, 4},
      {{15, 8, 20, 14}, 5, 0}, {{20, 8, 30, 14}, 0, 0}, {{30, 8, 37, 14}, 0, 0},
  };
  EXPECT_EQ(painter.tiles, expected);
  EXPECT_TRUE(painter.fills.empty());
}

TEST(TileBitmap, LeftOfTheOriginStaysAligned) {
  RecordingPainter painter;
  TileBitmap(painter, {-3, 0, 4, 2}, 10, 8, 0);
  // -3 must wrap to column 7 of the 10 wide bitmap; the plain C++ remainder would be -3.
  const std::vector<Tile> expected = {{{-3, 0, 0, 2}, 7, 0}, {{0, 0, 4, 2}, 0, 0}};
  EXPECT_EQ(painter.tiles, expected);
}

TEST(TileBitmap, AnEmptyBitmapFillsWithTheColour) {
  for (auto size : {std::pair{0, 8}, std::pair{10, 0}}) {
    RecordingPainter painter;
    TileBitmap(painter, {0, 0, 5, 5}, size.first, size.second, 0x123456);
    ASSERT_EQ(painter.fills.size(), 1u);
    EXPECT_EQ(painter.fills[0].sourceX, 0x123456);
    EXPECT_TRUE(painter.tiles.empty());
  }
}

}  // namespace
