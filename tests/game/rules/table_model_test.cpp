/*
 * Checks TableModel from seating to settlement: which starts are refused, what an accepted one
 * sets up, and how fees and deposit limits change the results, along with the level, stake and
 * elapsed-time helpers. Most table tests seat players through Entry or MakeTable and then call
 * CheckCanStart, which both checks the conditions and starts the round. The last test pins the
 * byte layout of the status record.
 */
#include "game/rules/table_model.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "game/rules/table_elapsed.h"
#include "game/rules/table_levels.h"
#include "platform/clock.h"

namespace {

struct Seat {
  int32_t score = 0;
  int32_t deposit = 1000;
  int32_t rounds = 0;
};

std::unique_ptr<PlayerEntry> Entry(int32_t key, const Seat& seat) {
  auto entry = std::make_unique<PlayerEntry>();
  entry->userKey = key;
  entry->score = seat.score;
  entry->deposit = seat.deposit;
  entry->roundsPlayed = seat.rounds;
  return entry;
}

// A table with the given chairs; a missing optional seat leaves the chair empty.
std::unique_ptr<TableModel> MakeTable(const std::vector<Seat>& seats, int32_t chairBits = 0,
                                      int32_t options = 0) {
  TableModel::Setup setup;
  setup.tableId = 7;
  setup.options = options;
  auto table = std::make_unique<TableModel>(setup);
  for (size_t c = 0; c < seats.size(); ++c) {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Keys differ by chair, since a key already at the table is refused.
    EXPECT_TRUE(table->SeatPlayer(static_cast<int>(c), Entry(100 + static_cast<int32_t>(c), seats[c])));
    table->MarkChair(static_cast<int>(c), chairBits);
  }
  return table;
}

struct StartCase {
  const char* name;
  std::vector<Seat> seats;
  int32_t chairBits;
  RoundParameters params;
  int expectedCode;
  int expectedChair;  // -1: not named
};

// Takes a function pointer, so the lambdas passed in must not capture. Changing a copy of the
// defaults keeps a row down to the one limit under test.
RoundParameters With(void (*change)(RoundParameters&)) {
  RoundParameters p;
  change(p);
  return p;
}

// Chairs count from 0 and the refusal names the offending one. With a limit of five rounds a
// player who has played 4 may go on and one who has played 5 is refused. A table limit of 0
// refuses the first start, so 0 does not mean unlimited.
TEST(TableModelStart, RefusalCodesNameTheChair) {
  const std::vector<Seat> three = {{500, 1000}, {200, 300}, {900, 2000}};
  const StartCase cases[] = {
      {"no players", {}, 0, {}, kStartEmptyChair, 0},
      {"chair 2 empty", {{}, {}}, 0, {}, kStartEmptyChair, 2},
      {"deposit below minimum", three, kChairBit4, With([](RoundParameters& p) { p.minimumDeposit = 500; }),
       kStartDepositTooLow, 1},
      {"deposit only checked with bit 4 everywhere", three, 0,
       With([](RoundParameters& p) { p.minimumDeposit = 500; }), kStartOk, -1},
      {"score below minimum", three, 0, With([](RoundParameters& p) { p.minimumScore = 300; }),
       kStartScoreTooLow, 1},
      {"score above maximum", three, 0, With([](RoundParameters& p) { p.maximumScore = 800; }),
       kStartScoreTooHigh, 2},
      {"player round limit", {{0, 1000, 0}, {0, 1000, 4}, {0, 1000, 5}}, 0,
       With([](RoundParameters& p) { p.roundsPerPlayer = 5; }), kStartPlayerRoundLimit, 2},
      {"table round limit", three, 0, With([](RoundParameters& p) { p.roundsPerTable = 0; }),
       kStartTableRoundLimit, -1},
      {"accepted", three, 0, {}, kStartOk, -1},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedFakeClock clock(5000);
    auto table = MakeTable(c.seats, c.chairBits);
    int outChair = -1;
    EXPECT_EQ(table->CheckCanStart(outChair, c.params), c.expectedCode);
    // A table limit and an accepted start concern no single chair, so outChair is not checked for
    // them.
    if (c.expectedChair >= 0) {
      EXPECT_EQ(outChair, c.expectedChair);
    }
    EXPECT_EQ(table->IsPlaying(), c.expectedCode == kStartOk);
    // Every check past the empty-chair test counts the round.
    EXPECT_EQ(table->RoundCounter(), c.expectedCode == kStartEmptyChair ? 0 : 1);
  }
}

TEST(TableModelStart, AcceptedStartPlaysWithDiceTeamsAndBaseScore) {
  platform::ScopedFakeClock clock(5000);
  // Lowest score 60 is level 3, whose stake is 4.
  auto table = MakeTable({{60, 1000}, {5000, 1000}, {100, 1000}});
  int outChair = -1;
  ASSERT_EQ(table->CheckCanStart(outChair, {}), kStartOk);
  EXPECT_EQ(table->BaseScore(), 4);
  for (int d = 0; d < 4; ++d) {
    EXPECT_GE(table->Dice()[d], 1);
    EXPECT_LE(table->Dice()[d], 6);
  }
  EXPECT_EQ(table->ActiveChair(), table->CurrentChair());
  EXPECT_EQ(table->ChairEntry(1)->roundsPlayed, 1);
  TableStatusRecord status;
  table->BuildStatus(status);
  EXPECT_EQ(status.stateWord & kStatePlaying, kStatePlaying);
  EXPECT_EQ(status.roundMark, 1);
  EXPECT_EQ(status.team[2], 2);
  EXPECT_EQ(status.roundCounter, 1);
  // Turn time is worked out when the status is built, so the record has to be filled again after
  // the clock moves.
  clock->Advance(1234);
  table->BuildStatus(status);
  EXPECT_EQ(status.currentTurnMs, 1234);

  // A base score given by the caller replaces the one from the lowest score. The second start is
  // accepted while the first round is still running.
  RoundParameters explicitBase;
  explicitBase.baseScoreArgument = 25;
  ASSERT_EQ(table->CheckCanStart(outChair, explicitBase), kStartOk);
  EXPECT_EQ(table->BaseScore(), 25);
}

TEST(TableModelStart, SecondBaseFromDepositsAndCap) {
  platform::ScopedFakeClock clock(5000);
  RoundParameters params;
  params.secondBaseMultiplier = 3;
  // Lowest deposit 450: 2^floor(log2 4) = 4; all chairs bit 2, so a = 0.
  auto table = MakeTable({{0, 450}, {0, 1000}, {0, 900}}, kChairBit4 | kChairBit2);
  int outChair = -1;
  ASSERT_EQ(table->CheckCanStart(outChair, params), kStartOk);
  EXPECT_EQ(table->SecondBaseScore(), 12);
  params.resultCap = 10;
  ASSERT_EQ(table->CheckCanStart(outChair, params), kStartOk);
  EXPECT_EQ(table->SecondBaseScore(), 10);
}

// StartWithSeatedChairs is content with chair 1 alone, while CheckCanStart on the same table names
// chair 0, the first empty one.
TEST(TableModelStart, StandaloneStartNeedsOnlyOneSeatedChair) {
  platform::ScopedFakeClock clock(5000);
  TableModel table({});
  int outChair = -1;
  EXPECT_EQ(table.StartWithSeatedChairs(outChair, {}), kStartEmptyChair);
  EXPECT_EQ(outChair, 0);
  ASSERT_TRUE(table.SeatPlayer(1, Entry(9, {})));
  EXPECT_EQ(table.StartWithSeatedChairs(outChair, {}), kStartOk);
  EXPECT_TRUE(table.IsPlaying());
  int strictChair = -1;
  EXPECT_EQ(table.CheckCanStart(strictChair, {}), kStartEmptyChair);
  EXPECT_EQ(strictChair, 0);
}

TEST(TableModel, ChairsUsersAndStateWord) {
  platform::ScopedFakeClock clock;
  TableModel table({});
  EXPECT_EQ(table.PrevChair(0), 2);
  EXPECT_EQ(table.NextChair(2), 0);
  EXPECT_EQ(table.SetStateFlags(1), 1);
  EXPECT_FALSE(table.IsIdle());
  EXPECT_EQ(table.ClearStateFlags(1), 0);
  EXPECT_TRUE(table.IsIdle());

  ASSERT_TRUE(table.SeatPlayer(0, Entry(1, {})));
  EXPECT_FALSE(table.SeatPlayer(0, Entry(2, {}))) << "chair taken";
  EXPECT_FALSE(table.SeatPlayer(1, Entry(1, {}))) << "key known";
  EXPECT_FALSE(table.SeatPlayer(3, Entry(3, {}))) << "no such chair";
  auto looker = Entry(4, {});
  ASSERT_TRUE(table.AddLookerOn(0, std::move(looker)));
  EXPECT_TRUE(table.IsPlayer(1));
  EXPECT_FALSE(table.IsLookerOn(1));
  EXPECT_TRUE(table.IsLookerOn(4));
  EXPECT_EQ(table.FindPlayer(4), nullptr);

  table.RemoveLookerOn(4, 1);
  EXPECT_TRUE(table.IsLookerOn(4)) << "watches another chair";
  table.RemoveLookerOn(4, 0);
  EXPECT_FALSE(table.IsLookerOn(4));

  // A seated user taken out of the table leaves the chair with him.
  std::unique_ptr<PlayerEntry> removed = table.RemoveUser(1);
  // RemoveUser hands the entry back to the caller and frees the chair with it. RemovePlayer below
  // answers with a chair number, or -1 once the player is gone.
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(table.ChairEntry(0), nullptr);
  EXPECT_FALSE(table.HasPlayers());

  ASSERT_TRUE(table.SeatPlayer(2, Entry(5, {})));
  EXPECT_EQ(table.RemovePlayer(5, true), 2);
  EXPECT_FALSE(table.IsPlayer(5));
  EXPECT_EQ(table.RemovePlayer(5, true), -1);
}

// The value is weighed against the base, so 100 with base 10 ranks like 10 with base 1. Levels run
// from 0 to 19: negative values land on 0, and large ones stay at 19, which starts at 86640.
TEST(TableLevels, LevelFromValue) {
  struct Row {
    int64_t value;
    int32_t base;
    int level;
  } rows[] = {{50, 1, 2}, {0, 1, 0}, {-5, 1, 0}, {86640, 1, 19}, {86639, 1, 18},
              {9, 1, 0},  {10, 1, 1}, {100, 10, 1}, {1000000000, 1, 19}};
  for (const Row& r : rows) EXPECT_EQ(LevelFromValue(r.value, r.base), r.level) << r.value << "/" << r.base;
  EXPECT_EQ(StakeForLevel(0), 1);
  EXPECT_EQ(StakeForLevel(19), 190);
}

// The lowest deposit counts, in hundreds, cut down to a power of two and not below 1: 250 gives 2,
// 50 gives 1, and 99999 gives 999 and then 512. A second argument of 29 turns the 8 from 800 into
// 24, while -1 gives the same as 0.
TEST(TableLevels, BaseStake) {
  struct Row {
    std::vector<int32_t> deposits;
    int32_t a;
    int64_t stake;
  } rows[] = {{{250, 1000}, 0, 2}, {{250, 1000}, 15, 4}, {{50, 1000}, 0, 1},
              {{99999}, 0, 512},   {{800, 900}, 29, 24}, {{250, 1000}, -1, 2}};
  for (const Row& r : rows) EXPECT_EQ(BaseStake(r.deposits, r.a), r.stake) << r.deposits[0] << " a=" << r.a;
}

// Seconds and minutes since a start tick, with the limit beyond which the
// time counts as none; the start tick 0 marks nothing started.
TEST(TableElapsed, SecondsAndMinutesSinceAStartTick) {
  // Both results are whole totals: 125.5 seconds give 125 and 2. The limit is inclusive, so 60
  // seconds pass and 61 read 0. Subtraction is unsigned, so a start of 0xFFFFF000 and a tick of
  // 60000 are 4096 + 60000 = 64096 ms apart. A start ahead of now wraps to over four million
  // seconds, exceeds the limit and reads 0, yet still counts as started.
  struct Row {
    uint32_t start;
    uint32_t now;
    int32_t limit;
    bool started;
    int32_t seconds;
    int32_t minutes;
  } rows[] = {{0, 90000, 1000, false, 0, 0},      {10000, 10999, 1000, true, 0, 0},
              {10000, 135500, 1000, true, 125, 2}, {10000, 70000, 60, true, 60, 1},
              {10000, 71000, 60, true, 0, 0},      {0xFFFFF000u, 0x0000EA60u, 100, true, 64, 1},
              {20000, 10000, 100, true, 0, 0}};
  for (const Row& r : rows) {
    platform::ScopedFakeClock clock(r.now);
    // Preset to -1, so that an output left unwritten would show, also where the function returns
    // false.
    int32_t seconds = -1;
    int32_t minutes = -1;
    EXPECT_EQ(ElapsedSecondsMinutes(r.start, seconds, minutes, r.limit), r.started) << r.start << " " << r.now;
    EXPECT_EQ(seconds, r.seconds) << r.start << " " << r.now;
    EXPECT_EQ(minutes, r.minutes) << r.start << " " << r.now;
  }
}

struct FeeCase {
  const char* name;
  int32_t feeMode;
  int32_t feeUnit;
  int32_t fixedFee;
  // In hundredths of a percent: 500 takes 50 from 1000.
  int32_t capPercent;
  int32_t capThreshold;
  std::vector<Seat> seats;  // deposits for fee mode 1
  ChairValues values;
  ChairValues expectedValues;  // values after TakeFee, kept after CapResults
  ChairValues expectedFees;
  int32_t expectedTotal;
};

// Mode 1 wants 100 from each chair. Chair 0 has lost 950 of its 1000 and can pay 50, so the first
// winner pays the missing 50 on top: 500 - 100 - 50 = 350. Mode 7 takes 100, or the whole value if
// that is less. Mode 8 takes a share of the smallest value, 250, from each chair, 12.5 becoming
// 13; mode 9 charges each chair by its own value, from the threshold of 300 upwards.
TEST(TableSettlement, FeeModes) {
  const std::vector<Seat> seats = {{0, 1000}, {0, 50}, {0, 50}};
  const FeeCase cases[] = {
      {"mode 6 by value band", 6, 2, 0, 0, 0, seats, {50, 30000, 200000}, {50, 28800, 190000},
       {0, 1200, 10000}, 11200},
      {"mode 1 shortfall from the first winner", 1, 0, 100, 0, 0, seats, {-950, 500, 300},
       {-1000, 350, 200}, {50, 150, 100}, 300},
      {"mode 0 takes nothing", 0, 2, 100, 0, 0, seats, {-950, 500, 300}, {-950, 500, 300}, {0, 0, 0}, 0},
      {"mode 7 fixed cap", 7, 0, 100, 0, 0, seats, {1000, 50, 300}, {900, 0, 200}, {100, 50, 100}, 250},
      {"mode 8 share of the smallest", 8, 0, 0, 500, 100, seats, {1000, 250, 300}, {987, 237, 287},
       {13, 13, 13}, 39},
      {"mode 8 below threshold", 8, 0, 0, 500, 300, seats, {1000, 250, 300}, {1000, 250, 300}, {0, 0, 0}, 0},
      {"mode 9 share of each above threshold", 9, 0, 0, 500, 300, seats, {1000, 250, 300}, {950, 250, 285},
       {50, 0, 15}, 65},
  };
  for (const FeeCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedFakeClock clock;
    auto table = MakeTable(c.seats);
    RoundParameters params;
    params.feeMode = c.feeMode;
    params.feeUnit = c.feeUnit;
    params.fixedFee = c.fixedFee;
    params.capPercent = c.capPercent;
    params.capThreshold = c.capThreshold;
    int outChair = -1;
    // The settlement calls take no parameters of their own; they use the fee settings this start
    // gives the table.
    ASSERT_EQ(table->CheckCanStart(outChair, params), kStartOk);
    ChairValues values = {};
    ChairValues fees = {};
    std::copy(c.values, c.values + 3, values);
    int32_t total = 0;
    // TakeFee changes the values in place, while CapResults writes what is kept to another array.
    // Copying that back lets one set of checks serve both.
    if (c.feeMode >= 7) {
      ChairValues kept = {};
      total = table->CapResults(values, kept, fees);
      std::copy(kept, kept + 3, values);
    } else {
      total = table->TakeFee(values, fees);
    }
    EXPECT_EQ(total, c.expectedTotal);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(values[s], c.expectedValues[s]) << "chair " << s;
      EXPECT_EQ(fees[s], c.expectedFees[s]) << "chair " << s;
    }
  }
}

// A loss is cut to the smallest deposit, or with kOptionOwnDepositLimit to the loser's own, and
// the winners shrink in proportion. Cutting -600 to -100 leaves 100 for wins of 200 and 400,
// rounded down to 33 and 66, so the sum is -1. With no winners the sum is the cut losses, -200.
TEST(TableSettlement, LossesLimitedToDeposits) {
  struct Row {
    const char* name;
    int32_t options;
    ChairValues values;
    ChairValues expected;
  } rows[] = {
      {"smallest deposit of the table", 0, {200, -600, 400}, {33, -100, 66}},
      {"own deposit", kOptionOwnDepositLimit, {200, -600, 400}, {166, -500, 333}},
      {"within the deposit", 0, {50, -80, 30}, {50, -80, 30}},
      {"no winners", 0, {-600, -300, 0}, {-100, -100, 0}},
  };
  const std::vector<Seat> seats = {{0, 100}, {0, 500}, {0, 1000}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    platform::ScopedFakeClock clock;
    auto table = MakeTable(seats, 0, r.options);
    const int32_t deposits[3] = {100, 500, 1000};
    ChairValues values = {};
    std::copy(r.values, r.values + 3, values);
    const int32_t sum = table->LimitLossesToDeposit(deposits, values);
    EXPECT_EQ(sum, r.expected[0] + r.expected[1] + r.expected[2]);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(values[s], r.expected[s]) << "chair " << s;
  }
}

// A field added or resized moves those behind it, so the first failing offset shows where the
// layout changed.
TEST(TableStatusRecordLayout, Offsets) {
  EXPECT_EQ(offsetof(TableStatusRecord, spareGroup), 20u);
  EXPECT_EQ(offsetof(TableStatusRecord, chairState), 52u);
  EXPECT_EQ(offsetof(TableStatusRecord, keptParameters), 96u);
  EXPECT_EQ(offsetof(TableStatusRecord, roundMark), 120u);
  EXPECT_EQ(offsetof(TableStatusRecord, team), 132u);
  EXPECT_EQ(offsetof(TableStatusRecord, dice), 164u);
  EXPECT_EQ(offsetof(TableStatusRecord, stateWord), 180u);
  EXPECT_EQ(offsetof(TableStatusRecord, turnMs), 188u);
  EXPECT_EQ(offsetof(TableStatusRecord, roundGroupsA), 220u);
  EXPECT_EQ(offsetof(TableStatusRecord, baseScore), 316u);
  EXPECT_EQ(offsetof(TableStatusRecord, endReason), 324u);
  EXPECT_EQ(offsetof(TableStatusRecord, roundGroupsB), 328u);
  EXPECT_EQ(offsetof(TableStatusRecord, currentTurnMs), 424u);
  EXPECT_EQ(offsetof(TableStatusRecord, anyChairSecondFlag), 432u);
}

}  // namespace
