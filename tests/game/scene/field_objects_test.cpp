// The field on a running round: walking animals, and hero mode's boss with
// its riders, its wall syncs and its fall.

#include <gtest/gtest.h>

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
    ASSERT_TRUE(RunUntil([&] { return scene.RoundClock()->GetAnchor()->IsVisible(); }, 6000));
    connection.sent.clear();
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

}  // namespace
