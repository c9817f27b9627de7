/*
 * Sends each wait to the waiter installed for the calling thread, or blocks the thread when it has
 * none.
 */
#include "platform/blocking_wait.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

// One per thread, so installing a waiter leaves the other threads blocking as before. It is not
// owned and must be removed before it is destroyed.
thread_local BlockingWaiter* t_waiter = nullptr;

}  // namespace

void SetBlockingWaiter(BlockingWaiter* waiter) { t_waiter = waiter; }

bool HasBlockingWaiter() { return t_waiter != nullptr; }

bool BlockingWait(Event& event, uint32_t timeoutMs) {
  if (t_waiter) return t_waiter->Wait(&event, nullptr, timeoutMs) == WaitResult::First;
  return event.Wait(timeoutMs);
}

WaitResult BlockingWait(Event& first, Event& second, uint32_t timeoutMs) {
  if (t_waiter) return t_waiter->Wait(&first, &second, timeoutMs);
  return WaitForEither(first, second, timeoutMs);
}

void BlockingWait(uint32_t timeoutMs) {
  if (t_waiter) {
    t_waiter->Wait(nullptr, nullptr, timeoutMs);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
  }
}

}  // namespace platform
