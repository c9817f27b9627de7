#pragma once
// The process-wide engine clock and timer mode. Mode 1 reads the tick count;
// any other mode the high-resolution counter. Both sources count on the tick
// count's epoch, so a switch of mode never moves the clock back and time stamps
// taken before a switch stay valid.

#include <cstdint>

// The clock's algorithm and state; the process has one (EngineTimeMs).
class EngineClock {
 public:
  // Milliseconds of engine time in the given timer mode; remembered as Last().
  uint32_t Read(int timerMode);
  uint32_t Last() const { return last_; }

 private:
  bool started_ = false;  // high-resolution start values taken
  uint64_t frequency_ = 0;
  uint64_t startCounter_ = 0;
  uint32_t startTick_ = 0;
  uint32_t last_ = 0;
};

// 1 at program start; the game sets 2 during its screen set-up.
int GetTimerMode();
void SetTimerMode(int mode);

uint32_t EngineTimeMs();
inline uint32_t GetEngineTime() { return EngineTimeMs(); }
// The last value EngineTimeMs returned.
uint32_t GetLastEngineTime();
// Forgets the process-wide clock state and sets mode 1 (a fresh process, for tests).
void ResetEngineClock();
