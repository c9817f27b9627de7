// One stand-alone round through the rules alone, from set-up to result, at
// a fixed tick. The seat order, gem frames, level and object list below were
// worked out by hand from the generator: seat keys 379, 2059, 2741 (seed
// 1000 + 10 x 2 + 3); frames 10, 11, 13; level row 0 (5000 points in six
// minutes).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/game_payloads.h"
#include "rules_fixture.h"

namespace {

using WholeRound = RulesTest;

int SlotOf(const GameStateRecord& game, int32_t kind) {
  for (int s = 0; s < kGameSlotCount; ++s) {
    if (game.Objects[s].Kind == kind) return s;
  }
  return -1;
}

TEST_F(WholeRound, FromSetupToResult) {
  auto entry = std::make_unique<PlayerEntry>();
  entry->userKey = 77;
  entry->seedWords[0] = 3;
  entry->seedWords[1] = 2;
  ASSERT_TRUE(rules_.SeatPlayer(0, std::move(entry)));
  for (int chair = 0; chair < 3; ++chair) rules_.MarkChair(chair, kChairBit8);
  RoundParameters params;
  params.baseScoreArgument = 10;
  int chair = -1;
  ASSERT_EQ(rules_.StartWithSeatedChairs(chair, params), kStartOk);

  GameStateRecord& game = rules_.Game();
  EXPECT_STREQ(game.LevelTitle, "#b标准关");
  EXPECT_EQ(game.SceneNo, 0);
  EXPECT_EQ(game.TargetScore, 5000);
  EXPECT_EQ(game.RoundLengthMs, 360000);
  const int32_t seatX[3] = {530, 390, 250};
  const int32_t frames[3] = {10, 11, 13};
  for (int s = 0; s < 3; ++s) {
    const SeatStateRecord& seat = rules_.SeatState(s);
    EXPECT_EQ(seat.SeatX, seatX[s]) << s;
    EXPECT_EQ(seat.GemFrame, frames[s]) << s;
    EXPECT_EQ(seat.ShotMs, 5000);
    EXPECT_EQ(seat.HookState, 1);
  }
  std::vector<int32_t> kinds;
  for (int s = 0; s < kGameSlotCount; ++s) {
    if (game.Objects[s].Kind != -1) kinds.push_back(game.Objects[s].Kind);
  }
  std::sort(kinds.begin(), kinds.end());
  const std::vector<int32_t> expectedKinds = {0, 0, 1, 1, 2, 3, 4, 5, 5, 6, 6, 9, 13, 14, 16, 21, 21, 27, 27, 28};
  EXPECT_EQ(kinds, expectedKinds);
  EXPECT_EQ(game.ObjectCount, 20);

  // Seat 0 catches a small gold nugget (100, pull 6) ...
  FireRecord fire{0, 10, 10};
  At(3999);
  EXPECT_EQ(rules_.Fire(fire), RuleVerdict::TooEarly);
  At(4000);
  ASSERT_EQ(rules_.Fire(fire), RuleVerdict::Accepted);
  EXPECT_EQ(rules_.Fire(fire), RuleVerdict::WrongHookState);
  GrabRecord grab{};
  grab.Slot = SlotOf(game, 0);
  grab.RopeLength = 300;
  At(4809);
  EXPECT_EQ(rules_.Grab(grab), RuleVerdict::Implausible);  // 10 x 809 / 30 = 269 < 270
  At(4810);
  ASSERT_EQ(rules_.Grab(grab), RuleVerdict::Accepted);
  EXPECT_EQ(grab.PullSpeed, 6);
  ScoreRecord score{};
  score.Kind = 0;
  At(6160);  // 270 px at 6 px per 30 ms
  ASSERT_EQ(rules_.ScoreCatch(score), RuleVerdict::Accepted);
  EXPECT_EQ(score.Score, 100);

  // ... then the big one (500, pull 1).
  ASSERT_EQ(rules_.Fire(fire), RuleVerdict::Accepted);
  grab = GrabRecord{};
  grab.Slot = SlotOf(game, 3);
  grab.RopeLength = 100;
  At(6370);
  ASSERT_EQ(rules_.Grab(grab), RuleVerdict::Accepted);
  EXPECT_EQ(grab.PullSpeed, 1);
  score = ScoreRecord{};
  score.Kind = 3;
  At(8469);
  EXPECT_EQ(rules_.ScoreCatch(score), RuleVerdict::Implausible);
  At(8470);
  ASSERT_EQ(rules_.ScoreCatch(score), RuleVerdict::Accepted);
  EXPECT_EQ(rules_.SeatState(0).Score, 600);
  EXPECT_EQ(game.ObjectCount, 18);

  // 18 objects lie at or above the spawn limit of 15: nothing comes.
  At(10000);
  SpawnRecord spawn{};
  ASSERT_TRUE(rules_.Spawn(spawn, 0));
  EXPECT_EQ(spawn.Slots[0], -1);
  EXPECT_EQ(game.LastSpawnMs, 10000);

  // Six minutes of play follow the 4000 ms intro: the clock the players see
  // reaches 0 at 364000 ms of the round.
  At(363999);
  RoundResultRecord result;
  EXPECT_FALSE(rules_.SettleRound(result));
  At(364000);
  ASSERT_TRUE(rules_.SettleRound(result));
  // 600, 0, 0: the second and third are equal at 0, so the winner gets 2
  // and each other seat -1; money is 10 a point.
  EXPECT_EQ(result.ResultKind, 0);
  EXPECT_EQ(result.SeatScore[0], 600);
  EXPECT_EQ(result.SeatHits[0], 2);
  EXPECT_EQ(result.SeatTries[0], 2);
  EXPECT_EQ(result.RankOrder[0], 0);
  EXPECT_EQ(result.RankOrder[1], 1);
  EXPECT_EQ(result.RankOrder[2], 2);
  const int32_t points[3] = {2, -1, -1};
  const int32_t money[3] = {20, -10, -10};
  const int32_t levels[3] = {1, 0, 0};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(result.Points[s], points[s]);
    EXPECT_EQ(result.Money[s], money[s]);
    EXPECT_EQ(result.Levels[s], levels[s]);
  }
  EXPECT_EQ(result.BaseScore, 10);
  EXPECT_EQ(result.HeroPending, 0);

  // Settled once: the table is idle, the totals booked.
  EXPECT_FALSE(rules_.IsPlaying());
  EXPECT_FALSE(rules_.SettleRound(result));
  EXPECT_EQ(rules_.Fire(fire), RuleVerdict::NotPlaying);
  LocalTableStateRecord full;
  rules_.BuildFullState(full);
  EXPECT_EQ(full.MoneyTotals[0], 20);
  EXPECT_EQ(full.MoneyTotals[1], -10);
  EXPECT_EQ(full.MoneyTotals[2], -10);
  EXPECT_EQ(full.Table.Game.ObjectCount, 0) << "the next round starts from a clear field";
}

}  // namespace
