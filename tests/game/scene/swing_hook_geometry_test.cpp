/*
 * Pins the hook's arithmetic: a swing phase to an angle, an angle and a length to a point, and a
 * rope tip to the slot it touches. The slot tests lay objects into a game record whose slots start
 * out free and ask which one a tip hits. Many cases sit right on a limit, so a shift of one pixel
 * or one millisecond shows.
 */
#include "game/scene/swing_hook_geometry.h"

#include <gtest/gtest.h>

// Phases p and 89 - p share an angle, as 11 and 78 do. Phase 11 gives -44.5 rather than -36, the
// middle of -72 and 0, so the angle is not linear in the phase.
TEST(SwingAngle, FoldsOverTheSwingAndWrapsPhases) {
  const struct {
    int phase;
    double degrees;
  } cases[] = {{0, -72}, {89, -72}, {22, 0}, {67, 0}, {44, 72}, {45, 72}, {11, -44.5}, {78, -44.5}, {90, -72},
               {-1, -72}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SwingAngle(c.phase), c.degrees) << c.phase;
}

TEST(SwingAngle, RoundsHalfAwayFromZero) {
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(2.49), 2);
  EXPECT_EQ(RoundHalfAway(-2.49), -2);
}

TEST(SwingAngle, PointsOnTheRopeGrowDownwardsAndTurnRight) {
  EXPECT_EQ(PointOnRope(100, 50, 0, 100).x, 100);
  EXPECT_EQ(PointOnRope(100, 50, 0, 100).y, 150);
  const HookPoint right = PointOnRope(100, 50, 30, 100);
  EXPECT_EQ(right.x, 150);
  EXPECT_EQ(right.y, 137);  // cos 30 x 100 = 86.6
  const HookPoint left = PointOnRope(100, 50, -30, 100);
  EXPECT_EQ(left.x, 50);
  EXPECT_EQ(left.y, 137);
}

class HitSlotTest : public ::testing::Test {
 protected:
  HitSlotTest() {
    // Kind 0 is a real object, so a zeroed slot has to be marked free with -1.
    for (FieldObject& o : game.Objects) o.Kind = -1;
  }
  // An object of `kind` at (x, y) that appeared at 0 and can be caught.
  FieldObject& Put(int slot, int kind, int x, int y, int radius) {
    FieldObject& o = game.Objects[slot];
    o = FieldObject{};
    o.Kind = kind;
    o.X = x;
    o.Y = y;
    o.Radius = radius;
    o.Catchable = 1;
    return o;
  }
  int Hit(uint32_t now, HookPoint tip, const SlotCentre& hero = {}) const {
    return HitSlot(game, now, tip, hero, 20);
  }
  GameStateRecord game{};
};

TEST_F(HitSlotTest, ReachIsTheKindsRadiusLessTheMarginPlusFifteen) {
  Put(0, 0, 300, 300, 10);  // small gold: reach 10 - 2 + 15 = 23
  // The limit is exclusive: a distance of 22 hits, 23 does not.
  EXPECT_EQ(Hit(5000, {300, 278}), 0);
  EXPECT_EQ(Hit(5000, {300, 277}), -1);
  Put(0, 3, 300, 300, 45);  // largest gold: 45 - 5 + 15 = 55
  EXPECT_EQ(Hit(5000, {300, 246}), 0);
  EXPECT_EQ(Hit(5000, {300, 245}), -1);
  EXPECT_EQ(Hit(5000, {338, 338}), 0);  // 2 x 38^2 = 2888 < 3025
  EXPECT_EQ(Hit(5000, {339, 339}), -1);  // 2 x 39^2 = 3042
}

TEST_F(HitSlotTest, FreshRefusedAndBrokenSlotsArePassed) {
  Put(0, 0, 300, 300, 10).AppearMs = 4000;
  EXPECT_EQ(Hit(5000, {300, 300}), -1);  // 1000 ms old
  EXPECT_EQ(Hit(5001, {300, 300}), 0);
  Put(0, 0, 300, 300, 10).Catchable = 0;
  EXPECT_EQ(Hit(5001, {300, 300}), -1);
  Put(0, 99, 300, 300, 10);  // no such kind in the catalogue
  EXPECT_EQ(Hit(5001, {300, 300}), -1);
  Put(0, 0, 300, 300, 10);
  Put(25, 0, 300, 300, 10);  // beyond the hook's 20 slots
  game.Objects[0].Kind = -1;
  EXPECT_EQ(Hit(5001, {300, 300}), -1);
}

TEST_F(HitSlotTest, OverlappingObjectsGoToTheLowestSlot) {
  Put(3, 3, 300, 300, 45);
  Put(7, 0, 300, 250, 10);
  // The tip is 45 from slot 3 and 5 from slot 7, so the nearer object loses to the lower slot.
  EXPECT_EQ(Hit(5000, {300, 255}), 3);
}

TEST_F(HitSlotTest, HeroModeTakesTheFieldSpritesPosition) {
  Put(0, 0, 300, 300, 10);
  game.LevelMode = 2;
  const SlotCentre moved = [](int slot, HookPoint& c) {
    if (slot != 0) return false;
    c = {500, 100};
    return true;
  };
  EXPECT_EQ(Hit(5000, {300, 300}, moved), -1);
  EXPECT_EQ(Hit(5000, {500, 100}, moved), 0);
  // When the callback has no position for a slot, the record's own X and Y count.
  const SlotCentre none = [](int, HookPoint&) { return false; };
  EXPECT_EQ(Hit(5000, {300, 300}, none), 0);
}
