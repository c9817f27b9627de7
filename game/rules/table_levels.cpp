/*
 * Turns scores and deposits into stakes by lookup and rounding. LevelFromValue picks a row and
 * StakeForLevel reads the stake of that row, so both tables must keep the same order.
 */
#include "game/rules/table_levels.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int32_t, kPlayerLevels> kLevelThresholds = {
    0,    10,   30,   60,    100,   200,   400,   640,   920,   1240,
    2140, 4640, 7390, 10390, 13640, 20640, 35640, 51640, 68640, 86640};

constexpr std::array<int32_t, kPlayerLevels> kStakes = {
    1, 2, 3, 4, 5, 10, 12, 14, 16, 18, 50, 55, 60, 65, 70, 150, 160, 170, 180, 190};

}  // namespace

int LevelFromValue(int64_t value, int32_t base) {
  if (value <= 0) return 0;
  for (int level = kPlayerLevels - 1; level > 0; --level) {
    // The product is 64-bit so it cannot overflow; 250 with base 10 passes over 300 and stops at
    // 100, level 1.
    if (int64_t{kLevelThresholds[level]} * base <= value) return level;
  }
  return 0;
}

int32_t StakeForLevel(int level) {
  return kStakes[std::clamp(level, 0, kPlayerLevels - 1)];
}

int64_t BaseStake(std::span<const int32_t> deposits, int32_t a) {
  if (deposits.empty()) return 0;
  const int64_t lowest = *std::min_element(deposits.begin(), deposits.end());
  // A lowest deposit of 950 gives 9 units, rounded down to 8; with a = 25 the result is 8 x 3 =
  // 24.
  const int64_t units = std::max<int64_t>(lowest, 100) / 100;
  int64_t power = 1;
  while (power * 2 <= units) power *= 2;
  return power * (a / 10 + 1);
}

bool AllChairsHaveFlags(std::span<const int32_t> words, int32_t bits) {
  return std::all_of(words.begin(), words.end(), [bits](int32_t w) { return (w & bits) == bits; });
}

bool AnyChairHasFlags(std::span<const int32_t> words, int32_t bits) {
  return std::any_of(words.begin(), words.end(), [bits](int32_t w) { return (w & bits) == bits; });
}
