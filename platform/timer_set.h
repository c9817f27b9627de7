#pragma once
// The timers of one thread's queue: per target and id, periodic, on the 32-bit
// tick scale. Not locked: the queue guards it.

#include <cstdint>
#include <vector>

#include "platform/message.h"

namespace platform {

class TimerSet {
 public:
  // One timer found due; `serial` tells whether it was re-set or killed since.
  struct Due {
    TargetHandle target;
    uint32_t id;
    uint64_t serial;
  };

  // Starts (or restarts) the timer: first due one period after `now`.
  void Set(TargetHandle target, uint32_t id, uint32_t periodMs, uint32_t now);
  bool Kill(TargetHandle target, uint32_t id);
  void KillAll(TargetHandle target);
  void Clear() { timers_.clear(); }

  // The timers due at `now`, most overdue first.
  std::vector<Due> CollectDue(uint32_t now) const;
  // Takes one firing of a collected timer and schedules the next on the timer's
  // own phase (missed periods are skipped, not fired in a burst). False when the
  // timer was killed or re-set after it was collected.
  bool Claim(const Due& due, uint32_t now);
  // Whether a timer of a period above 0 is due.
  bool AnyPeriodicDue(uint32_t now) const;
  // Milliseconds from `now` to the next due timer: 0 when one is due, -1 when none.
  int NextDelayMs(uint32_t now) const;

 private:
  struct Timer {
    TargetHandle target;
    uint32_t id;
    uint32_t period;
    uint32_t due;
    uint64_t serial;
  };
  std::vector<Timer> timers_;
  uint64_t nextSerial_ = 1;
};

}  // namespace platform
