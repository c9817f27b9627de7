/*
 * Drives HookGameRules on a fake clock and checks how field objects walk, spawn and are caught,
 * along with seat presence, the round clock and the state snapshot. Tests set the time with At,
 * write objects or flags straight into the game record, and then call the rules, which work on
 * that same record. UFO level tests play one round first, because the first round is a standard
 * one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/game_payloads.h"
#include "rules_fixture.h"

namespace {

using MoveTest = RulesTest;

// Walking advances in whole 30 ms steps of Speed pixels, so 95 ms gives three steps, 6 pixels and
// a LastMoveMs of 90. The walk turns at phases 40 and 120 and repeats after 160: from phase 118
// two steps go back and three go out, a net 2 pixels, and 161 steps reduce to one. A stamp later
// than the time grid is pulled back to it without a step.
TEST_F(MoveTest, WalkingObjectsStepEvery30Ms) {
  struct Case {
    const char* name;
    int32_t speed;
    int32_t phase;
    int32_t lastMoveMs;
    int32_t nowMs;
    int32_t dx;
    int32_t endPhase;
    int32_t endLastMoveMs;
  } cases[] = {
      {"out and back", 2, 39, 0, 60, 0, 41, 60},
      {"three steps out", 2, 0, 0, 95, 6, 3, 90},
      {"back then out", 2, 118, 0, 150, 2, 123, 150},
      {"spawn stamp after the grid", 2, 10, 200, 150, 0, 10, 150},
      {"161 steps are one", 2, 5, 0, 4830, 2, 6, 4830},
      {"still", 0, 5, 0, 600, 0, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedFakeClock clock(1000);
    HookGameRules rules;
    rules.SetStateFlags(kStatePlaying);
    rules.Game().Objects[3] = FieldObject{21, 400, 500, 20, 0, c.lastMoveMs, c.speed, c.phase, 1};
    clock->Advance(static_cast<uint32_t>(c.nowMs));
    EXPECT_EQ(rules.MoveObjects(), c.nowMs - c.nowMs % 30);
    const FieldObject& o = rules.Game().Objects[3];
    EXPECT_EQ(o.X, 400 + c.dx);
    EXPECT_EQ(o.WalkPhase, c.endPhase);
    EXPECT_EQ(o.LastMoveMs, c.endLastMoveMs);
    EXPECT_EQ(rules.Game().PlayedMs, c.nowMs);
  }
}

// Ten steps would be due at 300 ms, so a missing guard would show as X 420 and a return of 300.
TEST_F(MoveTest, NothingWalksWhileIdleOrInTheUfoLevel) {
  Put(0, 21, 400, 500).Speed = 2;
  At(300);
  EXPECT_EQ(rules_.MoveObjects(), 0);
  Play();
  rules_.Game().LevelMode = 2;
  EXPECT_EQ(rules_.MoveObjects(), 0);
  EXPECT_EQ(rules_.Game().Objects[0].X, 400);
}

using SpawnTest = RulesTest;

TEST_F(SpawnTest, IdleTableAnswersWithNoObjects) {
  SpawnRecord record{};
  EXPECT_FALSE(rules_.Spawn(record, 3));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(record.Slots[i], -1);
    EXPECT_EQ(record.Objects[i].Kind, -1);
  }
  EXPECT_EQ(record.Trailer[3], 500);
  EXPECT_EQ(rules_.SpawnCounter(), 0);
}

// A requested count of 0 lets the field decide, here four or five objects, while 2 asks for
// exactly two more. Slots and Objects in the record belong together by index.
TEST_F(SpawnTest, CountByFieldAndRecordCopies) {
  Play();
  rules_.ChooseLevel();  // the standard level: the first round
  At(12000);
  SpawnRecord record{};
  ASSERT_TRUE(rules_.Spawn(record, 0));
  int placed = 0;
  for (int i = 0; i < 5; ++i) {
    if (record.Slots[i] < 0) continue;
    ++placed;
    const FieldObject& o = rules_.Game().Objects[record.Slots[i]];
    EXPECT_EQ(std::memcmp(&o, &record.Objects[i], sizeof o), 0);
    EXPECT_EQ(o.AppearMs, 12000);
  }
  EXPECT_TRUE(placed == 4 || placed == 5) << placed;
  EXPECT_EQ(rules_.Game().ObjectCount, placed);
  EXPECT_EQ(rules_.Game().LastSpawnMs, 12000);
  EXPECT_EQ(rules_.SpawnCounter(), 1);

  ASSERT_TRUE(rules_.Spawn(record, 2));
  EXPECT_EQ(rules_.Game().ObjectCount, placed + 2);
}

// With fifteen objects Spawn adds nothing although slots 15 to 19 are free, and it still returns
// true, so callers have to look at Slots.
TEST_F(SpawnTest, FullFieldGetsNothingMore) {
  Play();
  rules_.ChooseLevel();
  for (int slot = 0; slot < 15; ++slot) Put(slot, 27, 30 + 50 * slot, 400);
  SpawnRecord record{};
  ASSERT_TRUE(rules_.Spawn(record, 0));
  EXPECT_EQ(record.Slots[0], -1);
  EXPECT_EQ(rules_.Game().ObjectCount, 15);
}

TEST_F(SpawnTest, NoCandidateSpawnsNothing) {
  Play();  // no level chosen: every maximum is 0
  EXPECT_EQ(rules_.SpawnOne(), -1);
  EXPECT_EQ(rules_.Game().ObjectCount, 0);
}

// In the UFO level a new gem needs a freed gem slot. Of the three requested just one fits, in slot
// 5, and HeroObjectsLeft falls by what was placed, 12 to 11, not by what was asked.
TEST_F(SpawnTest, HeroLevelSpawnsCountDown) {
  auto entry = std::make_unique<PlayerEntry>();
  entry->userKey = 1;
  rules_.SeatPlayer(0, std::move(entry));
  int chair = -1;
  clock_->SetTick(1000);
  ASSERT_EQ(rules_.StartWithSeatedChairs(chair, {}), kStartOk);
  RoundResultRecord result;
  rules_.BuildResult(result);
  rules_.EndRound(result);
  clock_->SetTick(1007);  // c = 27: the UFO level
  ASSERT_EQ(rules_.StartWithSeatedChairs(chair, {}), kStartOk);
  GameStateRecord& game = rules_.Game();
  ASSERT_EQ(game.LevelMode, 2);
  ASSERT_EQ(game.HeroObjectsLeft, 12);
  game.Objects[5].Kind = -1;
  --game.ObjectCount;
  SpawnRecord record{};
  ASSERT_TRUE(rules_.Spawn(record, 3));
  EXPECT_EQ(record.Slots[0], 5);
  EXPECT_EQ(record.Slots[1], -1) << "no gem slot left";
  EXPECT_EQ(game.HeroObjectsLeft, 11);
  EXPECT_EQ(rules_.HeroObjectsLeft(), 11);
}

// Two rounds at ticks 1000 (standard) and 1007 (c = 27: the normal UFO level).
void StartUfoLevel(HookGameRules& rules, platform::FakeClock& clock) {
  auto entry = std::make_unique<PlayerEntry>();
  entry->userKey = 1;
  rules.SeatPlayer(0, std::move(entry));
  int chair = -1;
  clock.SetTick(1000);
  ASSERT_EQ(rules.StartWithSeatedChairs(chair, {}), kStartOk);
  RoundResultRecord result;
  rules.BuildResult(result);
  rules.EndRound(result);
  clock.SetTick(1007);
  ASSERT_EQ(rules.StartWithSeatedChairs(chair, {}), kStartOk);
  ASSERT_EQ(rules.Game().LevelMode, 2);
}

TEST_F(SpawnTest, HeroRoundEndsWhenEverythingCameAndWasCaught) {
  StartUfoLevel(rules_, clock_.get());
  GameStateRecord& game = rules_.Game();
  // Starts at slot 1 because slot 0 holds the boss, which has to stay on a cleared field.
  auto clearGems = [&] {
    for (int s = 1; s < kGameSlotCount; ++s) {
      if (game.Objects[s].Kind == -1) continue;
      game.Objects[s].Kind = -1;
      --game.ObjectCount;
    }
  };
  // Twelve objects at up to five a call take three calls, 12 to 7 to 2 to 0; the bound of four
  // keeps a stalled spawn from looping forever. Clearing first makes room for the next batch.
  for (int call = 0; call < 4 && rules_.HeroObjectsLeft() > 0; ++call) {
    clearGems();
    SpawnRecord record{};
    ASSERT_TRUE(rules_.Spawn(record, 5));
  }
  ASSERT_EQ(rules_.HeroObjectsLeft(), 0);
  SpawnRecord none{};
  clearGems();
  ASSERT_TRUE(rules_.Spawn(none, 5));
  EXPECT_EQ(none.Slots[0], -1) << "nothing more to come";

  // The boss and one gem are left; seat 0 catches the gem.
  clock_->Advance(9000);
  game.Objects[2] = FieldObject{7, 287, 473, 10, 0, 0, 2, 0, 1};
  ++game.ObjectCount;
  SeatStateRecord& seat = rules_.SeatState(0);
  seat.HookState = 2;
  seat.ShotMs = 5000;
  GrabRecord grab{};
  grab.Slot = 2;
  grab.RopeLength = 100;
  ASSERT_EQ(rules_.Grab(grab), RuleVerdict::Accepted);
  // The grab alone does not end the round; that waits until ScoreCatch brings the gem in.
  EXPECT_FALSE(rules_.IsRoundOver());
  clock_->Advance(2000);
  ScoreRecord score{};
  score.Kind = 7;
  ASSERT_EQ(rules_.ScoreCatch(score), RuleVerdict::Accepted);
  EXPECT_EQ(rules_.EndReason(), 1);
  RoundResultRecord result;
  ASSERT_TRUE(rules_.SettleRound(result));
  EXPECT_EQ(result.ResultKind, 1);
  EXPECT_EQ(result.Points[0], 10) << "the cleared field shares K = 10";
}

// MoveBoss acts once 4000 ms have passed: 3999 ms must change nothing, and one more millisecond
// makes BossNextDirection the current BossDirection.
TEST_F(SpawnTest, BossStepsEveryFourSeconds) {
  StartUfoLevel(rules_, clock_.get());
  GameStateRecord& game = rules_.Game();
  const int32_t next = game.BossNextDirection;
  ASSERT_GE(next, 0);
  clock_->Advance(3999);
  rules_.MoveBoss(false);
  EXPECT_EQ(game.BossNextDirection, next) << "within 4000 ms nothing happens";
  clock_->Advance(1);
  rules_.MoveBoss(false);
  EXPECT_EQ(game.BossDirection, next) << "the kept direction is taken";
  EXPECT_EQ(game.Objects[0].X, 390) << "the record's position is the client's";
  EXPECT_EQ(game.Objects[0].Y, 500);
}

// The rows pin two ranges by their edges, with 19840335 and 19840336 as the gap between them.
TEST(HookGameRulesCodes, GameMessageCodes) {
  const struct {
    int32_t code;
    bool game;
  } rows[] = {{19840323, false}, {19840324, true}, {19840334, true}, {19840335, false},
              {19840336, false}, {19840337, true}, {19840349, true}, {19840350, false}};
  for (const auto& r : rows) EXPECT_EQ(HookGameRules::IsGameMessageCode(r.code), r.game) << r.code;
}

using SeatsTest = RulesTest;

// Seats are visited downwards with wrap, 0 to 2 to 1. They count as present although no
// PlayerEntry was seated, and idleness begins at exactly 30000 ms.
TEST_F(SeatsTest, PresenceAndIdleness) {
  EXPECT_EQ(rules_.NextOccupiedSeat(0), 2);
  EXPECT_EQ(rules_.NextOccupiedSeat(2), 1);
  EXPECT_EQ(rules_.CountEmptySeats(), 0);
  rules_.StampActivity();
  clock_->Advance(29999);
  EXPECT_FALSE(rules_.IsIdleFor30s());
  clock_->Advance(1);
  EXPECT_TRUE(rules_.IsIdleFor30s());
}

// A clock whose high-resolution counter can go back.
class JumpyClock : public platform::Clock {
 public:
  uint32_t TickCount() override { return tick; }
  uint64_t HighResCounter() override { return counter; }
  uint64_t HighResFrequency() override { return 1000; }
  platform::LocalTime Now() override { return {2024, 1, 1}; }
  uint32_t tick = 7000;
  uint64_t counter = 50000;
};

// The counter runs at 1000 per second, so its units are milliseconds. After a reading of 2500 it
// drops to 1500, still ahead of the start, yet NowMs notices the step back from its last reading
// and answers with the tick difference, 2600.
TEST(RoundClock, FallsBackToTheTickWhenTheCounterGoesBack) {
  JumpyClock clock;
  platform::InstallClock(&clock);
  {
    HookGameRules rules;
    clock.counter += 2500;
    clock.tick += 2600;
    EXPECT_EQ(rules.NowMs(), 2500);
    clock.counter -= 1000;
    EXPECT_EQ(rules.NowMs(), 2600);
  }
  platform::InstallClock(nullptr);
}

TEST_F(SeatsTest, SnapshotCarriesTheTableWords) {
  rules_.SetRoundIdMaker([](char (&text)[31]) { std::memcpy(text, "0123456789abcdef0123456789abcd", 31); });
  auto entry = std::make_unique<PlayerEntry>();
  entry->userKey = 1;
  rules_.SeatPlayer(1, std::move(entry));
  RoundParameters params;
  params.baseScoreArgument = 40;
  int chair = -1;
  ASSERT_EQ(rules_.StartWithSeatedChairs(chair, params), kStartOk);
  At(4321);
  TableStateRecord snapshot;
  // BuildState changes the rules as well as reading them: it copies the game record first and then
  // stamps PlayedMs and LastSpawnMs. Swapping those steps would send 4321 instead of 0.
  rules_.BuildState(snapshot);
  EXPECT_STREQ(snapshot.TableWords, "0123456789abcdef0123456789abcd");
  EXPECT_EQ(snapshot.StatusFlags & kStatePlaying, kStatePlaying);
  EXPECT_EQ(snapshot.RoundNo, 1);
  EXPECT_EQ(snapshot.BaseScore, 40);
  EXPECT_EQ(snapshot.Word64, 30);
  EXPECT_EQ(snapshot.ChairCount, 3);
  EXPECT_EQ(snapshot.Seats[0].SeatY, 205);
  EXPECT_EQ(snapshot.Game.ObjectCount, rules_.Game().ObjectCount);
  EXPECT_EQ(snapshot.Game.PlayedMs, 0) << "taken before the stamp";
  EXPECT_EQ(rules_.Game().PlayedMs, 4321);
  EXPECT_EQ(rules_.Game().LastSpawnMs, 4321);
}

}  // namespace
