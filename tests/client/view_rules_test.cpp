/*
 * Checks that ViewSize reports a change only for a new size with no zero side, and that
 * CursorOfState gives no cursor for states outside 0 to 2.
 */
#include "client/view_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewSizeTest, OnlyARealChangeCounts) {
  ViewSize size;
  struct Step {
    int width, height;
    bool changed;
    int keptWidth, keptHeight;
  };
  const Step steps[] = {
      {300, 200, true, 300, 200},  {300, 200, false, 300, 200},  // the same size twice
      {0, 0, false, 300, 200},     {300, 0, false, 300, 200},    // minimised: the last size stays
      {301, 200, true, 301, 200},  {301, 250, true, 301, 250},
  };
  // One object goes through all the steps, so their order matters: each result depends on the size
  // kept from the step before.
  for (const Step& s : steps) {
    EXPECT_EQ(size.Update(s.width, s.height), s.changed) << s.width << "x" << s.height;
    EXPECT_EQ(size.Width(), s.keptWidth);
    EXPECT_EQ(size.Height(), s.keptHeight);
  }
}

TEST(ViewSizeTest, CursorStatesAndTheOnesThatLeaveTheCursor) {
  EXPECT_EQ(CursorOfState(0), TableCursor::kArrow);
  EXPECT_EQ(CursorOfState(1), TableCursor::kHand);
  EXPECT_EQ(CursorOfState(2), TableCursor::kSizeAll);
  for (int other : {-1, 3, 100}) EXPECT_FALSE(CursorOfState(other).has_value()) << other;
}

}  // namespace
