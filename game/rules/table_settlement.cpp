// The settlement steps of the table model: loss limits, fees and caps.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/rules/clamped_int.h"
#include "game/rules/table_model.h"

namespace {


}  // namespace

// Cuts each loss to its limit and takes the excess from the winners in proportion, returning the
// new sum. With a limit of 50, results of 60, 40 and -100 become 30, 20 and -50.
int32_t TableModel::LimitLossesToDeposit(const int32_t* deposits, int32_t* values) const {
  const int n = chairCount_;
  int64_t winners = 0;
  for (int c = 0; c < n; ++c) winners += std::max(values[c], 0);
  // There is an element to read, since the constructor keeps chairCount_ at 1 or more.
  const int32_t smallest = *std::min_element(deposits, deposits + n);
  for (int c = 0; c < n; ++c) {
    if (values[c] >= 0) continue;
    // A negative deposit is no deposit: nobody can lose less than nothing.
    const int64_t limit =
        std::max<int64_t>((options_ & kOptionOwnDepositLimit) ? deposits[c] : smallest, 0);
    // Widened before the negation, because the lowest int32 has no positive counterpart.
    const int64_t loss = -int64_t{values[c]};
    if (loss <= limit) continue;
    const int64_t excess = loss - limit;
    values[c] = ClampToInt32(-limit);
    if (winners == 0) continue;
    for (int w = 0; w < n; ++w) {
      if (values[w] <= 0) continue;
      const int64_t cut = static_cast<int64_t>(
          std::ceil(static_cast<double>(excess) / static_cast<double>(winners) * values[w]));
      values[w] = ClampToInt32(std::max<int64_t>(values[w] - cut, 0));
    }
  }
  int64_t sum = 0;
  for (int c = 0; c < n; ++c) sum += values[c];
  return ClampToInt32(sum);
}

// Takes fees in modes 1 and 6 only, adding to what `fees` already holds, and returns the total
// taken.
int32_t TableModel::TakeFee(int32_t* values, int32_t* fees) const {
  const int n = chairCount_;
  int64_t total = 0;
  if (params_.feeMode == 6) {
    for (int c = 0; c < n; ++c) {
      const int64_t v = values[c];
      if (v <= 100) continue;
      // For 25000 with feeUnit 1 this is 250, doubled below to 500 as 1.25 rounds up to 2; the
      // ceiling of 5 per full hundred would be 1250.
      int64_t fee = int64_t{params_.feeUnit} * (v / 100);
      if (v > 100000) {
        fee *= 5;
      } else if (v > 10000) {
        fee *= static_cast<int64_t>(std::ceil(static_cast<double>(v) * 0.00005));
      }
      fee = std::clamp<int64_t>(fee, 0, (v / 100) * 5);
      values[c] = ClampToInt32(v - fee);
      fees[c] = ClampToInt32(fees[c] + fee);
      total += fee;
    }
  } else if (params_.feeMode == 1) {
    const int64_t fixedFee = std::max(params_.fixedFee, 0);
    int64_t shortfall = 0;
    for (int c = 0; c < n; ++c) {
      if (!chairs_[c]) continue;
      // A chair pays from its result and deposit together: with a fee of 10, a result of -95 and a
      // deposit of 100 it pays 5, and 5 goes to the shortfall.
      const int64_t can = int64_t{values[c]} + chairs_[c]->deposit;
      const int64_t pay = std::clamp<int64_t>(can, 0, fixedFee);
      shortfall += fixedFee - pay;
      values[c] = ClampToInt32(values[c] - pay);
      fees[c] = ClampToInt32(fees[c] + pay);
      total += pay;
    }
    // Chairs still in profit cover the shortfall in chair order, each down to 0 at most; whatever
    // is left then goes uncollected.
    for (int c = 0; c < n && shortfall > 0; ++c) {
      if (values[c] <= 0) continue;
      const int64_t take = std::min<int64_t>(values[c], shortfall);
      values[c] = ClampToInt32(values[c] - take);
      fees[c] = ClampToInt32(fees[c] + take);
      shortfall -= take;
      total += take;
    }
  }
  return ClampToInt32(total);
}

int32_t TableModel::CapResults(const int32_t* values, int32_t* kept, int32_t* fees) const {
  const int n = chairCount_;
  // Chairs that are not charged below keep their full value.
  std::copy(values, values + n, kept);
  int64_t total = 0;
  auto charge = [&](int c, int64_t fee) {
    // The inner max keeps the upper bound at 0 or more, as clamp needs, so a negative value is
    // charged nothing.
    fee = std::clamp<int64_t>(fee, 0, std::max(values[c], 0));
    kept[c] = ClampToInt32(values[c] - fee);
    fees[c] = ClampToInt32(fee);
    total += fee;
  };
  auto share = [this](int32_t v) {
    // capPercent counts in ten-thousandths, rounded up: 250 on a value of 1010 gives 25.25, so 26.
    return static_cast<int64_t>(std::ceil(static_cast<double>(params_.capPercent) * v * 0.0001));
  };
  switch (params_.feeMode) {
    case 7:
      for (int c = 0; c < n; ++c) charge(c, params_.fixedFee);
      break;
    case 8: {
      int32_t smallestPositive = 0;
      for (int c = 0; c < n; ++c) {
        if (values[c] > 0 && (smallestPositive == 0 || values[c] < smallestPositive)) smallestPositive = values[c];
      }
      if (smallestPositive > 0 && smallestPositive >= params_.capThreshold) {
        // One fee for the whole table, set by the smallest positive value: values of 1000 and 3000
        // are both charged the share of 1000.
        for (int c = 0; c < n; ++c) charge(c, share(smallestPositive));
      }
      break;
    }
    case 9:
      for (int c = 0; c < n; ++c) {
        // Here each chair is charged by its own value, and one exactly at the threshold pays too.
        if (values[c] >= params_.capThreshold) charge(c, share(values[c]));
      }
      break;
    default:
      break;
  }
  return ClampToInt32(total);
}
