/*
 * Plays the hook rules through one catch: firing takes the hook from state 1 to 2, a grab to 3,
 * and a scored return back to 1. Freezing and dynamite cut into the pull. Each call takes a claim
 * record, returns a verdict and, when it accepts, writes results into both the record and the
 * seat's state. Times count from the moment the rules are created, so the fake clock must exist
 * before them. Tests either use the fixture's rules or build fresh ones for each table row, and
 * most limits are tried one step on both sides.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/game_payloads.h"
#include "rules_fixture.h"

namespace {

// One row for Fire: the clock and seat before the shot, and the verdict. The rows stand at 4000 ms
// for the intro and 3000 ms for a freeze or a cut rope; the limit itself is already allowed.
struct FireCase {
  const char* name;
  bool playing;
  int32_t nowMs;
  int32_t hookState;
  int32_t frozenMs;
  int32_t ropeCutMs;
  RuleVerdict expected;
};

using FireTest = RulesTest;

TEST_F(FireTest, IntroFreezeAndRopeCutGuards) {
  const FireCase cases[] = {
      {"intro still runs", true, 3999, 1, 0, 0, RuleVerdict::TooEarly},
      {"intro over", true, 4000, 1, 0, 0, RuleVerdict::Accepted},
      {"not playing", false, 5000, 1, 0, 0, RuleVerdict::NotPlaying},
      {"hook already out", true, 5000, 2, 0, 0, RuleVerdict::WrongHookState},
      {"frozen 2999 ms ago", true, 5999, 1, 3000, 0, RuleVerdict::Frozen},
      {"frozen 3000 ms ago", true, 6000, 1, 3000, 0, RuleVerdict::Accepted},
      {"rope cut 2999 ms ago", true, 5999, 1, 0, 3000, RuleVerdict::RopeCut},
      {"rope cut 3000 ms ago", true, 6000, 1, 0, 3000, RuleVerdict::Accepted},
  };
  for (const FireCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock starts at 1000, not 0, so a rule that used the raw tick instead of the time since
    // the rules were created would give ShotMs 1000 too much.
    platform::ScopedFakeClock clock(1000);
    HookGameRules rules;
    if (c.playing) rules.SetStateFlags(kStatePlaying);
    clock->Advance(static_cast<uint32_t>(c.nowMs));
    SeatStateRecord& seat = rules.SeatState(1);
    seat.HookState = c.hookState;
    seat.FrozenMs = c.frozenMs;
    seat.RopeCutMs = c.ropeCutMs;
    // The speed starts at 0, so the 10 expected after an accepted shot can only come from Fire.
    FireRecord record{1, 42, 0};
    EXPECT_EQ(rules.Fire(record), c.expected);
    if (c.expected == RuleVerdict::Accepted) {
      EXPECT_EQ(record.FireSpeed, 10);
      EXPECT_EQ(seat.ShotMs, c.nowMs);
      EXPECT_EQ(seat.ShotPhase, 42);
      EXPECT_EQ(seat.HookState, 2);
      EXPECT_EQ(seat.Tries, 1);
    } else {
      // A refused shot must leave no trace: no speed in the answer and no try counted.
      EXPECT_EQ(record.FireSpeed, 0);
      EXPECT_EQ(seat.Tries, 0);
    }
  }
}

using GrabTest = RulesTest;

TEST_F(GrabTest, PlausibilityAndGuards) {
  struct Case {
    const char* name;
    int32_t ropeLength;
    int32_t frozenMs;
    int32_t slot;
    int32_t hookState;
    RuleVerdict expected;
  } cases[] = {
      // Shot at 5000, claimed at 5300: the rope can be 10 x 300 / 30 + 30 = 130 long.
      {"rope fits the time", 130, 0, 4, 2, RuleVerdict::Accepted},
      {"rope one pixel too long", 131, 0, 4, 2, RuleVerdict::Implausible},
      {"empty slot", 100, 0, 5, 2, RuleVerdict::EmptySlot},
      {"hook not extending", 100, 0, 4, 1, RuleVerdict::WrongHookState},
      {"frozen 2999 ms ago", 100, 2301, 4, 2, RuleVerdict::Frozen},
      {"frozen 3000 ms ago", 100, 2300, 4, 2, RuleVerdict::Accepted},
      {"slot out of range", 100, 0, 20, 2, RuleVerdict::BadSeat},
  };
  // Every row starts from fresh rules, because an accepted grab empties the slot and would spoil
  // the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedFakeClock clock(1000);
    HookGameRules rules;
    rules.SetStateFlags(kStatePlaying);
    // Only slot 4 holds an object, so the row that names slot 5 meets an empty one.
    rules.Game().Objects[4] = FieldObject{0, 200, 400, 10, 0, 0, 0, 0, 1};
    rules.Game().ObjectCount = 1;
    clock->Advance(5300);
    SeatStateRecord& seat = rules.SeatState(0);
    seat.HookState = c.hookState;
    seat.ShotMs = 5000;
    seat.FrozenMs = c.frozenMs;
    GrabRecord record{};
    record.Seat = 0;
    record.Slot = c.slot;
    record.RopeLength = c.ropeLength;
    EXPECT_EQ(rules.Grab(record), c.expected);
    const bool accepted = c.expected == RuleVerdict::Accepted;
    // Only a rope that is too long for the elapsed time counts against the seat; a wrong state, a
    // freeze or an empty slot does not.
    EXPECT_EQ(seat.RejectedClaims, c.expected == RuleVerdict::Implausible ? 1 : 0);
    // A grab clears the object by setting its kind to -1 and remembers the slot as taken; a
    // refusal leaves the gold where it was.
    EXPECT_EQ(rules.Game().Objects[4].Kind, accepted ? -1 : 0);
    EXPECT_EQ(rules.SlotTaken(4), accepted);
    if (accepted) {
      EXPECT_EQ(seat.CaughtKind, 0);
      EXPECT_EQ(record.PullSpeed, 6);  // gold 0.3 x 20
      EXPECT_EQ(seat.PullSpeed, 6.0);
      EXPECT_EQ(seat.GrabRopeLength, c.ropeLength);
      // The start time moves from the shot to the grab, because ScoreCatch measures the pull from
      // here.
      EXPECT_EQ(seat.ShotMs, 5300);
      EXPECT_EQ(seat.HookState, 3);
      EXPECT_EQ(seat.Hits, 1);
      EXPECT_EQ(rules.Game().ObjectCount, 0);
    }
  }
}

// The distance must be less than 100, so 99 goes and 100 stays. The objects caught in the blast
// are flagged in the answer and leave the field along with the item on the hook.
TEST_F(GrabTest, TntTakesEverythingWithin100Pixels) {
  Play();
  Put(0, 26, 300, 500);
  Put(1, 0, 399, 500);   // 99 px away
  Put(2, 1, 400, 500);   // exactly 100 px: stays
  Put(3, 5, 300, 430);   // 70 px
  Put(7, 37, 100, 100);  // far away
  At(5000);
  SeatStateRecord& seat = rules_.SeatState(2);
  seat.HookState = 2;
  seat.ShotMs = 4000;
  GrabRecord record{};
  record.Seat = 2;
  record.Slot = 0;
  record.RopeLength = 200;
  ASSERT_EQ(rules_.Grab(record), RuleVerdict::Accepted);
  const std::vector<int32_t> destroyed(record.Destroyed, record.Destroyed + kGameSlotCount);
  std::vector<int32_t> expected(kGameSlotCount, 0);
  // The TNT's own slot 0 is not flagged; it was grabbed, not blasted.
  expected[1] = expected[3] = 1;
  EXPECT_EQ(destroyed, expected);
  // Five objects less the TNT and the two blasted ones leave slots 2 and 7.
  EXPECT_EQ(rules_.Game().ObjectCount, 2);
  EXPECT_EQ(rules_.Game().Objects[2].Kind, 1);
  // A blast set off by a grab also marks its slots as taken, unlike one from a thrown stick.
  EXPECT_TRUE(rules_.SlotTaken(1));
  EXPECT_TRUE(rules_.SlotTaken(3));
  EXPECT_EQ(record.PullSpeed, 6);
  // Fewer than three objects left: the boss's guard becomes catchable.
  EXPECT_EQ(rules_.Game().Objects[7].Catchable, 1);
}

TEST_F(GrabTest, PullSpeedByBuffAndFreeze) {
  struct Case {
    int32_t kind;
    int32_t buff;
    int32_t pullSpeed;
  } cases[] = {
      {0, 0, 6},    // 0.3 x 20
      {0, 4, 22},   // (2 x 0.3 + 0.5) x 20
      {5, 2, 16},   // stone under buff 2: (0.3 + 0.5) x 20
      {0, 2, 6},    // buff 2 helps only stones
      {3, 0, 1},    // 0.075 x 20 = 1.5, truncated
      {35, 4, 0},   // the freeze item stops the hook
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    platform::ScopedFakeClock clock(1000);
    HookGameRules rules;
    rules.SetStateFlags(kStatePlaying);
    rules.Game().Objects[0] = FieldObject{c.kind, 300, 400, 20, 0, 0, 0, 0, 1};
    // Counting five leaves four after the grab, so the rule for fewer than three remaining objects
    // plays no part here.
    rules.Game().ObjectCount = 5;
    clock->Advance(9000);
    SeatStateRecord& seat = rules.SeatState(0);
    seat.HookState = 2;
    seat.ShotMs = 8000;
    seat.Buff = c.buff;
    GrabRecord record{};
    record.RopeLength = 100;
    ASSERT_EQ(rules.Grab(record), RuleVerdict::Accepted);
    EXPECT_EQ(record.PullSpeed, c.pullSpeed);
    // Catching kind 35 starts the freeze at the moment of the grab; the other kinds leave the time
    // alone.
    EXPECT_EQ(seat.FrozenMs, c.kind == 35 ? 9000 : 0);
  }
}

using ScoreTest = RulesTest;

TEST_F(ScoreTest, ReturnedHookPlausibility) {
  // The last 30 pixels of rope need no time. Each 30 ms pulls in PullSpeed pixels, so 300 pixels
  // at speed 6 take 1500 ms, and 1499 ms are one too few.
  Play();
  At(6499);
  SeatStateRecord& seat = Carrying(0, 0);
  seat.GrabRopeLength = 330;
  seat.PullSpeed = 6.0;
  seat.ShotMs = 5000;
  ScoreRecord record{};
  record.Kind = 0;
  // (330 - 30) > 1499 x 6 / 30 = 299.8: too early.
  EXPECT_EQ(rules_.ScoreCatch(record), RuleVerdict::Implausible);
  EXPECT_EQ(seat.RejectedClaims, 1);
  // The refused claim leaves the hook pulling, so the same claim can succeed a millisecond later.
  EXPECT_EQ(seat.HookState, 3);
  At(6500);
  EXPECT_EQ(rules_.ScoreCatch(record), RuleVerdict::Accepted);
  EXPECT_EQ(record.Score, 100);
  EXPECT_EQ(seat.Score, 100);
  EXPECT_EQ(seat.HookState, 1);
  EXPECT_EQ(seat.CaughtKind, -1);
  EXPECT_EQ(seat.ShotMs, 6500);
  // The hook is back in state 1, so repeating the claim cannot pay twice.
  EXPECT_EQ(rules_.ScoreCatch(record), RuleVerdict::WrongHookState);
}

TEST_F(ScoreTest, BuffTwoStoneScoresTwentyfoldThreeTimes) {
  Play();
  At(5000);
  ScoreRecord record{};
  // Kind 16 pays 50 points and brings buff 2 with three uses.
  record.Kind = 16;
  Carrying(0, 16);
  ASSERT_EQ(rules_.ScoreCatch(record), RuleVerdict::Accepted);
  EXPECT_EQ(record.Buff, 2);
  EXPECT_EQ(record.BuffState, 3);
  // The columns are score, buff and uses left. A stone is worth 11, so the buff makes it 220; the
  // third stone uses up the buff and the fourth pays 11 again.
  const int32_t expected[][3] = {{220, 2, 2}, {220, 2, 1}, {220, 0, 0}, {11, 0, 0}};
  for (const auto& e : expected) {
    ScoreRecord stone{};
    stone.Kind = 5;
    // Has to be repeated for every stone, because scoring empties the hook.
    Carrying(0, 5);
    ASSERT_EQ(rules_.ScoreCatch(stone), RuleVerdict::Accepted);
    EXPECT_EQ(stone.Score, e[0]);
    EXPECT_EQ(stone.Buff, e[1]);
    EXPECT_EQ(stone.BuffState, e[2]);
  }
  EXPECT_EQ(rules_.SeatState(0).Score, 50 + 3 * 220 + 11);
}

TEST_F(ScoreTest, BagNeverTakesTheScoreBelowZero) {
  // The change depends on the draw and the score held. A win adds 1500; a loss takes 1000, but
  // from 300 points only 300, so the seat ends at 0.
  struct Case {
    int skippedDraws;  // seed 1 draws 41 (a win), then 18467 (a loss)
    int32_t score;
    int32_t change;
  } cases[] = {{0, 300, 1500}, {1, 300, -300}, {1, 2000, -1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    platform::ScopedFakeClock clock(1000);
    HookGameRules rules;
    rules.SetStateFlags(kStatePlaying);
    SeatStateRecord& seat = rules.SeatState(1);
    seat.HookState = 3;
    seat.CaughtKind = 33;
    seat.Score = c.score;
    rules.Random().Seed(1);
    // Each skipped draw moves the sequence on by one: none leaves 41 for the bag, one leaves
    // 18467.
    for (int i = 0; i < c.skippedDraws; ++i) rules.Random().Next();
    ScoreRecord record{};
    record.Seat = 1;
    record.Kind = 33;
    ASSERT_EQ(rules.ScoreCatch(record), RuleVerdict::Accepted);
    EXPECT_EQ(record.Score, c.change);
    EXPECT_EQ(seat.Score, c.score + c.change);
  }
}

TEST_F(ScoreTest, LuckyItemBecomesTheKindItShows) {
  Play();
  Carrying(0, 19);
  rules_.Random().Seed(1);  // 41 mod 14 = 13: the last outcome, buff 3
  ScoreRecord record{};
  record.Kind = 19;
  ASSERT_EQ(rules_.ScoreCatch(record), RuleVerdict::Accepted);
  // The claim named kind 19; the answer replaces it with the kind that was drawn and sets bit 0 of
  // Flags. Points and buff follow the new kind.
  EXPECT_EQ(record.Kind, 18);
  EXPECT_EQ(record.Flags & 1, 1);
  EXPECT_EQ(record.Score, 50);
  EXPECT_EQ(record.Buff, 3);
  EXPECT_EQ(record.BuffState, 3);
}

TEST_F(ScoreTest, ItemsGemFrameAndTarget) {
  Play();
  rules_.Game().TargetScore = 5000;
  SeatStateRecord& seat = rules_.SeatState(0);
  // With the sticks already at the limit, the catch below still pays its 50 points but adds no
  // fourth stick.
  seat.Dynamite = 3;
  seat.GemFrame = 9;
  // The three catches lead to 4750, 4950 and 5050, so only the last one passes the target of 5000.
  seat.Score = 4700;

  ScoreRecord dynamite{};
  dynamite.Kind = 14;
  Carrying(0, 14);
  ASSERT_EQ(rules_.ScoreCatch(dynamite), RuleVerdict::Accepted);
  EXPECT_EQ(seat.Dynamite, 3) << "at most three sticks";

  ScoreRecord gem{};
  gem.Kind = 9;
  Carrying(0, 9);
  ASSERT_EQ(rules_.ScoreCatch(gem), RuleVerdict::Accepted);
  EXPECT_EQ(gem.Score, 200) << "the frame's colour scores double";
  EXPECT_EQ(gem.FrameMatch, 1);
  // The gem goes into the first free slot, where it waits for two more to make a combination.
  EXPECT_EQ(seat.GemSlots[0], 9);
  EXPECT_EQ(seat.Score, 4950);
  EXPECT_EQ(rules_.EndReason(), 0);

  ScoreRecord gold{};
  gold.Kind = 0;
  Carrying(0, 0);
  ASSERT_EQ(rules_.ScoreCatch(gold), RuleVerdict::Accepted);
  EXPECT_EQ(seat.Score, 4700 + 50 + 200 + 100);
  EXPECT_EQ(rules_.EndReason(), 1) << "target reached";
}

TEST_F(ScoreTest, ThirdGemPaysTheCombination) {
  Play();
  SeatStateRecord& seat = rules_.SeatState(2);
  seat.GemFrame = 9;
  // Two gems are already held, so the one scored here fills the last slot and triggers the
  // combination in the same call.
  seat.GemSlots[0] = 7;
  seat.GemSlots[1] = 7;
  ScoreRecord record{};
  record.Seat = 2;
  record.Kind = 9;
  Carrying(2, 9);
  ASSERT_EQ(rules_.ScoreCatch(record), RuleVerdict::Accepted);
  EXPECT_EQ(record.Score, 200);
  EXPECT_EQ(record.ComboBonus, 3000);  // two equal: 1500, doubled by the frame
  EXPECT_EQ(record.ComboShown, 2);
  EXPECT_EQ(record.GemFrame, 9) << "no new frame while not every chair has bit 8";
  // The gem's own 200 and the 3000 for the combination are both paid at once.
  EXPECT_EQ(seat.Score, 3200);
  // The slots go back to 0 once the combination is paid, so the next gem starts a new one.
  EXPECT_EQ(seat.GemSlots[0], 0);
  EXPECT_EQ(seat.GemSlots[2], 0);
}

// Three different gems pay 900, a pair 1500 and three alike 3000. Kind 12 stands in for a missing
// match: with 7 and 8 it makes a pair, with 7 and 7 three alike. In the rows with multiplier 2 the
// third gem has the frame's kind and the bonus doubles, as in 900 x 2 = 1800.
TEST_F(ScoreTest, GemCombinations) {
  struct Case {
    int32_t gems[3];
    int32_t frame;
    int32_t bonus;
    int32_t multiplier;
  } cases[] = {
      {{7, 7, 9}, 9, 3000, 2}, {{12, 12, 7}, -1, 3000, 1}, {{12, 12, 12}, -1, 3000, 1},
      {{7, 8, 9}, -1, 900, 1},  {{12, 7, 8}, -1, 1500, 1},  {{12, 7, 7}, -1, 3000, 1},
      {{9, 9, 9}, -1, 3000, 1}, {{8, 10, 8}, 13, 1500, 1},  {{7, 8, 13}, 13, 1800, 2},
  };
  for (const auto& c : cases) {
    SeatStateRecord& seat = rules_.SeatState(0);
    std::copy(c.gems, c.gems + 3, seat.GemSlots);
    seat.GemFrame = c.frame;
    // Starts at 0, a value no row expects, so the call has to write the multiplier itself.
    int32_t multiplier = 0;
    EXPECT_EQ(rules_.ScoreGemCombo(0, multiplier), c.bonus) << c.gems[0] << c.gems[1] << c.gems[2];
    EXPECT_EQ(multiplier, c.multiplier);
  }
}

TEST_F(ScoreTest, GemFrameDrawnOnlyWhenEveryChairHasBit8AndNeverShared) {
  rules_.SeatState(0).GemFrame = -1;
  // No chair is marked yet, so the call must leave the frame at -1.
  rules_.PickGemColour(0);
  EXPECT_EQ(rules_.SeatState(0).GemFrame, -1);
  // All three chairs are marked before the first draw, since one unmarked chair is enough to block
  // it. The draws then go in seat order, because each seat avoids the frames already given out.
  for (int c = 0; c < 3; ++c) rules_.MarkChair(c, kChairBit8);
  for (int seat = 0; seat < 3; ++seat) rules_.PickGemColour(seat);
  // Tick 1000 and no entries: every seat seeds alike and draws the frames
  // 10, 10, 11, 13 in turn (worked out by hand), each seat skipping those taken.
  EXPECT_EQ(rules_.SeatState(0).GemFrame, 10);
  EXPECT_EQ(rules_.SeatState(1).GemFrame, 11);
  EXPECT_EQ(rules_.SeatState(2).GemFrame, 13);
}

using FreezeTest = RulesTest;

TEST_F(FreezeTest, FreezeOverLetsTheItemComeIn) {
  Play();
  Put(0, 35, 300, 400);
  Put(1, 0, 600, 400);
  At(8000);
  SeatStateRecord& seat = rules_.SeatState(0);
  seat.HookState = 2;
  seat.ShotMs = 7000;
  GrabRecord grab{};
  grab.RopeLength = 200;
  ASSERT_EQ(rules_.Grab(grab), RuleVerdict::Accepted);
  EXPECT_EQ(seat.PullSpeed, 0.0);

  ScoreRecord score{};
  score.Kind = 35;
  // The third field is the pull speed; it goes in as 0 and is filled in when the end of the freeze
  // is accepted.
  FreezeOverRecord over{0, 35, 0};
  At(10999);
  EXPECT_EQ(rules_.ScoreCatch(score), RuleVerdict::Implausible) << "a frozen hook cannot be back";
  // The freeze began with the grab at 8000 and lasts 3000 ms, so 10999 is still one too early.
  EXPECT_EQ(rules_.FreezeOver(over), RuleVerdict::Frozen);
  At(11000);
  ASSERT_EQ(rules_.FreezeOver(over), RuleVerdict::Accepted);
  EXPECT_EQ(over.PullSpeed, 20);
  EXPECT_EQ(over.Kind, 35);
  // The pull is timed from the end of the freeze, so the frozen seconds do not count as pulling.
  EXPECT_EQ(seat.ShotMs, 11000);
  // 170 px of rope at 20 px per 30 ms take 255 ms.
  At(11254);
  EXPECT_EQ(rules_.ScoreCatch(score), RuleVerdict::Implausible);
  At(11255);
  EXPECT_EQ(rules_.ScoreCatch(score), RuleVerdict::Accepted);
  EXPECT_EQ(seat.HookState, 1);
  // The hook has come in, so a late notice finds nothing left to release.
  EXPECT_EQ(rules_.FreezeOver(over), RuleVerdict::WrongHookState);
}

// Every client of the table sends the freeze's end, one second apart: only
// the first restarts the pull, or the owner's claim would seem too early.
TEST_F(FreezeTest, OnlyTheFirstFreezeOverCounts) {
  Play();
  Put(0, 35, 300, 400);
  At(8000);
  SeatStateRecord& seat = rules_.SeatState(0);
  seat.HookState = 2;
  seat.ShotMs = 5000;
  GrabRecord grab{};
  // A long rope makes the pull outlast the second notice. It is still plausible: 3000 ms after the
  // shot up to 10 x 3000 / 30 + 30 = 1030 pixels can be out.
  grab.RopeLength = 800;
  ASSERT_EQ(rules_.Grab(grab), RuleVerdict::Accepted);
  At(11100);
  FreezeOverRecord first{0, 35, 0};
  ASSERT_EQ(rules_.FreezeOver(first), RuleVerdict::Accepted);
  At(12000);
  FreezeOverRecord second{0, 35, 0};
  // The hook is still pulling, but the freeze has already been ended. Had this call restarted the
  // time at 12000, the 1155 ms of pull would run until 13155 and the claim at 12255 would be
  // refused.
  EXPECT_EQ(rules_.FreezeOver(second), RuleVerdict::WrongHookState);
  EXPECT_EQ(seat.ShotMs, 11100);
  // 770 px at 20 px per 30 ms take 1155 ms from the first.
  At(12255);
  ScoreRecord score{};
  score.Kind = 35;
  EXPECT_EQ(rules_.ScoreCatch(score), RuleVerdict::Accepted);
}

using DynamiteTest = RulesTest;

// A stick can be used only while the hook is pulling something in, and at least one must be left.
// An accepted blast frees the hook of its catch and brings it back at speed 20.
TEST_F(DynamiteTest, BlastsAroundThePointAndDropsTheCatch) {
  struct Case {
    const char* name;
    int32_t hookState;
    int32_t sticks;
    int32_t carried;
    RuleVerdict expected;
  } cases[] = {
      {"accepted", 3, 2, 0, RuleVerdict::Accepted},
      {"frozen catch", 3, 1, 35, RuleVerdict::Accepted},
      {"no stick", 3, 0, 0, RuleVerdict::NoDynamite},
      {"nothing on the hook", 3, 1, -1, RuleVerdict::NoDynamite},
      {"hook not pulling", 2, 1, 0, RuleVerdict::WrongHookState},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedFakeClock clock(1000);
    HookGameRules rules;
    rules.SetStateFlags(kStatePlaying);
    rules.Game().Objects[2] = FieldObject{5, 250, 450, 15, 0, 0, 0, 0, 1};   // 50 px off
    rules.Game().Objects[6] = FieldObject{6, 300, 600, 30, 0, 0, 0, 0, 1};   // 100 px off
    rules.Game().ObjectCount = 2;
    clock->Advance(9000);
    SeatStateRecord& seat = rules.SeatState(1);
    seat.HookState = c.hookState;
    seat.Dynamite = c.sticks;
    seat.CaughtKind = c.carried;
    seat.PullSpeed = 3.0;
    // The freeze is only 2000 ms old at 9000, yet dynamite is accepted: being frozen does not stop
    // the player from using a stick.
    seat.FrozenMs = 7000;
    DynamiteRecord record{};
    record.Seat = 1;
    record.X = 300;
    record.Y = 450;
    ASSERT_EQ(rules.UseDynamite(record), c.expected);
    if (c.expected != RuleVerdict::Accepted) {
      EXPECT_EQ(rules.Game().ObjectCount, 2);
      // A refused stick destroys nothing and leaves the answer's speed at 0.
      EXPECT_EQ(record.RetractSpeed, 0);
      continue;
    }
    EXPECT_EQ(record.Destroyed[2], 1);
    EXPECT_EQ(record.Destroyed[6], 0);
    EXPECT_EQ(rules.Game().ObjectCount, 1);
    EXPECT_FALSE(rules.SlotTaken(2)) << "a blast takes nothing for the seat";
    // The answer carries the speed with a minus sign, while the seat keeps it as a positive pull
    // speed.
    EXPECT_EQ(record.RetractSpeed, -20);
    EXPECT_EQ(seat.PullSpeed, 20.0);
    EXPECT_EQ(seat.CaughtKind, -1);
    EXPECT_EQ(seat.Dynamite, c.sticks - 1);
    // Dropping the freeze item ends its freeze at once; with another catch the time stays as it
    // was.
    EXPECT_EQ(seat.FrozenMs, c.carried == 35 ? 0 : 7000);
  }
}

// Words from a peer reach the arithmetic unchecked: the extremes of int32
// must neither wrap nor count as near.
TEST_F(DynamiteTest, PointAtTheEndsOfTheRangeBlastsNothing) {
  Play();
  Put(0, 5, 250, 450);
  Put(1, 6, 700, 650);
  At(9000);
  SeatStateRecord& seat = Carrying(1, 0);
  seat.Dynamite = 2;
  DynamiteRecord record{};
  record.Seat = 1;
  // The distance to x 250 is 250 + 2147483648 = 2147483898, more than an int32 can hold, so it
  // must be worked out in a wider type.
  record.X = std::numeric_limits<int32_t>::min();
  record.Y = std::numeric_limits<int32_t>::max();
  ASSERT_EQ(rules_.UseDynamite(record), RuleVerdict::Accepted);
  EXPECT_EQ(record.Destroyed[0], 0);
  EXPECT_EQ(record.Destroyed[1], 0);
  EXPECT_EQ(rules_.Game().ObjectCount, 2);
}

TEST_F(ScoreTest, RopeLengthAtTheEndOfTheRangeDoesNotWrap) {
  Play();
  Put(4, 0, 200, 400);
  At(6000);
  SeatStateRecord& seat = rules_.SeatState(0);
  seat.HookState = 2;
  seat.ShotMs = 5000;
  GrabRecord grab{};
  grab.Slot = 4;
  // The grab only asks whether the rope is too long, so the smallest value passes and is stored
  // for the later score check.
  grab.RopeLength = std::numeric_limits<int32_t>::min();
  ASSERT_EQ(rules_.Grab(grab), RuleVerdict::Accepted);
  ScoreRecord score{};
  score.Kind = 0;
  // Taking 30 off the stored length in 32 bits would wrap to 2147483618 and refuse the claim as
  // too early. Without a wrap it is far below zero and needs no pulling time at all.
  EXPECT_EQ(rules_.ScoreCatch(score), RuleVerdict::Accepted);
  EXPECT_EQ(score.Score, 100);
}

}  // namespace
