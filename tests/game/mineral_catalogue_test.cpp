#include "game/mineral_catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(MineralCatalogue, SpotRows) {
  struct Row {
    int kind;
    MineralKind expected;
  };
  using enum MineralCategory;
  const Row rows[] = {
      {0, {1, Gold, 10, 0, 0.3, 100, 0, {0.4, 0.4, 0.1}}},
      {3, {4, Gold, 45, 0, 0.075, 500, 0, {0.2, 0.4, 0.4}}},
      {12, {16, Gem, 10, 0, 0.3, 300, 0, {0.2, 0.4, 0.4}}},
      {19, {26, Item, 20, 0, 0.2, 50, 0, {0.2, 0.5, 0.3}}},
      {26, {51, Tnt, 20, 0, 0.3, 2, 0, {0.2, 0.6, 0.2}}},
      {33, {67, Item, 20, 0, 0.2, 0, 0, {0.3, 0.3, 0.4}}},
      {34, {69, Item, 20, 0, 0.2, 0, 0, {0.3, 0.3, 0.4}}},
      {35, {68, Item, 20, 0, 0.0, 0, 0, {0.3, 0.3, 0.4}}},
      {36, {70, Boss, 148, 0, 0.2, 150, 0, {0.3, 0.3, 0.4}}},
      {37, {71, Gold, 10, 0, 0.3, 300, 0, {0.1, 0.3, 0.6}}},
  };
  for (const Row& row : rows) {
    const MineralKind& kind = MineralCatalogue[row.kind];
    EXPECT_EQ(kind.Picture, row.expected.Picture) << row.kind;
    EXPECT_EQ(kind.Category, row.expected.Category) << row.kind;
    EXPECT_EQ(kind.Radius, row.expected.Radius) << row.kind;
    EXPECT_EQ(kind.Pull, row.expected.Pull) << row.kind;
    EXPECT_EQ(kind.KindScore, row.expected.KindScore) << row.kind;
    for (int band = 0; band < 3; ++band) {
      EXPECT_EQ(kind.BandWeights[band], row.expected.BandWeights[band]) << row.kind;
    }
  }
}

TEST(MineralCatalogue, GemsAreKindsSevenToThirteen) {
  int gems = 0;
  for (int kind = 0; kind < kMineralKindCount; ++kind) {
    const bool gem = MineralCatalogue[kind].Category == MineralCategory::Gem;
    gems += gem;
    if (kind >= 7 && kind <= 13) {
      EXPECT_TRUE(gem) << kind;
    }
  }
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

TEST(LevelTargetTable, SevenStandardLevels) {
  const LevelTarget expected[7] = {{5000, 6},  {6000, 6},  {8000, 6}, {10000, 6},
                                   {10000, 5}, {10000, 4}, {10000, 3}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(LevelTargetTable[i].TargetScore, expected[i].TargetScore) << i;
    EXPECT_EQ(LevelTargetTable[i].Minutes, expected[i].Minutes) << i;
  }
}

}  // namespace
