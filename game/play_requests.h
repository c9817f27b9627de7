#pragma once
// What the play senders put on the wire: the out forms of the payload records.
// Spawn and time-up requests carry no payload.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "game/game_payloads.h"

inline constexpr size_t kFireRequestSize = sizeof(FireRecord);
inline constexpr size_t kGrabRequestSize = sizeof(GrabRecord);
inline constexpr size_t kScoreRequestSize = sizeof(ScoreRecord);
inline constexpr size_t kDynamiteRequestSize = sizeof(DynamiteRecord);
inline constexpr size_t kSpawnRequestSize = 0;
inline constexpr size_t kTimeUpRequestSize = 0;

// The client always asks for fire speed 10; the server answers its own.
inline FireRecord FireRequest(int32_t seat, int32_t phase) {
  return {.Seat = seat, .Phase = phase, .FireSpeed = 10};
}

// The rope length goes rounded half away from zero.
inline GrabRecord GrabRequest(int32_t seat, int32_t slot, double ropeLength) {
  return {.Seat = seat, .Slot = slot, .RopeLength = static_cast<int32_t>(std::lround(ropeLength))};
}

// kind: the kind on the hook, -1 none.
inline ScoreRecord ScoreRequest(int32_t seat, int32_t phase, int32_t kind) {
  return {.Seat = seat, .Phase = phase, .Kind = kind};
}

inline DynamiteRecord DynamiteRequest(int32_t seat, int32_t tipX, int32_t tipY) {
  return {.Seat = seat, .X = tipX, .Y = tipY};
}
