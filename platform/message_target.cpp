/*
 * Ties a target's life to the process-wide registry: construction registers the object with its
 * queue and keeps the handle it gets back, and destruction removes that handle.
 */
#include "platform/message_target.h"

#include <cassert>
#include <cstdlib>

#include "platform/target_registry.h"
#include "platform/thread_queue.h"

namespace platform {
namespace {

ThreadQueue& QueueOfThisThread() {
  ThreadQueue* queue = ThreadQueue::Current();
  assert(queue && "a message target needs a thread with a queue");
  // Release builds drop the assert, so this still stops before a null queue is dereferenced.
  if (!queue) std::abort();
  return *queue;
}

}  // namespace

MessageTarget::MessageTarget() : MessageTarget(QueueOfThisThread()) {}

MessageTarget::MessageTarget(ThreadQueue& queue)
    : handle_(TargetRegistry::Instance().AddTarget(this, &queue)) {}

MessageTarget::~MessageTarget() { TargetRegistry::Instance().RemoveTarget(handle_, this); }

bool IsWindow(TargetHandle handle) { return handle != 0 && TargetRegistry::Instance().IsAlive(handle); }

}  // namespace platform
