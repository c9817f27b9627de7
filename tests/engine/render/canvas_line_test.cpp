/*
 * Checks the two entities that draw lines: the canvas, which writes into its own pixel buffer, and
 * the line entity, which collects points that DrawPointList later blends into a target. Canvas
 * results are judged by reading pixels back or counting those with alpha, line results by the
 * point list and the position and size fitted to it. Colours are passed with red in the low byte
 * but read back with blue there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/line_entity.h"
#include "tests/engine/render/blitter_fixtures.h"
#include "tests/engine/render/canvas_fixtures.h"

namespace {

// Counts pixels with non-zero alpha, so it measures a drawing only on a canvas that began
// transparent, as the 0xFF00FF fill leaves it.
int CountSet(const Entity& e) {
  const PixelBuffer& b = CanvasEntity::Data(e)->buffer;
  int n = 0;
  for (int i = 0; i < b.width * b.height; ++i) n += b.pixels[i * 4 + 3] != 0;
  return n;
}

TEST(CanvasEntity, CreateClearAndPixels) {
  auto clear = MakeCanvas(4, 3, 0xFF00FF);
  EXPECT_EQ(CountSet(*clear), 0);
  // The key fill leaves all four bytes zero, unlike SetPixel with the key colour, which stores the
  // colour and clears only alpha.
  EXPECT_EQ(PixelOf(*clear, 1, 1), 0u);
  auto black = MakeCanvas(4, 3, 0);
  EXPECT_EQ(PixelOf(*black, 3, 2), Bgra(0, 0, 0, 255));
  EXPECT_EQ(black->GetWidth(), 4);
  CanvasEntity::SetPixel(*black, -1, 0, 0x0000FF);
  CanvasEntity::SetPixel(*black, 4, 0, 0x0000FF);
  CanvasEntity::SetPixel(*black, 2, 1, 0x0000FF);
  EXPECT_EQ(PixelOf(*black, 2, 1), Bgra(0, 0, 255, 255));
  CanvasEntity::SetPixel(*black, 0, 0, 0xFF00FF);  // the key colour is transparent
  EXPECT_EQ(PixelOf(*black, 0, 0), Bgra(255, 0, 255, 0));
  auto none = std::make_unique<Entity>();
  none->Init(kEntityCanvas);
  // A zero width must leave the entity without a draw record.
  CanvasEntity::Create(*none, 0, 5, 0, 0);
  EXPECT_EQ(none->GetDrawRecord(), nullptr);
}

TEST(CanvasEntity, LinesAndRectangles) {
  struct Case {
    int x0, y0, x1, y1;
    int pixels;
  } cases[] = {
      {0, 0, 10, 0, 11},  // both ends of a straight line
      {0, 0, 10, 5, 10},  // the far end of a slanted line is not drawn
      {3, 9, 3, 2, 8},
      {0, 0, 2, 6, 6},
  };
  for (const Case& c : cases) {
    auto e = MakeCanvas(16, 16, 0xFF00FF);
    CanvasEntity::SetPenColor(*e, 0);
    CanvasEntity::DrawLine(*e, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(CountSet(*e), c.pixels) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
  auto e = MakeCanvas(16, 16, 0xFF00FF);
  // Equal x coordinates span no columns, so nothing may be drawn.
  CanvasEntity::DrawRect(*e, 5, 5, 5, 9, 1);
  EXPECT_EQ(CountSet(*e), 0);
  // The corners come in reverse order and must be sorted to x 2..9 and y 4..9; the outline then
  // has 2 * 8 + 2 * 6 - 4 = 24 pixels.
  CanvasEntity::DrawRect(*e, 9, 9, 2, 4, 0);  // outline of 8 x 6
  EXPECT_EQ(CountSet(*e), 24);
  CanvasEntity::DrawRect(*e, -5, -5, 3, 3, 1);  // clamped to 0..3
  EXPECT_EQ(PixelOf(*e, 0, 0), Bgra(0, 0, 0, 255));
  CanvasEntity::DrawBorder(*e, 0x00FF00);
  EXPECT_EQ(PixelOf(*e, 15, 7), Bgra(0, 255, 0, 255));
}

TEST(CanvasEntity, ResizeScalesThePixels) {
  auto e = MakeCanvas(2, 2, 0);
  CanvasEntity::SetPixel(*e, 1, 0, 0x0000FF);
  CanvasEntity::Resize(*e, 4, 4);
  EXPECT_EQ(CanvasEntity::Data(*e)->buffer.width, 4);
  // Doubling repeats each source pixel in a 2 x 2 block: (3, 1) comes from the red (1, 0), and (1,
  // 3) from the black (0, 1).
  EXPECT_EQ(PixelOf(*e, 3, 1), Bgra(0, 0, 255, 255));
  EXPECT_EQ(PixelOf(*e, 1, 3), Bgra(0, 0, 0, 255));
  EXPECT_EQ(e->GetDrawRecord()->width, 4);
}

std::unique_ptr<Entity> MakeLine() {
  auto e = std::make_unique<Entity>();
  e->Init(kEntityLine);
  e->SetId(2);
  LineEntity::Create(*e);
  return e;
}

TEST(LineEntity, AntiAliasedPointsAndFit) {
  auto e = MakeLine();
  LineEntity::DrawLine(*e, 0, 0, 4, 2, 0x0000FF, 1.0);
  const LinePointList* list = LineEntity::Data(*e);
  ASSERT_EQ(list->points.size(), 10u);  // two points per column x = 0 .. 4
  EXPECT_EQ(list->points[0].alpha, 255);
  EXPECT_EQ(list->points[1].alpha, 0);
  EXPECT_EQ(list->points[2].x, 1);
  EXPECT_EQ(list->points[2].alpha, 127);  // half way between rows 0 and 1
  EXPECT_EQ(list->points[0].red, 255);

  auto flat = MakeLine();
  LineEntity::DrawLine(*flat, 10, 5, 20, 5, 0, 1.0);
  EXPECT_EQ(LineEntity::Data(*flat)->points.size(), 11u);
  // The position is the centre of the fitted box. Points at x 10..20, y 5 give a size of 12 x 2,
  // hence 10 + 6 = 16 and 5 + 1 = 6.
  EXPECT_EQ(flat->GetX(), 16);
  EXPECT_EQ(flat->GetY(), 6);
  EXPECT_EQ(flat->GetWidth(), 12);
  EXPECT_EQ(flat->GetHeight(), 2);

  auto down = MakeLine();
  LineEntity::DrawLine(*down, 0, 4, 2, 0, 0, 1.0);  // steep, negative slope
  // A steep line steps along y instead: rows 0 to 4 with two points each make 10.
  EXPECT_EQ(LineEntity::Data(*down)->points.size(), 10u);
  LineEntity::Clear(*down);
  EXPECT_EQ(LineEntity::Data(*down)->points.size(), 0u);
  EXPECT_EQ(down->GetWidth(), 0);
  auto plain = std::make_unique<Entity>();
  plain->Init(kEntityLine);
  // Init alone provides no point list, so without LineEntity::Create the point is refused with 0.
  EXPECT_EQ(LineEntity::AddPoint(*plain, 1, 1, 0, 0, 0, 1.0), 0);
}

TEST(LineEntity, DrawPointListBlendsInsideTheArea) {
  auto e = MakeLine();
  LineEntity::AddPoint(*e, 5, 5, 255, 0, 0, 1.0);
  LineEntity::AddPoint(*e, 6, 5, 0, 0, 255, 0.5);
  LineEntity::AddPoint(*e, 9, 5, 0, 255, 0, 1.0);  // outside the area
  TestTarget target(8, 8, Bgra(255, 255, 255, 0));
  // Points are shifted by the origin (2, 2), so (5, 5) lands on (3, 3). The area is in point
  // coordinates with an exclusive right edge: x = 9 is dropped although it would land on column 7
  // of the target.
  DrawPointList(target.buffer, 2, 2, {0, 0, 9, 9}, *LineEntity::Data(*e), 1.0);
  EXPECT_EQ(target.At(3, 3), Bgra(0, 0, 255, 255));
  // Blue is (255 * 127 + 255 * 128) >> 8 = 254, the others 255 * 128 >> 8 = 127. The white is
  // mixed in even though its alpha is 0.
  EXPECT_EQ(target.At(4, 3), Bgra(254, 127, 127, 255));  // alpha 127 over white
  EXPECT_EQ(target.At(7, 3), Bgra(255, 255, 255, 0));
  TestTarget faded(8, 8, Bgra(0, 0, 0, 255));
  DrawPointList(faded.buffer, 0, 0, {0, 0, 8, 8}, *LineEntity::Data(*e), 0.5);
  EXPECT_EQ(faded.At(5, 5), Bgra(0, 0, (255 * 126) >> 8, 255));  // a' = 255 x 127 >> 8
}

}  // namespace
