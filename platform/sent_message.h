#pragma once
// A message sent from another thread: the sender waits on it until the
// receiving thread has handled it, or gives up while it is still waiting to be
// handled. Shared by the sender and the receiving queue.

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/message.h"

namespace platform {

struct SentMessage {
  enum class State { Waiting, Running, Handled, Dropped, Abandoned };

  TargetHandle target = 0;
  Message message;

  std::mutex mutex;
  std::condition_variable done;
  State state = State::Waiting;
  intptr_t result = 0;

  // Receiver: takes the message for handling; false when the sender gave up.
  bool Claim() {
    std::lock_guard lock(mutex);
    if (state != State::Waiting) return false;
    state = State::Running;
    return true;
  }
  // Receiver: ends the wait with `final` (Handled or Dropped).
  void Finish(State final, intptr_t value = 0) {
    std::lock_guard lock(mutex);
    if (state == State::Abandoned) return;
    state = final;
    result = value;
    done.notify_all();
  }
};

}  // namespace platform
