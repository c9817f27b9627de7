#pragma once
// How many seats and field slots a table has; the range checks of every
// index word that arrives from a peer use these.

#include <cstdint>

inline constexpr int32_t kSeatCount = 3;
inline constexpr int32_t kFieldSlotCount = 38;
// The game places objects only in slots 0-19; the rest stay free.
inline constexpr int32_t kGameSlotCount = 20;

constexpr bool IsSeat(int32_t seat) { return seat >= 0 && seat < kSeatCount; }
constexpr bool IsGameSlot(int32_t slot) { return slot >= 0 && slot < kGameSlotCount; }
