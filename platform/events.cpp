/*
 * Setting an event raises its flag and calls the wake of each watch listed on it; the woken side
 * then takes the flag itself. A blocking wait is a watch whose wake notifies a local condition
 * variable. Flags, watch lists and wakes are handled under one mutex, so no set slips in between a
 * failed take and the sleep.
 */
#include "platform/events.h"

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {
namespace {

// One lock for all events: a wait on two events then needs no lock order, and
// the program holds only a handful of events.
std::mutex& EventLock() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

Event::Event(Mode mode, bool initiallySet) : mode_(mode), set_(initiallySet) {}

Event::~Event() { assert(watches_.empty() && "event destroyed while waited on"); }

void Event::Set() {
  std::lock_guard lock(EventLock());
  set_ = true;
  for (EventWatch* watch : watches_) watch->wake_();
}

void Event::Reset() {
  std::lock_guard lock(EventLock());
  set_ = false;
}

bool Event::Wait(uint32_t timeoutMs) { return WaitForEither(*this, *this, timeoutMs) != WaitResult::TimedOut; }

// Wait passes one event twice; the duplicate becomes null, so the watch is listed and woken once.
EventWatch::EventWatch(Event* first, Event* second, std::function<void()> wake)
    : events_{first, second == first ? nullptr : second}, wake_(std::move(wake)) {
  std::lock_guard lock(EventLock());
  for (Event* e : events_) {
    if (e) e->watches_.push_back(this);
  }
}

EventWatch::~EventWatch() {
  std::lock_guard lock(EventLock());
  for (Event* e : events_) {
    if (e) std::erase(e->watches_, this);
  }
}

WaitResult EventWatch::TryTake() {
  std::lock_guard lock(EventLock());
  return TakeLocked();
}

WaitResult EventWatch::TakeLocked() {
  for (int i = 0; i < 2; ++i) {
    Event* e = events_[i];
    if (!e || !e->set_) continue;
    if (e->mode_ == Event::Mode::AutoReset) e->set_ = false;
    return i == 0 ? WaitResult::First : WaitResult::Second;
  }
  return WaitResult::TimedOut;
}

WaitResult WaitForEither(Event& first, Event& second, uint32_t timeoutMs) {
  std::condition_variable woken;
  EventWatch watch(&first, &second, [&woken] { woken.notify_all(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Locked only after the watch is built, since its constructor takes the same non-recursive
  // mutex; on return this lock is released before the watch's destructor needs it.
  std::unique_lock lock(EventLock());
  for (;;) {
    WaitResult result = watch.TakeLocked();
    if (result != WaitResult::TimedOut) return result;
    if (timeoutMs == kInfinite) {
      woken.wait(lock);
    } else if (woken.wait_until(lock, deadline) == std::cv_status::timeout) {
      // One last look, as an event may be set just as the time runs out.
      return watch.TakeLocked();
    }
  }
}

}  // namespace platform
