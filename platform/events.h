#pragma once
// Manual-reset and auto-reset events, and waits on one or two of them with a
// time-out. A wait on two tells which one ended it; an auto-reset event is
// consumed by the one wait it releases.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/message.h"

namespace platform {

class EventWatch;
enum class WaitResult { First, Second, TimedOut };

class Event {
 public:
  enum class Mode { ManualReset, AutoReset };

  explicit Event(Mode mode, bool initiallySet = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  // True when the event was set within the time-out (milliseconds; kInfinite).
  bool Wait(uint32_t timeoutMs = kInfinite);

 private:
  friend class EventWatch;
  const Mode mode_;
  bool set_;  // guarded by the events' lock, as is the list
  std::vector<EventWatch*> watches_;
};

// Waits for either event; when both are set, the first wins.
WaitResult WaitForEither(Event& first, Event& second, uint32_t timeoutMs);

// Watches up to two events for a thread that waits in its own loop instead of
// blocking: `wake` runs on the setting thread (under the events' lock, so it
// must only nudge the loop) each time a watched event is set.
class EventWatch {
 public:
  EventWatch(Event* first, Event* second, std::function<void()> wake);
  ~EventWatch();
  EventWatch(const EventWatch&) = delete;
  EventWatch& operator=(const EventWatch&) = delete;

  // First or Second when that event is set (consuming an auto-reset one),
  // TimedOut when neither is.
  WaitResult TryTake();

 private:
  friend class Event;
  friend WaitResult WaitForEither(Event& first, Event& second, uint32_t timeoutMs);
  WaitResult TakeLocked();  // caller holds the events' lock
  Event* events_[2];
  std::function<void()> wake_;
};

}  // namespace platform
