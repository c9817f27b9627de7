// The field on a running round: walking animals, and hero mode's boss with
// its riders, its wall syncs and its fall.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ui/number_display.h"
#include "game/game_message_envelope.h"
#include "game/record_io.h"
#include "tests/game/scene/recording_connection.h"
#include "tests/game/scene/round_fixture.h"

namespace {

class FieldTest : public RoundTest {
 protected:
  FieldTest() { scene.Sender().SetConnection(&connection); }

  // A round the server dealt with these objects; the intro has played.
  void PlayRound(int levelMode, const std::vector<FieldObject>& objects) {
    DealRound(levelMode, objects);
    ASSERT_TRUE(RunUntil([&] { return scene.RoundClock()->GetAnchor()->IsVisible(); }, 6000));
    connection.sent.clear();
  }
  // The same as it begins: the intro starts.
  void DealRound(int levelMode, const std::vector<FieldObject>& objects) {
    Enter();
    state.StatusFlags = 1;
    GameStateRecord& g = state.Game;
    g.LevelMode = levelMode;
    g.RoundLengthMs = 60000;
    g.SpawnPeriodS = 1000;
    g.BossNextDirection = -1;
    for (FieldObject& o : g.Objects) o = FieldObject{-1, 0, 0, 0, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < objects.size(); ++i) g.Objects[i] = objects[i];
    g.ObjectCount = static_cast<int32_t>(objects.size());
    for (int s = 0; s < 3; ++s) {
      state.Seats[s].SeatX = 250 + 140 * s;
      state.Seats[s].SeatY = 205;
      state.Seats[s].HookState = 1;
      state.Seats[s].CaughtKind = -1;
    }
    game.OnNewRound();
  }

  RecordingConnection connection;
};

TEST_F(FieldTest, AnimalsWalkTheirCycleAndNeverJumpAcrossASpawn) {
  FieldObject animal{20, 300, 600, MineralCatalogue[20].Radius, 0, 0, 2, 0, 1};
  PlayRound(0, {animal, animal, animal, animal});
  FieldObject& walker = state.Game.Objects[0];
  // A spawn stamps its objects with a time between two whole steps: the
  // next tick finds the stamp ahead of its step and moves nothing.
  const int32_t x = walker.X;
  walker.LastMoveMs = static_cast<int32_t>(game.Clock().Now()) + 29;
  game.Field().Tick();
  EXPECT_EQ(walker.X, x);
  // 4.8 s or more without a move: the steps count modulo the 160-step cycle.
  walker.WalkPhase = 0;
  walker.LastMoveMs = static_cast<int32_t>(game.Clock().Now() / 30 * 30) - 30 * 170;
  game.Field().Tick();
  EXPECT_EQ(walker.X, x + 2 * 10) << "ten steps right, not 170";
  EXPECT_EQ(walker.WalkPhase, 10);
}

// The hero intro: the saucer flies in from the left onto its base while the
// boss, its slot's own sprite, climbs from the bottom with its riders one
// layer above it; play hides the saucer and the base and puts the boss at the pivot.
TEST_F(FieldTest, TheHeroIntroFliesTheSaucerInWhileTheBossClimbs) {
  FieldObject boss{36, 390, 710, MineralCatalogue[36].Radius, 0, 0, 3, 0, 1};
  FieldObject rider{0, 450, 500, MineralCatalogue[0].Radius, 0, 0, 0, 0, 1};
  DealRound(2, {rider, boss});
  const PlayAreaOffset offset = scene.Offset();
  Entity* saucer = scene.IntroBoss();
  Entity* bossSprite = scene.FieldSprite(1);
  ASSERT_TRUE(saucer->IsVisible());
  EXPECT_EQ(saucer->GetX(), offset.x);
  EXPECT_TRUE(scene.BossBase()->IsVisible());
  EXPECT_EQ(scene.FieldSprite(0)->GetLayer(), bossSprite->GetLayer() + 1);
  RunFor(1000);
  EXPECT_GT(saucer->GetX(), offset.x + 40) << "gathering speed";
  EXPECT_LT(saucer->GetX(), offset.x + 440);
  EXPECT_EQ(saucer->GetY(), offset.y + 355);
  const FieldObject& b = state.Game.Objects[1];
  EXPECT_LE(b.Y, 620);
  EXPECT_GE(b.Y, 600) << "100 px a second";
  EXPECT_EQ(bossSprite->GetY(), b.Y + offset.y);
  ASSERT_TRUE(RunUntil([&] { return scene.RoundClock()->GetAnchor()->IsVisible(); }, 6000));
  EXPECT_FALSE(saucer->IsVisible());
  EXPECT_FALSE(scene.BossBase()->IsVisible());
  EXPECT_NEAR(b.X, 390, 3);
  EXPECT_EQ(b.Y, 500);
  EXPECT_EQ(bossSprite->GetX(), b.X + offset.x);
  const int dx = scene.FieldSprite(0)->GetX() - bossSprite->GetX();
  const int dy = scene.FieldSprite(0)->GetY() - bossSprite->GetY();
  EXPECT_NEAR(std::hypot(dx, dy), 60.0, 1.0) << "the rider keeps its distance as the boss turns";
}

TEST_F(FieldTest, HeroBossWalksWithinItsClampsSyncsAtTheWallAndFalls) {
  FieldObject boss{36, 390, 500, MineralCatalogue[36].Radius, 0, 0, 3, 0, 1};
  FieldObject rider{0, 450, 500, MineralCatalogue[0].Radius, 0, 0, 0, 0, 1};
  state.Game.BossDirection = 3;
  PlayRound(2, {boss, rider});
  state.Game.BossDirection = 3;
  const FieldObject& b = state.Game.Objects[0];
  bool synced = false;
  for (int t = 0; t < 8000 && !synced; t += 10) {
    RunFor(10);
    ASSERT_GE(b.X, 0);
    ASSERT_LE(b.X, 780);
    ASSERT_GE(b.Y, 405);
    ASSERT_LE(b.Y, 710);
    synced = !connection.sent.empty();
  }
  ASSERT_EQ(connection.Codes(), std::vector<int32_t>{GM_BOSS_SYNC});
  // The rider turns with the boss about the pivot.
  EXPECT_NE(game.Field().BossAngle(), 0.0);
  // Another client's sync wins: the boss takes its place and direction.
  BossSyncRecord sync{0, 100, 600, 2, 30, 1};
  GameMessageEnvelope header;
  header.Code = GM_BOSS_SYNC;
  game.OnGameMessage(BuildGameMessage(header, RecordBytes(sync)));
  EXPECT_EQ(b.X, 100);
  EXPECT_EQ(b.Y, 600);
  EXPECT_EQ(state.Game.BossDirection, 2);
  EXPECT_EQ(state.Game.BossNextDirection, 1);
  EXPECT_FALSE(game.Field().IsSyncPending());

  // The players won: the boss falls at (905 - Y) / 60 a step.
  state.Game.ObjectCount = 1;
  RoundResultRecord result{};
  result.RankOrder[0] = 0;
  result.RankOrder[1] = 1;
  result.RankOrder[2] = 2;
  const auto bytes = RecordBytes(result);
  const int32_t y = b.Y;
  game.OnRoundResult(bytes);
  EXPECT_TRUE(scene.Bomb()->IsVisible());
  RunFor(300);
  EXPECT_GT(b.Y, y);
  EXPECT_EQ((b.Y - y) % ((905 - y) / 60), 0);
}

// A table state may carry a last-move stamp from long ago: the steps since
// then take the boss to the wall, however many they are.
TEST_F(FieldTest, ABossUnmovedSinceLongAgoStopsAtTheWall) {
  FieldObject boss{36, 390, 500, MineralCatalogue[36].Radius, 0, 0, 40, 0, 1};
  PlayRound(2, {boss});
  RunFor(3000);
  FieldObject& b = state.Game.Objects[0];
  state.Game.BossDirection = 3;
  b.X = 390;
  b.WalkPhase = 0;
  b.LastMoveMs = INT32_MIN;
  RunFor(30);
  EXPECT_EQ(b.X, 780);
}

}  // namespace
