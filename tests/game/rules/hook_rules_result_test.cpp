/*
 * Checks how a finished round turns seat scores into points, money, second currency and fees. The
 * tests write scores and round settings straight into the rules' records and call BuildResult,
 * which fills a RoundResultRecord; EndRound then adds that result to the running totals. Money
 * tests need a start first, since the base scores come from its parameters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "rules_fixture.h"

namespace {

struct PointsCase {
  const char* name;
  int32_t scores[3];
  // 180000 ms halves the points of 360000: 6, -2, -4 become 3, -1, -2.
  int32_t lengthMs;
  // Reaching the target moves one more point from the last in rank to the winner: 6, -2, -4 become
  // 7, -2, -5.
  int32_t target;
  // 1 doubles the points; 2 shares out a pot by score, so the points need not add up to 0.
  int32_t levelMode;
  // In a UFO round a count of 1 is the boss alone, which means the field was cleared; 3 means it
  // was not.
  int32_t objectsLeft;
  // Decides an uncleared UFO round: 0 pays 2 points to each seat, 1 pays nothing.
  int32_t heroVariant;
  int32_t points[3];
};

// No round is started: BuildResult works from the records as they stand, so a row sets just the
// fields the points depend on.
TEST(ComputePoints, Rows) {
  const PointsCase cases[] = {
      {"three different", {5000, 2000, 1000}, 360000, 10000, 0, 5, 0, {6, -2, -4}},
      {"target reached", {5000, 2000, 1000}, 360000, 5000, 0, 5, 0, {7, -2, -5}},
      {"winner in another seat", {1000, 5000, 2000}, 360000, 10000, 0, 5, 0, {-4, 6, -2}},
      {"odd share stays zero-sum", {3000, 1000, 1000}, 360000, 10000, 0, 5, 0, {5, -2, -3}},
      {"first two equal", {3000, 3000, 0}, 360000, 10000, 0, 5, 0, {3, 3, -6}},
      {"only one scored", {1000, 0, 0}, 360000, 10000, 0, 5, 0, {2, -1, -1}},
      {"only one scored, target", {1000, 0, 0}, 360000, 1000, 0, 5, 0, {3, -1, -2}},
      {"nobody scored", {0, 0, 0}, 360000, 10000, 0, 5, 0, {0, 0, 0}},
      {"three minutes", {5000, 2000, 1000}, 180000, 10000, 0, 5, 0, {3, -1, -2}},
      {"doubled level", {5000, 2000, 1000}, 360000, 20000, 1, 5, 0, {12, -4, -8}},
      {"ufo cleared", {30, 0, 0}, 120000, 20000, 2, 1, 0, {30, 0, 0}},
      {"ufo cleared, shares", {15, 10, 5}, 120000, 20000, 2, 1, 0, {15, 10, 5}},
      {"ufo not cleared", {30, 10, 0}, 120000, 20000, 2, 3, 0, {2, 2, 2}},
      {"ufo not cleared, other variant", {30, 10, 0}, 120000, 20000, 2, 3, 1, {0, 0, 0}},
  };
  for (const PointsCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScopedFakeClock clock(1000);
    HookGameRules rules;
    GameStateRecord& game = rules.Game();
    game.RoundLengthMs = c.lengthMs;
    game.TargetScore = c.target;
    game.LevelMode = c.levelMode;
    game.ObjectCount = c.objectsLeft;
    game.HeroVariant = c.heroVariant;
    for (int s = 0; s < 3; ++s) rules.SeatState(s).Score = c.scores[s];
    RoundResultRecord result;
    rules.BuildResult(result);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(result.Points[s], c.points[s]) << "seat " << s;
      EXPECT_EQ(result.SeatScore[s], c.scores[s]);
    }
    if (c.levelMode != 2) {
      EXPECT_EQ(result.Points[0] + result.Points[1] + result.Points[2], 0);
    }
  }
}

// Equal scores rank by seat number, so seats 1 and 2 with 300 each come before seat 0. Hits and
// tries stay indexed by seat, not by rank.
TEST(BuildResult, RankOrderKeepsTheLowerSeatFirst) {
  platform::ScopedFakeClock clock(1000);
  HookGameRules rules;
  const int32_t scores[3] = {100, 300, 300};
  for (int s = 0; s < 3; ++s) {
    rules.SeatState(s).Score = scores[s];
    rules.SeatState(s).Hits = s + 1;
    rules.SeatState(s).Tries = s + 4;
  }
  RoundResultRecord result;
  rules.BuildResult(result);
  EXPECT_EQ(result.RankOrder[0], 1);
  EXPECT_EQ(result.RankOrder[1], 2);
  EXPECT_EQ(result.RankOrder[2], 0);
  EXPECT_EQ(result.SeatHits[2], 3);
  EXPECT_EQ(result.SeatTries[0], 4);
  EXPECT_EQ(result.ChairCount, 3);
}

class MoneyTest : public RulesTest {
 protected:
  void Start(uint32_t tick, int32_t baseScore) {
    if (rules_.IsPlaying()) {
      RoundResultRecord result;
      rules_.BuildResult(result);
      rules_.EndRound(result);
    }
    clock_->SetTick(tick);
    RoundParameters params;
    params.baseScoreArgument = baseScore;
    int chair = -1;
    ASSERT_EQ(rules_.StartWithSeatedChairs(chair, params), kStartOk);
  }
  void SetUp() override {
    auto entry = std::make_unique<PlayerEntry>();
    entry->userKey = 1;
    rules_.SeatPlayer(0, std::move(entry));
  }
};

// The base score is 50, but a UFO level counts 30 at the most: 5 points pay 150 and not 250. The
// standard round pays in full, 6 x 50 = 300, and the totals show it after EndRound.
TEST_F(MoneyTest, BaseTimesPointsCappedAt30InUfoLevels) {
  Start(1000, 50);
  rules_.Game().RoundLengthMs = 360000;
  rules_.Game().TargetScore = 10000;
  rules_.SeatState(0).Score = 5000;
  rules_.SeatState(1).Score = 2000;
  rules_.SeatState(2).Score = 1000;
  RoundResultRecord result;
  rules_.BuildResult(result);
  EXPECT_EQ(result.Money[0], 300);
  EXPECT_EQ(result.Money[1], -100);
  EXPECT_EQ(result.Money[2], -200);
  EXPECT_EQ(result.SecondMoney[0], 0);
  rules_.EndRound(result);
  EXPECT_EQ(rules_.MoneyTotals()[0], 300);

  Start(1007, 50);  // the normal UFO level; the hero round is owed now
  ASSERT_EQ(rules_.Game().LevelMode, 2);
  ASSERT_TRUE(rules_.HeroToggle());
  // One object left is the boss alone, so the pot is shared; with the hero round owed it is 10
  // points, not 30. The middle seat takes the rest, 10 - 5 - 1 = 4, so rounding loses nothing.
  rules_.Game().ObjectCount = 1;
  rules_.SeatState(0).Score = 15;
  rules_.SeatState(1).Score = 10;
  rules_.SeatState(2).Score = 5;
  rules_.BuildResult(result);
  // K = 10 while the toggle is set: ceil(5), floor(1.67) and the rest.
  EXPECT_EQ(result.Points[0], 5);
  EXPECT_EQ(result.Points[2], 1);
  EXPECT_EQ(result.Points[1], 4);
  EXPECT_EQ(result.Money[0], 150);
  EXPECT_EQ(result.HeroPending, 1);
}

}  // namespace

namespace {

// Money and second currency come from the same points, 10 x 6 = 60 and 100 x 6 = 600. Deposits
// limit the second alone, so Money stays at 60, -20, -40.
TEST(BuildResult, SecondCurrencyIsLimitedToDepositsThenFeed) {
  platform::ScopedFakeClock clock(1000);
  HookGameRules rules;
  const int32_t deposits[3] = {1000, 1000, 150};
  for (int c = 0; c < 3; ++c) {
    auto entry = std::make_unique<PlayerEntry>();
    entry->userKey = 10 + c;
    entry->deposit = deposits[c];
    ASSERT_TRUE(rules.SeatPlayer(c, std::move(entry)));
    rules.MarkChair(c, kChairBit4);
  }
  RoundParameters params;
  params.baseScoreArgument = 10;
  params.secondBaseMultiplier = 100;  // x BaseStake(150 -> 1, table -1 -> 1)
  params.feeMode = 6;
  params.feeUnit = 1;
  int chair = -1;
  // CheckCanStart demands three seated chairs, unlike StartWithSeatedChairs. Round length, target
  // and level mode are set after it, so that the start cannot overwrite them.
  ASSERT_EQ(rules.CheckCanStart(chair, params), kStartOk);
  ASSERT_EQ(rules.SecondBaseScore(), 100);
  GameStateRecord& game = rules.Game();
  game.RoundLengthMs = 360000;
  game.TargetScore = 10000;
  game.LevelMode = 0;
  const int32_t scores[3] = {5000, 2000, 1000};
  for (int s = 0; s < 3; ++s) rules.SeatState(s).Score = scores[s];

  RoundResultRecord result;
  rules.BuildResult(result);
  // Points 6, -2, -4. Second currency 600, -200, -400: both losses are cut
  // to the smallest deposit, 150; the winner gives up ceil(50/600 x 600) = 50
  // and then ceil(250/600 x 550) = 230, keeping 320, of which 3 is the fee.
  const int32_t money[3] = {60, -20, -40};
  const int32_t second[3] = {317, -150, -150};
  const int32_t fees[3] = {3, 0, 0};
  const int32_t levels[3] = {3, 0, 0};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(result.Money[c], money[c]) << c;
    EXPECT_EQ(result.SecondMoney[c], second[c]) << c;
    EXPECT_EQ(result.Fees[c], fees[c]) << c;
    EXPECT_EQ(result.Deposits[c], deposits[c]) << c;
    EXPECT_EQ(result.Levels[c], levels[c]) << c;
  }
  EXPECT_EQ(result.SecondBaseScore, 100);
  EXPECT_EQ(result.RoundCounter, 1);
  EXPECT_EQ(result.Teams[2], 2);
}

}  // namespace

namespace {

// A stake large enough that base x points leaves 32 bits: the money is kept at
// the record's limits instead of wrapping into the other player's favour.
TEST(BuildResult, HugeStakesSaturateInsteadOfWrapping) {
  platform::ScopedFakeClock clock(1000);
  HookGameRules rules;
  for (int c = 0; c < 3; ++c) {
    auto entry = std::make_unique<PlayerEntry>();
    entry->userKey = 10 + c;
    entry->deposit = 2000000000;
    ASSERT_TRUE(rules.SeatPlayer(c, std::move(entry)));
  }
  RoundParameters params;
  // 6 x 400000000 is 2400000000, past the 32-bit maximum of 2147483647, while the two losses still
  // fit.
  params.baseScoreArgument = 400000000;
  int chair = -1;
  ASSERT_EQ(rules.CheckCanStart(chair, params), kStartOk);
  GameStateRecord& game = rules.Game();
  game.RoundLengthMs = 360000;
  game.TargetScore = 10000;
  const int32_t scores[3] = {5000, 2000, 1000};
  for (int s = 0; s < 3; ++s) rules.SeatState(s).Score = scores[s];

  RoundResultRecord result;
  rules.BuildResult(result);
  ASSERT_EQ(result.Points[0], 6);
  EXPECT_EQ(result.Money[0], INT32_MAX);
  EXPECT_EQ(result.Money[1], -800000000);
  EXPECT_EQ(result.Money[2], -1600000000);

  // The same result is booked twice: -1600000000 fits once, but two of them make -3200000000,
  // which the total holds at INT32_MIN. Totals run on through the new start in between.
  rules.EndRound(result);
  ASSERT_EQ(rules.CheckCanStart(chair, params), kStartOk);
  rules.EndRound(result);
  EXPECT_EQ(rules.MoneyTotals()[0], INT32_MAX);
  EXPECT_EQ(rules.MoneyTotals()[2], INT32_MIN);
}

}  // namespace
