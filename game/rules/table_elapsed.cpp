#include "game/rules/table_elapsed.h"

#include "platform/clock.h"

bool ElapsedSecondsMinutes(uint32_t startTick, int32_t& seconds, int32_t& minutes, int32_t limitSeconds) {
  seconds = 0;
  minutes = 0;
  if (startTick == 0) return false;
  // A tick from after now (the counter wrapped back) counts as no time.
  const int64_t elapsed = platform::TickDiff(platform::GetTickCount(), startTick) / 1000;
  seconds = elapsed < 0 || elapsed > limitSeconds ? 0 : static_cast<int32_t>(elapsed);
  minutes = seconds / 60;
  return true;
}
