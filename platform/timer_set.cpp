/*
 * Keeps timers in a flat list and compares deadlines by their distance on a wrapping 32-bit tick
 * count. Firing takes two steps: CollectDue copies out what is due, then Claim checks each copy
 * against the live timer and moves its deadline. It has no lock, so the caller must hold one
 * throughout each call.
 */
#include "platform/timer_set.h"

#include <algorithm>

#include "platform/clock.h"

namespace platform {
namespace {

// Tick distances are signed 32-bit; a longer period could never come due.
constexpr uint32_t kMaxPeriod = 0x7FFFFFFFu;

}  // namespace

void TimerSet::Set(TargetHandle target, uint32_t id, uint32_t periodMs, uint32_t now) {
  uint32_t period = std::min(periodMs, kMaxPeriod);
  // The new serial makes any Due collected before this call stale, even for the same target and
  // id.
  Timer timer{target, id, period, now + period, nextSerial_++};
  for (Timer& t : timers_) {
    if (t.target == target && t.id == id) {
      t = timer;
      return;
    }
  }
  timers_.push_back(timer);
}

bool TimerSet::Kill(TargetHandle target, uint32_t id) {
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.target == target && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void TimerSet::KillAll(TargetHandle target) {
  std::erase_if(timers_, [&](const Timer& t) { return t.target == target; });
}

std::vector<TimerSet::Due> TimerSet::CollectDue(uint32_t now) const {
  std::vector<const Timer*> due;
  for (const Timer& t : timers_) {
    if (TickDiff(now, t.due) >= 0) due.push_back(&t);
  }
  // Latest first; equally late timers keep their list order.
  std::stable_sort(due.begin(), due.end(), [now](const Timer* a, const Timer* b) {
    return TickDiff(now, a->due) > TickDiff(now, b->due);
  });
  std::vector<Due> result;
  result.reserve(due.size());
  for (const Timer* t : due) result.push_back(Due{t->target, t->id, t->serial});
  return result;
}

bool TimerSet::Claim(const Due& due, uint32_t now) {
  for (Timer& t : timers_) {
    if (t.target != due.target || t.id != due.id) continue;
    if (t.serial != due.serial || TickDiff(now, t.due) < 0) return false;
    if (t.period == 0) {
      // Stays due for the next turn, and keeps a zero period out of the division below.
      t.due = now;
    } else {
      uint32_t late = static_cast<uint32_t>(TickDiff(now, t.due));
      // Missed periods collapse into one firing on the old rhythm: due 1000, period 100, now 1250
      // gives late 250, three steps, next due 1300.
      t.due += t.period * (late / t.period + 1);
    }
    return true;
  }
  return false;
}

bool TimerSet::AnyPeriodicDue(uint32_t now) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [now](const Timer& t) { return t.period != 0 && TickDiff(now, t.due) >= 0; });
}

int TimerSet::NextDelayMs(uint32_t now) const {
  int best = -1;
  for (const Timer& t : timers_) {
    // Overdue counts as 0, because -1 means there is no timer.
    int delay = std::max(0, TickDiff(t.due, now));
    if (best < 0 || delay < best) best = delay;
  }
  return best;
}

}  // namespace platform
