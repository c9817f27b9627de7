/*
 * Checks how table chairs map to on-screen view positions, and how the play area is centred in a
 * window. The chair tests set the own chair first, because the view lookups after it are relative
 * to that chair.
 */
#include <gtest/gtest.h>

#include "game/scene/play_area.h"
#include "scene_fixture.h"

namespace {

using ChairView = SceneTest;

TEST_F(ChairView, TheOwnChairIsAlwaysAtViewPositionZero) {
  const struct {
    int own;
    // Indexed by view: with own chair 1, view 2 wraps round to chair 0.
    int chairsAtView[3];
  } cases[] = {{0, {0, 1, 2}}, {1, {1, 2, 0}}, {2, {2, 0, 1}}};
  for (const auto& c : cases) {
    scene.SetOwnChair(c.own);
    for (int view = 0; view < 3; ++view) {
      const int chair = c.chairsAtView[view];
      EXPECT_EQ(scene.ViewToChair(view), chair) << c.own << " " << view;
      EXPECT_EQ(scene.ChairToView(chair), view) << c.own << " " << chair;
    }
    EXPECT_EQ(scene.ViewToChair(-1), -1);
    EXPECT_EQ(scene.ViewToChair(3), -1);
    EXPECT_EQ(scene.ChairToView(3), -1);
  }
}

TEST_F(ChairView, NeighboursWrapAndTheViewStepsMapInTheirWrittenOrder) {
  scene.SetOwnChair(2);
  EXPECT_EQ(scene.NextChair(2), 0);
  EXPECT_EQ(scene.PrevChair(0), 2);
  // View 0 is chair 2; its next chair 0 is shown at view 1, its previous chair 1 at view 2.
  EXPECT_EQ(scene.NextChairInView(0), 1);
  EXPECT_EQ(scene.PrevChairInView(0), 2);
  EXPECT_EQ(scene.NextChairInView(2), 0);
}

TEST(PlayArea, IsCentredAndNeverStartsAtANegativeOffset) {
  const struct {
    int width, height, x, y;
  } cases[] = {{780, 710, 0, 0}, {1024, 768, 122, 29}, {1025, 769, 122, 29}, {700, 600, 0, 0}, {900, 500, 60, 0}};
  // 1024 wide leaves (1024 - 780) / 2 = 122; 1025 rounds down to the same; 700 gives 0, not -40.
  for (const auto& c : cases) {
    const PlayAreaOffset o = ComputePlayAreaOffset(c.width, c.height);
    EXPECT_EQ(o.x, c.x) << c.width;
    EXPECT_EQ(o.y, c.y) << c.height;
  }
}

}  // namespace
