/*
 * Pins the catalogue's gem kinds to 7 through 13 and the valid kinds to 0 through 37, with -1
 * allowed only where no mineral is an answer.
 */
#include "game/mineral_catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(MineralCatalogue, GemsAreKindsSevenToThirteen) {
  int gems = 0;
  for (int kind = 0; kind < kMineralKindCount; ++kind) {
    const bool gem = MineralCatalogue[kind].Category == MineralCategory::Gem;
    gems += gem;
    if (kind >= 7 && kind <= 13) {
      EXPECT_TRUE(gem) << kind;
    }
  }
  // Seven in total leaves no gem outside that range.
  EXPECT_EQ(gems, 7);
}

TEST(MineralCatalogue, KindRanges) {
  EXPECT_TRUE(IsMineralKind(0));
  EXPECT_TRUE(IsMineralKind(37));
  EXPECT_FALSE(IsMineralKind(38));
  EXPECT_FALSE(IsMineralKind(-1));
  EXPECT_TRUE(IsMineralKindOrNone(-1));
  EXPECT_FALSE(IsMineralKindOrNone(-2));
}

}  // namespace
