// A stand-alone hero round dealt by the table rules: the boss walks within
// its bounds and syncs with the rules at its turns; the round ends at its
// time, or as soon as everything has come and the last catch is scored, and
// then the boss falls.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/ui/button_image.h"
#include "engine/ui/number_display.h"
#include "game/rules/player_entry.h"
#include "game/scene/swing_hook_geometry.h"
#include "tests/game/scene/round_fixture.h"

namespace {

constexpr uint32_t kKeyDown = 0x28;
constexpr int kCatchPhase = 30;
constexpr int kCatchReach = 250;

// The game's own round follows rounds the rules played before, each started
// at its tick (the tick seeds the level's draw).
class RulesRoundsFirst : public RoundTest {
 protected:
  void StartAfter(std::initializer_list<uint32_t> ruleTicks, uint32_t startTick) {
    auto entry = std::make_unique<PlayerEntry>();
    entry->userKey = 77;
    rules.SeatPlayer(0, std::move(entry));
    for (uint32_t tick : ruleTicks) {
      clock->SetTick(tick);
      int chair = -1;
      EXPECT_EQ(rules.StartWithSeatedChairs(chair, {}), kStartOk);
      RoundResultRecord result;
      rules.BuildResult(result);
      rules.EndRound(result);
    }
    clock->SetTick(startTick - 205);
    RoundParameters params;
    params.baseScoreArgument = 10;
    game.PlayStandalone(rules, 77, params);
    Enter();
    RunFor(200);
    PressReady(*scene.StartButton());
  }

  bool ClockVisible() const { return scene.RoundClock()->GetAnchor()->IsVisible(); }
};

class StandaloneHeroRound : public RulesRoundsFirst {
 protected:
  // A standard round, then at the tick that draws it the normal saucer
  // level, which the hero one follows.
  StandaloneHeroRound() { StartAfter({1000u, 1007u}, 100205); }

  int BossSlot() { return game.Field().BossSlot(); }
};

// The normal saucer round's result starts its hero round by itself; the hero
// round's result waits for the player.
TEST_F(RulesRoundsFirst, ASaucerRoundsResultStartsTheHeroRoundByItself) {
  StartAfter({1000u}, 1007);
  ASSERT_TRUE(scene.IsRoundRunning());
  ASSERT_EQ(state.Game.LevelMode, 2);
  ASSERT_TRUE(rules.HeroToggle()) << "the hero round is due next";
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    rules.Game().RoundLengthMs = state.Game.RoundLengthMs = 20000;
    ASSERT_TRUE(RunUntil([&] { return !scene.IsRoundRunning(); }, 120000, 50));
    ASSERT_TRUE(RunUntil([&] { return scene.ResultBox()->IsVisible(); }, 2500));
    EXPECT_EQ(game.Round().NextRoundStartsByItself(), round == 1);
    RunFor(6000, 50);
    EXPECT_EQ(scene.IsRoundRunning(), round == 1);
  }
}

TEST_F(StandaloneHeroRound, TheBossWalksWithinItsBoundsSyncsAndTheRoundEndsAtItsTime) {
  ASSERT_TRUE(scene.IsRoundRunning());
  ASSERT_EQ(state.Game.LevelMode, 2);
  ASSERT_GE(BossSlot(), 0);
  // A short round for the test, in both records.
  rules.Game().RoundLengthMs = state.Game.RoundLengthMs = 30000;
  ASSERT_TRUE(RunUntil([&] { return ClockVisible(); }, 6000));
  const FieldObject& boss = state.Game.Objects[BossSlot()];
  int syncs = 0;
  bool pending = false;
  int32_t direction = state.Game.BossDirection;
  int turns = 0;
  while (scene.IsRoundRunning()) {
    RunFor(30, 10);
    ASSERT_GE(boss.X, 0);
    ASSERT_LE(boss.X, 780);
    ASSERT_GE(boss.Y, 405);
    ASSERT_LE(boss.Y, 710);
    // A sync goes out after its stagger and the rules answer it at once.
    if (pending && !game.Field().IsSyncPending()) ++syncs;
    pending = game.Field().IsSyncPending();
    if (state.Game.BossDirection != direction) ++turns;
    direction = state.Game.BossDirection;
    ASSERT_LT(game.Clock().Now(), 600000u) << "the round never ended";
  }
  EXPECT_GE(syncs, 3);
  EXPECT_GE(turns, 2) << "the rules' directions are taken (" << syncs << " syncs)";
  // Time-up with the field not cleared: every seat lost and the boss stays.
  EXPECT_GT(state.Game.ObjectCount, 1);
  EXPECT_FALSE(scene.Bomb()->IsVisible());
  ASSERT_TRUE(RunUntil([&] { return scene.ResultBox()->IsVisible(); }, 2500));
}

TEST_F(StandaloneHeroRound, TheLastCatchOfAClearedFieldEndsTheRoundAndTheBossFalls) {
  ASSERT_EQ(state.Game.LevelMode, 2);
  // Everything the level has comes now, and is gone but the boss and one
  // gem on the shot's ray; the boss stands still and does not turn.
  for (int call = 0; call < 10 && rules.HeroObjectsLeft() > 0; ++call) {
    for (FieldObject& o : rules.Game().Objects) {
      if (o.Kind != -1 && o.Kind != 36) o.Kind = -1;
    }
    rules.Game().ObjectCount = 1;
    SpawnRecord record{};
    ASSERT_TRUE(rules.Spawn(record, 5));
  }
  ASSERT_EQ(rules.HeroObjectsLeft(), 0);
  const int seatX = state.Seats[0].SeatX;
  const HookPoint at = PointOnRope(seatX, 205, SwingAngle(kCatchPhase), kCatchReach);
  const int slot = BossSlot() == 0 ? 1 : 0;
  for (GameStateRecord* g : {&rules.Game(), &state.Game}) {
    const FieldObject boss{36, 390, 500, MineralCatalogue[36].Radius, 0, 0, 0, 0, 0};
    for (FieldObject& o : g->Objects) o = FieldObject{-1, 0, 0, 0, 0, 0, 0, 0, 1};
    g->Objects[1 - slot] = boss;
    g->Objects[slot] = FieldObject{7, at.x, at.y, MineralCatalogue[7].Radius, 0, 0, 0, 0, 1};
    g->ObjectCount = 2;
    g->HeroObjectsLeft = 0;
  }
  state.Game.HeroVariant = 1;
  game.Field().PlaceAtRoundStart();
  ASSERT_TRUE(RunUntil([&] { return ClockVisible(); }, 6000));
  ASSERT_TRUE(RunUntil([&] { return OwnHook().IsSwinging() && OwnHook().Phase() == kCatchPhase; }, 5000, 1));
  PressKey(kKeyDown);
  ASSERT_TRUE(RunUntil([&] { return !scene.IsRoundRunning(); }, 6000));
  EXPECT_EQ(state.Seats[0].Hits, 1);
  EXPECT_EQ(game.Round().LastResult().ResultKind, 1) << "the cleared field ended it";
  EXPECT_GT(scene.RoundClock()->GetValue(), 10) << "long before its time";
  // The players won: the boss falls out of the field with the bomb circling it.
  ASSERT_TRUE(scene.Bomb()->IsVisible());
  const int32_t y = state.Game.Objects[BossSlot()].Y;
  RunFor(600);
  EXPECT_GT(state.Game.Objects[BossSlot()].Y, y + 20);
  EXPECT_EQ(scene.FieldSprite(BossSlot())->GetY(), state.Game.Objects[BossSlot()].Y + scene.Offset().y);
}

}  // namespace
