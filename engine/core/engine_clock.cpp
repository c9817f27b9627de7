/*
 * Produces engine time in milliseconds from the tick count or the high-resolution counter, through
 * one shared clock and mode. The first counter read stores both sources' start values, which ties
 * them to one epoch.
 */
#include "engine/core/engine_clock.h"

#include "platform/clock.h"

namespace {

int g_timerMode = 1;
EngineClock g_clock;

}  // namespace

uint32_t EngineClock::Read(int timerMode) {
  uint32_t tick = platform::GetTickCount();
  uint32_t result = tick;
  if (timerMode != 1) {
    if (!started_) {
      started_ = true;
      frequency_ = platform::QueryPerformanceFrequency();
      startCounter_ = platform::QueryPerformanceCounter();
      startTick_ = tick;
    }
    uint64_t counter = platform::QueryPerformanceCounter();
    bool forward = counter >= startCounter_ && frequency_ != 0;
    if (forward) {
      // With startTick_ 5000 and frequency_ 1000000, an advance of 3000000 counts is 3000 ms, so
      // the result is 8000. The frequency test above prevents a division by zero.
      uint64_t elapsed = (counter - startCounter_) * 1000 / frequency_;
      result = startTick_ + static_cast<uint32_t>(elapsed);
      // A counter that went back falls back to the tick count.
      if (platform::TickDiff(result, last_) < 0) forward = false;
    }
    if (!forward) result = tick;
  }
  last_ = result;
  return result;
}

int GetTimerMode() { return g_timerMode; }
void SetTimerMode(int mode) { g_timerMode = mode; }

uint32_t EngineTimeMs() { return g_clock.Read(g_timerMode); }
uint32_t GetLastEngineTime() { return g_clock.Last(); }

void ResetEngineClock() {
  g_clock = EngineClock{};
  g_timerMode = 1;
}
