#pragma once
// A message target: something that receives messages on one thread, known to
// other threads only by its handle.

#include <cstdint>

#include "platform/message.h"

namespace platform {

class ThreadQueue;

class MessageTarget {
 public:
  // Lives on the calling thread, which must have a queue.
  MessageTarget();
  // Lives on the thread of `queue`.
  explicit MessageTarget(ThreadQueue& queue);
  // The handle dies at once; posts still waiting for it are freed, its timers end.
  virtual ~MessageTarget();
  MessageTarget(const MessageTarget&) = delete;
  MessageTarget& operator=(const MessageTarget&) = delete;

  TargetHandle handle() const { return handle_; }

  // Called on the target's thread. A payload the handler does not move out is
  // freed when it returns.
  virtual intptr_t HandleMessage(Message& message) = 0;

 private:
  TargetHandle handle_;
};

// Whether `handle` names a live target; answerable from any thread.
bool IsWindow(TargetHandle handle);

}  // namespace platform
