/*
 * Checks which level a round gets and how its objects are laid out. LevelSequence seats one player
 * and plays rounds one after another; the level draw is seeded with the tick, so NextRound(tick)
 * steers the outcome, though earlier rounds count as well. The placement tests then read kinds,
 * positions and counts from the game record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "game/rules/hook_game_rules.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "tests/platform/scratch_dir.h"

namespace {

// Ticks at which the level draw (seeded with the tick) gives these values of
// c = rand mod 100, worked out by hand from the generator.
constexpr uint32_t kTickStandard = 1000;  // c = 49
constexpr uint32_t kTickGem = 1003;       // c = 6
constexpr uint32_t kTickHeart = 1008;     // c = 23
// 27 is where the UFO band starts, so this draw hits even when UfoChance is at its lowest, 3.
constexpr uint32_t kTickUfo = 1007;       // c = 27

class LevelSequence {
 public:
  LevelSequence() {
    auto entry = std::make_unique<PlayerEntry>();
    entry->userKey = 1;
    rules.SeatPlayer(0, std::move(entry));
  }
  // Ends the running round, if any, and starts the next at `tick`.
  void NextRound(uint32_t tick) {
    if (rules.IsPlaying()) {
      RoundResultRecord result;
      rules.BuildResult(result);
      rules.EndRound(result);
    }
    clock->SetTick(tick);
    int chair = -1;
    ASSERT_EQ(rules.StartWithSeatedChairs(chair, {}), kStartOk);
  }
  std::string Title() { return rules.Game().LevelTitle; }

  // Declared before rules, so that the clock is in place when the rules are built and outlives
  // them.
  platform::ScopedFakeClock clock{500};
  HookGameRules rules;
};

TEST(ChooseLevel, SequenceOfLevels) {
  LevelSequence s;
  GameStateRecord& game = s.rules.Game();

  s.NextRound(kTickGem);
  EXPECT_EQ(s.Title(), "#b标准关") << "the first round is always standard";
  EXPECT_EQ(game.SceneNo, 0);
  EXPECT_EQ(game.LevelMode, 0);
  EXPECT_EQ(s.rules.UfoChance(), 6);

  s.NextRound(kTickGem);
  EXPECT_EQ(s.Title(), "#b宝#g石#r迷#w情");
  EXPECT_EQ(game.LevelMode, 1);
  EXPECT_EQ(game.RoundLengthMs, 180000);
  EXPECT_TRUE(s.rules.SpecialLevel());

  s.NextRound(kTickGem);
  EXPECT_EQ(s.Title(), "#b标准关") << "never two special levels in a row";
  EXPECT_EQ(game.SceneNo, 1);
  EXPECT_EQ(s.rules.UfoChance(), 9);

  // The chance of 9 loses 20, lands at -11 and is set to 3. The normal UFO round also sets the
  // toggle that makes the next round the hero one.
  s.NextRound(kTickUfo);
  EXPECT_EQ(s.Title(), "飞碟关-普通模式");
  EXPECT_EQ(game.LevelMode, 2);
  EXPECT_EQ(game.SceneNo, 2);
  EXPECT_EQ(game.HeroVariant, 1);
  EXPECT_EQ(game.HeroObjectsLeft, 12);
  EXPECT_EQ(s.rules.UfoChance(), 3) << "9 - 20 falls back to 3";
  EXPECT_TRUE(s.rules.HeroToggle());

  // The draw of 49 would mean a standard level, but the toggle overrides both the draw and the ban
  // on two special levels in a row. The hero round clears it.
  s.NextRound(kTickStandard);
  EXPECT_FALSE(s.rules.IsIdle()) << "the hero round is owed";
  EXPECT_EQ(s.Title(), "飞碟关-英雄模式") << "a normal UFO level is followed by the hero one";
  EXPECT_EQ(game.HeroVariant, 0);
  EXPECT_EQ(game.HeroObjectsLeft, 24);
  EXPECT_FALSE(s.rules.HeroToggle());

  s.NextRound(kTickStandard);
  EXPECT_EQ(s.Title(), "#b标准关") << "c = 49 is past 27 + 3";
}

// Gains of 3 would carry the chance from 3 to 93 in thirty calls. It stops at 73, where 27 + 73 =
// 100 and the UFO band reaches the end of the draw.
TEST(ChooseLevel, UfoChanceSaturatesAt73) {
  platform::ScopedFakeClock clock(1000);
  HookGameRules rules;
  EXPECT_EQ(rules.UfoChance(), 3);
  for (int i = 0; i < 30; ++i) rules.ChooseLevel();
  EXPECT_EQ(rules.UfoChance(), 73);
}

int CountKind(const GameStateRecord& game, int32_t kind) {
  int n = 0;
  for (int s = 0; s < kGameSlotCount; ++s) n += game.Objects[s].Kind == kind;
  return n;
}

// Each tick gets a new sequence, so its first round is the standard level. Two objects keep at
// least 30 between their edges, compared as squares to avoid a root: radii 20 and 15 need centres
// 65 apart, or 4225 squared.
TEST(Placement, StandardFieldsRespectTheMaximaAndHoldNoBag) {
  for (uint32_t tick = 2000; tick < 2040; ++tick) {
    SCOPED_TRACE(tick);
    LevelSequence s;
    s.NextRound(tick);
    const GameStateRecord& game = s.rules.Game();
    int placed = 0;
    int categories[8] = {};
    for (int slot = 0; slot < kGameSlotCount; ++slot) {
      const FieldObject& o = game.Objects[slot];
      // An empty slot has kind -1 and must be skipped before the kind is used as a catalogue
      // index.
      if (o.Kind == -1) continue;
      ++placed;
      ++categories[int(MineralCatalogue[o.Kind].Category)];
      EXPECT_NE(o.Kind, 33);
      EXPECT_LE(CountKind(game, o.Kind), s.rules.KindMaximum(o.Kind));
      EXPECT_EQ(o.Radius, MineralCatalogue[o.Kind].Radius);
      EXPECT_GE(o.X, o.Radius);
      EXPECT_LT(o.X, 780 - o.Radius + 1);
      EXPECT_GE(o.Y, 315);
      EXPECT_LT(o.Y, 710);
      EXPECT_EQ(o.Speed, o.Kind >= 20 && o.Kind <= 25 ? 2 : 0);
      for (int other = slot + 1; other < kGameSlotCount; ++other) {
        const FieldObject& p = game.Objects[other];
        if (p.Kind == -1) continue;
        const int reach = o.Radius + p.Radius + 30;
        EXPECT_GE((o.X - p.X) * (o.X - p.X) + (o.Y - p.Y) * (o.Y - p.Y), reach * reach);
      }
    }
    EXPECT_EQ(placed, game.ObjectCount);
    EXPECT_GE(placed, 11) << "the forced objects of the standard level";
    for (int c = 0; c < 8; ++c) EXPECT_LE(categories[c], s.rules.CategoryMaximum(MineralCategory(c)));
  }
}

// Slots 0 and 1 hold the two objects that cannot be caught and gems fill 2 to 18, which makes 2 +
// 17 = 19 objects.
TEST(Placement, UfoLevelLayout) {
  LevelSequence s;
  s.NextRound(kTickStandard);
  s.NextRound(kTickUfo);
  const GameStateRecord& game = s.rules.Game();
  ASSERT_EQ(game.LevelMode, 2);
  EXPECT_EQ(game.Objects[0].Kind, 36);
  EXPECT_EQ(game.Objects[0].Radius, 148);
  EXPECT_EQ(game.Objects[0].Catchable, 0);
  EXPECT_EQ(game.Objects[1].Kind, 37);
  EXPECT_EQ(game.Objects[1].X, 390);
  EXPECT_EQ(game.Objects[1].Y, 500);
  EXPECT_EQ(game.Objects[1].Catchable, 0);
  for (int slot = 2; slot <= 18; ++slot) {
    const int32_t kind = game.Objects[slot].Kind;
    EXPECT_TRUE(kind >= 7 && kind <= 13 && kind != 12) << slot;
    EXPECT_EQ(game.Objects[slot].Catchable, 1);
  }
  EXPECT_EQ(game.Objects[2].X, 287);
  EXPECT_EQ(game.Objects[2].Y, 473);
  EXPECT_EQ(game.Objects[18].X, 362);
  EXPECT_EQ(game.Objects[18].Y, 610);
  EXPECT_EQ(game.Objects[19].Kind, -1) << "the eighteenth gem finds no slot";
  EXPECT_EQ(game.ObjectCount, 19);
  EXPECT_GE(game.BossDirection, 0);
  EXPECT_LE(game.BossDirection, 3);
  EXPECT_EQ(s.rules.PlaceHeroObject(36), -1) << "slot 0 is the boss's";
  EXPECT_EQ(s.rules.PlaceHeroObject(38), -1);
}

// Passing false skips the search for a position, so the object stays at 0, 0. Slots are handed out
// from the lowest free one, and kind 0 is accepted nineteen times in a row before the array is
// full.
TEST(Placement, ObjectWithoutCheckLiesAtTheOrigin) {
  platform::ScopedFakeClock clock(1000);
  HookGameRules rules;
  const int slot = rules.PlaceObject(3, false);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(rules.Game().Objects[0].X, 0);
  EXPECT_EQ(rules.Game().Objects[0].Y, 0);
  EXPECT_EQ(rules.Game().ObjectCount, 1);
  for (int i = 1; i < kGameSlotCount; ++i) ASSERT_EQ(rules.PlaceObject(0, false), i);
  EXPECT_EQ(rules.PlaceObject(0, false), -1) << "all twenty slots taken";
}

// A placement loop that could not finish would hang in NextRound, not fail a check.
TEST(Placement, FortuneRoomHeartLevelTerminates) {
  platform_test::ScratchProgramDir programDir;
  // Written before LevelSequence, as the rules take their settings while being built; the key -1
  // is the one that reaches rules built without arguments.
  programDir.Write("MkVtsvr.ini", "[speed]\r\n-1=12\r\n[fortuneroom]\r\n-1=1\r\n");
  {
    LevelSequence s;
    EXPECT_EQ(s.rules.State().FortuneRoom, 1);
    EXPECT_EQ(s.rules.State().SwingSpeedFactor, 12);
    s.NextRound(kTickStandard);
    s.NextRound(kTickHeart);
    const GameStateRecord& game = s.rules.Game();
    EXPECT_EQ(std::string(game.LevelTitle), "永恒之心");
    EXPECT_EQ(s.rules.CategoryMaximum(MineralCategory::Item), 4);
    EXPECT_EQ(s.rules.KindMaximum(19), 3);
    EXPECT_LE(game.ObjectCount, 19) << "gold 10 + item 4 + animal 5";
    EXPECT_GE(CountKind(game, 4), 6);
    EXPECT_GE(CountKind(game, 20), 3);
  }
}

// The setting has to win over the length a level brings along, so a standard and a special level
// are both played.
TEST(Placement, TheRoomsRoundLengthReplacesEveryLevelsOwn) {
  platform_test::ScratchProgramDir programDir;
  programDir.Write("MkVtsvr.ini", "[roundms]\r\n-1=15000\r\n");
  LevelSequence s;
  s.NextRound(kTickStandard);
  EXPECT_EQ(s.rules.Game().RoundLengthMs, 15000);
  s.NextRound(kTickHeart);
  EXPECT_EQ(std::string(s.rules.Game().LevelTitle), "永恒之心") << "a special level, with a length of its own";
  EXPECT_EQ(s.rules.Game().RoundLengthMs, 15000);
}

}  // namespace
