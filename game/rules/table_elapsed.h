#pragma once
// How long ago a tick of the table was taken, in whole seconds and minutes.

#include <cstdint>

// False (both 0) for a start tick of 0, which marks nothing started. Else the
// seconds since the tick, 0 when they exceed `limitSeconds`, and the whole
// minutes of them.
bool ElapsedSecondsMinutes(uint32_t startTick, int32_t& seconds, int32_t& minutes, int32_t limitSeconds);
