/*
 * Checks the arithmetic under the blitter against values worked out by hand: the radius and bounds
 * of a turned sprite, clipping, point rotation, segment crossing and the blend of one pixel. The
 * functions are called directly, without drawing an image. They share little state, but
 * RotatedBounds writes its radius back into the transform and reuses it on the next call.
 */
#include "engine/render/blitter_geometry.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/render/blitter.h"

namespace {

TEST(BlitterGeometry, RotatedRadiusUsesIntegerHalves) {
  EXPECT_EQ(static_cast<int>(RotatedRadius(10, 10)), 7);  // sqrt(50) + 0.5 = 7.57
  // The halves round up, (1 + 1) / 2 = 1, so this is sqrt(2) + 0.5 = 1.91, cut to 1. Halves
  // rounded down would give 0.
  EXPECT_EQ(static_cast<int>(RotatedRadius(1, 1)), 1);
  EXPECT_EQ(static_cast<int>(RotatedRadius(4, 3)), 3);    // halves 2 and 2
  EXPECT_EQ(RotatedRadius(0, 5), 0);
  EXPECT_EQ(RotatedRadius(5, -1), 0);
}

TEST(BlitterGeometry, RotatedBoundsStoresTheRadiusWhenRotated) {
  EntityTransform t;
  t.width = 5;
  t.height = 4;
  t.drawX = 10;
  t.drawY = 20;
  // Unturned, the box starts at the centre less the rounded-up half and keeps the exact size: left
  // 10 - 3 = 7, right 7 + 5 = 12.
  EXPECT_EQ(RotatedBounds(t), (platform::Rect{7, 18, 12, 22}));
  EXPECT_EQ(t.radius, 0);
  t.width = t.height = 10;
  t.angle = 1;
  // Turned, it is the centre plus and minus the radius: 10 - 7 = 3 to 10 + 7 = 17.
  EXPECT_EQ(RotatedBounds(t), (platform::Rect{3, 13, 17, 27}));
  EXPECT_EQ(t.radius, 7);
  // A caller that changes the size must therefore reset the radius to 0, or the old bounds stay.
  t.radius = 5;  // a kept radius is used as it is
  EXPECT_EQ(RotatedBounds(t), (platform::Rect{5, 15, 15, 25}));
}

TEST(BlitterGeometry, ClipToRectCutsTheClipToTheTarget) {
  PixelBuffer target;
  target.width = 20;
  target.height = 10;
  EntityTransform t;
  t.drawX = 100;  // the clip is in target coordinates: the draw position does not move it
  t.centreX = 3;
  t.clip = {-5, 2, 50, 8};
  EXPECT_EQ(ClipToRect(target, t), (platform::Rect{0, 2, 20, 8}));
  t.clip = {25, 2, 30, 8};
  // The clip starts at 25, beyond the 20-pixel width, and the result is the all-zero rectangle
  // rather than a reversed one.
  EXPECT_EQ(ClipToRect(target, t), (platform::Rect{}));
}

TEST(BlitterGeometry, RotatePointTurnsAndRoundsHalfAwayFromZero) {
  struct Case {
    double px, py, angle;
    int direction;
    double x, y;
  };
  // Direction 1 turns counter-clockwise and 0 clockwise, with y pointing down. Angle 0 returns the
  // point unrounded, as the last row shows.
  const Case cases[] = {
      {10, 0, 90, 1, 0, -10},  // counter-clockwise on the screen: up
      {10, 0, 90, 0, 0, 10},
      {3, 0, 60, 1, 2, -3},    // t = 1.5000034 -> 2, r = 2.598 -> 3
      {3, 0, 60, 0, 2, 3},
      {-3, 0, 60, 1, -2, 3},   // t = -1.5000034 -> -2
      {1.7, 2.2, 0, 1, 1.7, 2.2},
  };
  for (const Case& c : cases) {
    PointD p = RotatePoint(c.px, c.py, 0, 0, c.angle, c.direction);
    EXPECT_EQ(p.x, c.x) << c.px << "," << c.py << " by " << c.angle << " dir " << c.direction;
    EXPECT_EQ(p.y, c.y) << c.px << "," << c.py << " by " << c.angle << " dir " << c.direction;
  }
  // The integer form: (15, 5) is 10 to the right of the centre, and a clockwise quarter turn puts
  // it 10 below, at (5, 15).
  PointI q = RotatePointDir(15, 5, 5, 5, 90, 0);  // about (5, 5)
  EXPECT_EQ(q.x, 5);
  EXPECT_EQ(q.y, 15);
}

// The result is 1 for a true crossing, 2 for a touch at an end and 0 for a miss; the point is
// written for a crossing alone.
TEST(BlitterGeometry, IntersectSegmentsCrossTouchOrMiss) {
  struct Case {
    PointD a, b, c, d;
    int expected;
  };
  const Case cases[] = {
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1},
      {{0, 0}, {5, 5}, {5, 5}, {10, 0}, 2},     // one shared end
      {{0, 0}, {10, 0}, {5, 0}, {5, 5}, 2},     // an end on the other segment
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, 0},    // parallel
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, 0},      // on one line, apart
      {{0, 0}, {10, 0}, {5, 1}, {5, 5}, 0},
  };
  for (const Case& c : cases) {
    PointD out{-1, -1};
    EXPECT_EQ(IntersectSegments(c.a, c.b, c.c, c.d, &out), c.expected)
        << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    if (c.expected != 1) {
      EXPECT_EQ(out.x, -1);  // untouched
    }
  }
  PointD out;
  ASSERT_EQ(IntersectSegments({0, 0}, {10, 10}, {0, 4}, {8, 4}, &out), 1);
  EXPECT_DOUBLE_EQ(out.x, 4);
  EXPECT_DOUBLE_EQ(out.y, 4);
  // The output pointer may be null when just the kind of meeting is wanted.
  EXPECT_EQ(IntersectSegments({0, 0}, {10, 10}, {0, 4}, {8, 4}, nullptr), 1);
}

TEST(BlitterGeometry, BlendPixelTakesTheLargerAlpha) {
  using Pixel = std::array<uint8_t, 4>;
  Pixel dst{0, 0, 255, 255};  // opaque red
  const Pixel src{255, 0, 0, 100};
  BlendPixel(dst.data(), src.data(), 256);
  // Each colour is (source x a + target x (255 - a)) >> 8: blue 255 x 100 >> 8 = 99, red 255 x 155
  // >> 8 = 154. The alpha is the larger of 100 and 255.
  EXPECT_EQ(dst, (Pixel{99, 0, 154, 255}));
  Pixel empty{9, 9, 9, 0};
  BlendPixel(empty.data(), src.data(), 127);  // a' = 100 x 127 >> 8 = 49
  // A target with alpha 0 takes the source colour unmixed, so the old 9s leave no trace.
  EXPECT_EQ(empty, (Pixel{255, 0, 0, 49}));
}

}  // namespace
