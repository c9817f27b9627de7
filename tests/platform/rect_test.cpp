/*
 * Pins the edge rules of the rectangle helpers: left and top edges are inside, right and bottom
 * are outside, and a rectangle without area counts as empty.
 */
#include "platform/rect.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;

TEST(Rect, IntersectEdgeRules) {
  struct Case {
    Rect a, b, want;
    bool ok;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, true},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, false},  // touching edges do not overlap
      {{0, 0, 10, 10}, {3, 3, 3, 8}, {}, false},     // empty input
      {{-5, -5, 5, 5}, {-10, 0, 0, 10}, {-5, 0, 0, 5}, true},
  };
  for (const Case& c : cases) {
    // Starts with junk to show that a failed intersection still overwrites it with an empty
    // rectangle.
    Rect out{1, 2, 3, 4};
    EXPECT_EQ(platform::IntersectRect(&out, c.a, c.b), c.ok);
    EXPECT_EQ(out, c.want);
  }
}

TEST(Rect, UnionIgnoresEmptyInputs) {
  Rect out;
  EXPECT_TRUE(platform::UnionRect(&out, {0, 0, 0, 0}, {2, 2, 4, 4}));
  EXPECT_EQ(out, (Rect{2, 2, 4, 4}));
  EXPECT_TRUE(platform::UnionRect(&out, {0, 0, 1, 1}, {5, 5, 6, 7}));
  EXPECT_EQ(out, (Rect{0, 0, 6, 7}));
  // The second one is inverted, its right below its left, and counts as empty like one of zero
  // width.
  EXPECT_FALSE(platform::UnionRect(&out, {3, 3, 3, 9}, {1, 1, 0, 0}));
  EXPECT_EQ(out, Rect{});
}

TEST(Rect, PointOffsetInflate) {
  Rect r{0, 0, 10, 5};
  EXPECT_TRUE(platform::PtInRect(r, 0, 0));
  EXPECT_FALSE(platform::PtInRect(r, 10, 0));
  EXPECT_FALSE(platform::PtInRect(r, 0, 5));
  platform::OffsetRect(&r, 2, -1);
  EXPECT_EQ(r, (Rect{2, -1, 12, 4}));
  // Moves each side outward: 1 at left and right, 2 at top and bottom.
  platform::InflateRect(&r, 1, 2);
  EXPECT_EQ(r, (Rect{1, -3, 13, 6}));
  EXPECT_TRUE(platform::IsRectEmpty({5, 0, 5, 10}));
}

}  // namespace
