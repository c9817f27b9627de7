#pragma once
// Player levels and stakes: the fixed tables that turn a score or a deposit
// into a level and a base stake.

#include <cstdint>
#include <span>

inline constexpr int kPlayerLevels = 20;

// 0 for value <= 0, else the highest level whose threshold x base is <= value.
int LevelFromValue(int64_t value, int32_t base);

// Base score of a player level 0-19 (clamped into the table).
int32_t StakeForLevel(int level);

// 2^floor(log2(max(lowest deposit, 100) / 100)) x (a / 10 + 1).
int64_t BaseStake(std::span<const int32_t> deposits, int32_t a);

// 1 when every word has all `bits` / when some word has all of them.
bool AllChairsHaveFlags(std::span<const int32_t> words, int32_t bits);
bool AnyChairHasFlags(std::span<const int32_t> words, int32_t bits);
