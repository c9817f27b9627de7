// The table model's round result and the end of a round.

#include <algorithm>

#include "game/round_result.h"
#include "game/rules/clamped_int.h"
#include "game/rules/table_levels.h"
#include "game/rules/table_model.h"

void TableModel::ComputePoints(RoundResultRecord&, int32_t*) {}

void TableModel::ComputeMoney(RoundResultRecord&, int32_t*, int32_t*) {}

// Expects a zeroed record: empty chairs are skipped, and TakeFee adds to the fees already there.
void TableModel::BuildResult(RoundResultRecord& result) {
  const int n = chairCount_;
  result.ResultKind = endReason_;
  result.ChairCount = n;
  result.RoundCounter = roundCounter_;
  result.CurrentChair = currentChair_;
  std::copy(std::begin(team_), std::end(team_), result.Teams);
  std::copy(roundGroups_[0], roundGroups_[0] + kMaxChairs, result.RoundGroups);
  std::copy(roundGroups_[1], roundGroups_[1] + kMaxChairs, result.RoundGroups + kMaxChairs);
  result.BaseScore = baseScore_;
  result.SecondBaseScore = secondBase_;
  for (int c = 0; c < n; ++c) {
    if (!chairs_[c]) continue;
    result.ChairScores[c] = chairs_[c]->score;
    result.Deposits[c] = chairs_[c]->deposit;
    result.GroupBase[c] = ClampedProduct(roundGroups_[0][c], baseScore_);
    result.GroupSecondBase[c] = ClampedProduct(roundGroups_[0][c], secondBase_);
  }

  // Scores, deposits and base scores are in the record by now, so a game's overrides can read them
  // from it.
  ComputePoints(result, result.Points);
  ComputeMoney(result, result.Money, result.SecondMoney);
  // Bonuses come on top of the money the game computed, so none is lost.
  const bool secondCurrency = allBit4_ && secondBase_ != 0;
  for (int c = 0; c < n; ++c) {
    result.Money[c] = ClampedSum(result.Money[c], result.GroupBase[c]);
    if (secondCurrency) result.SecondMoney[c] = ClampedSum(result.SecondMoney[c], result.GroupSecondBase[c]);
  }

  if (secondCurrency) {
    // In these modes the fee comes off the deposit first and the rest limits the loss. With
    // deposit 100 and fee 10, a loss of 120 is cut to 90, and the fee brings it to 100, just the
    // deposit.
    if (params_.feeMode >= 7 && params_.feeMode <= 9) {
      ChairValues caps = {};
      CapResults(result.Deposits, caps, result.Fees);
      LimitLossesToDeposit(caps, result.SecondMoney);
      for (int c = 0; c < n; ++c) result.SecondMoney[c] -= result.Fees[c];
    } else {
      // Losses are limited before the fee, because TakeFee works out from the limited result what
      // a chair can still pay.
      LimitLossesToDeposit(result.Deposits, result.SecondMoney);
      TakeFee(result.SecondMoney, result.Fees);
    }
  }
  for (int c = 0; c < n; ++c) {
    // The level reflects the score after this round's money, summed in 64 bits.
    result.Levels[c] = LevelFromValue(int64_t{result.ChairScores[c]} + result.Money[c], levelBase_);
  }
}

// BuildResult has to run before this, since Reset(false) clears the end reason and the round
// groups it copies.
int TableModel::EndRound(const RoundResultRecord& result) {
  currentChair_ = PickNextFirstChair();
  keptResultWord_ = result.ResultFlags;
  Reset(false);
  return 1;
}
