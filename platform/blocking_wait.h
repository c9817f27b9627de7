#pragma once
// Waits that may run on the UI thread. There the UI toolkit installs a waiter
// that keeps windows painting while the program's own messages, timers and
// user input are held back until the wait ends; on every other thread (and
// without a toolkit) the calls simply block.

#include <cstdint>

#include "platform/events.h"

namespace platform {

// How one thread waits instead of blocking.
class BlockingWaiter {
 public:
  virtual ~BlockingWaiter() = default;
  // Either event may be null; with both null it waits out the time-out.
  virtual WaitResult Wait(Event* first, Event* second, uint32_t timeoutMs) = 0;
};

// Installs `waiter` (not owned) for the calling thread; null removes it.
void SetBlockingWaiter(BlockingWaiter* waiter);
// Whether the calling thread has a waiter, so its waits must go through it.
bool HasBlockingWaiter();

// True when the event was set within the time-out.
bool BlockingWait(Event& event, uint32_t timeoutMs);
WaitResult BlockingWait(Event& first, Event& second, uint32_t timeoutMs);
// A sleep.
void BlockingWait(uint32_t timeoutMs);

}  // namespace platform
