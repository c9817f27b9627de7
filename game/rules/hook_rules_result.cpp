// The round's end: ranking, points, money and the running totals.

#include <algorithm>
#include <cmath>

#include "game/rules/clamped_int.h"
#include "game/rules/hook_game_rules.h"

// Scores and ranking must be in the record before the base class is called, because ComputePoints
// works from RankOrder and SeatScore.
void HookGameRules::BuildResult(RoundResultRecord& result) {
  result = RoundResultRecord{};
  for (int seat = 0; seat < kSeatCount; ++seat) {
    const SeatStateRecord& state = SeatState(seat);
    result.SeatScore[seat] = state.Score;
    result.SeatHits[seat] = state.Hits;
    result.SeatTries[seat] = state.Tries;
    result.RankOrder[seat] = seat;
  }
  // Exchanged only when strictly smaller: equal scores keep the lower seat first.
  int32_t* rank = result.RankOrder;
  for (int pass = 0; pass < kSeatCount - 1; ++pass) {
    for (int i = 0; i < kSeatCount - 1 - pass; ++i) {
      if (result.SeatScore[rank[i]] < result.SeatScore[rank[i + 1]]) std::swap(rank[i], rank[i + 1]);
    }
  }
  result.HeroPending = heroToggle_ ? 1 : 0;
  TableModel::BuildResult(result);
}

void HookGameRules::ComputePoints(RoundResultRecord& result, int32_t* points) {
  const int w = result.RankOrder[0];
  const int s = result.RankOrder[1];
  const int t = result.RankOrder[2];
  const int64_t scoreW = result.SeatScore[w];
  const int64_t scoreS = result.SeatScore[s];
  const int64_t scoreT = result.SeatScore[t];
  const int64_t sum = scoreW + scoreS + scoreT;
  for (int c = 0; c < kSeatCount; ++c) points[c] = 0;
  // Also keeps the divisions below from dividing by zero.
  if (sum == 0) return;
  const GameStateRecord& game = Game();

  if (IsUfoLevel()) {
    if (game.ObjectCount > 1) {
      // The field was not cleared: HeroVariant is 0 in the hero round, which pays everyone 2,
      // while the normal round pays nothing.
      for (int c = 0; c < kSeatCount; ++c) points[c] = game.HeroVariant == 0 ? 2 : 0;
      return;
    }
    const int32_t k = heroToggle_ ? 10 : 30;
    const float total = static_cast<float>(sum);
    points[w] = static_cast<int32_t>(std::ceil(static_cast<float>(scoreW) / total * k));
    points[t] = static_cast<int32_t>(std::floor(static_cast<float>(scoreT) / total * k));
    // The middle seat takes the remainder, so the shares add up to k. Scores of 400, 300 and 100
    // with k = 10 give 5, 4 and 1.
    points[s] = k - points[w] - points[t];
    return;
  }

  const double m = game.RoundLengthMs / 60000;
  const double total = static_cast<double>(sum);
  const auto p = static_cast<int32_t>(std::ceil(3 * m * static_cast<double>(scoreW) / total - m));
  points[w] = p;
  if (scoreW == scoreS) {
    points[s] = p;
    points[t] = -2 * p;
  } else if (scoreS != scoreT) {
    points[t] = static_cast<int32_t>(std::floor(3 * m * static_cast<double>(scoreT) / total - m));
    // The points sum to 0. In three minutes, scores of 500, 300 and 200 give the winner 1.5
    // rounded up to 2, the last -1.2 rounded down to -2, and the middle seat 0.
    points[s] = -(p + points[t]);
  } else {
    // When only the winner scored, the result is fixed at 2, -1 and -1, whatever the round's
    // length.
    if (scoreS == 0) points[w] = 2;
    // The halves of an odd share round apart, so the points still sum to 0.
    points[s] = -(points[w] / 2);
    points[t] = -(points[w] - points[w] / 2);
  }
  if (scoreW >= game.TargetScore) {
    // The extra point for reaching the target comes from the last seat, which keeps the sum at 0.
    ++points[w];
    --points[t];
  }
  if (game.LevelMode == 1) {
    for (int c = 0; c < kSeatCount; ++c) points[c] *= 2;
  }
}

void HookGameRules::ComputeMoney(RoundResultRecord& result, int32_t* money, int32_t* second) {
  int32_t base = result.BaseScore;
  if (IsUfoLevel()) base = std::min(base, 30);
  for (int c = 0; c < kSeatCount; ++c) {
    money[c] = ClampedProduct(base, result.Points[c]);
    // Without a second base score the entries are left as the caller passed them.
    if (result.SecondBaseScore != 0) second[c] = ClampedProduct(result.SecondBaseScore, result.Points[c]);
  }
}

int HookGameRules::EndRound(const RoundResultRecord& result) {
  for (int seat = 0; seat < kSeatCount; ++seat) {
    moneyTotals_[seat] = ClampedSum(moneyTotals_[seat], result.Money[seat]);
    secondTotals_[seat] = ClampedSum(secondTotals_[seat], result.SecondMoney[seat]);
  }
  return TableModel::EndRound(result);
}

bool HookGameRules::IsRoundOver() {
  // The round's clock counts the 4000 ms intro before the play time.
  constexpr int32_t kIntroMs = 4000;
  // A round of 180000 ms thus ends at 184000 on the clock, unless an end reason was set before.
  // The sum is 64-bit so a long round cannot overflow it.
  return IsPlaying() && (EndReason() != 0 || int64_t{NowMs()} >= int64_t{Game().RoundLengthMs} + kIntroMs);
}

// BuildResult must come first, since EndRound adds the record's money to the running totals.
bool HookGameRules::SettleRound(RoundResultRecord& result) {
  if (!IsRoundOver()) return false;
  BuildResult(result);
  EndRound(result);
  return true;
}
