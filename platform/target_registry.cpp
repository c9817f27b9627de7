/*
 * Maps handles and thread ids to live targets and queues behind one mutex, and keeps holding it
 * while it calls into a queue. RemoveQueue needs the same mutex, so a queue cannot leave the table
 * and be torn down in the middle of a Post, Send or timer call. Locks are taken in the order
 * registry, then queue, so a queue must release its own mutex before it calls in here.
 */
#include "platform/target_registry.h"

#include <vector>

#include "platform/sent_message.h"
#include "platform/thread_queue.h"

namespace platform {
namespace {

// The next free number after `next`, never 0; numbers still in use are skipped
// so that a wrapped counter never revives a live handle.
template <typename Map>
uint32_t TakeNumber(uint32_t& next, const Map& live) {
  while (next == 0 || live.count(next)) ++next;
  // Leaves the counter past the number handed out. After 4294967295 it wraps to 0, which the loop
  // above turns into 1 on the next call.
  return next++;
}

}  // namespace

TargetRegistry& TargetRegistry::Instance() {
  // Never destroyed: targets and queues of static objects may end after it would.
  static TargetRegistry* registry = new TargetRegistry;
  return *registry;
}

ThreadId TargetRegistry::AddQueue(ThreadQueue* queue) {
  std::lock_guard lock(mutex_);
  ThreadId id = TakeNumber(nextThread_, queues_);
  queues_[id] = queue;
  return id;
}

void TargetRegistry::RemoveQueue(ThreadId id) {
  std::lock_guard lock(mutex_);
  auto it = queues_.find(id);
  if (it == queues_.end()) return;
  ThreadQueue* queue = it->second;
  queues_.erase(it);
  // Entries hold the queue's pointer, so they go under the same lock; a later Post would otherwise
  // reach a dead queue.
  std::erase_if(targets_, [queue](const auto& entry) { return entry.second.queue == queue; });
}

TargetHandle TargetRegistry::AddTarget(MessageTarget* target, ThreadQueue* queue) {
  std::lock_guard lock(mutex_);
  TargetHandle handle = TakeNumber(nextHandle_, targets_);
  targets_[handle] = TargetEntry{target, queue};
  return handle;
}

void TargetRegistry::RemoveTarget(TargetHandle handle, const MessageTarget* target) {
  std::vector<Message> dropped;  // freed after the lock: a payload's destructor may post
  std::lock_guard lock(mutex_);
  auto it = targets_.find(handle);
  if (it == targets_.end() || it->second.target != target) return;
  // The entry's queue pointer is still good here, because RemoveQueue erases a queue's entries
  // along with it.
  dropped = it->second.queue->ForgetTarget(handle);
  targets_.erase(it);
}

bool TargetRegistry::IsAlive(TargetHandle handle) {
  std::lock_guard lock(mutex_);
  return targets_.count(handle) != 0;
}

MessageTarget* TargetRegistry::Find(TargetHandle handle, const ThreadQueue* queue) {
  std::lock_guard lock(mutex_);
  auto it = targets_.find(handle);
  if (it == targets_.end() || it->second.queue != queue) return nullptr;
  return it->second.target;
}

bool TargetRegistry::Post(TargetHandle handle, Message& message) {
  std::lock_guard lock(mutex_);
  auto it = targets_.find(handle);
  if (it == targets_.end()) return false;
  it->second.queue->Enqueue(handle, std::move(message));
  return true;
}

bool TargetRegistry::PostThread(ThreadId thread, Message& message) {
  std::lock_guard lock(mutex_);
  auto it = queues_.find(thread);
  if (it == queues_.end()) return false;
  // Target 0 marks a thread message; TakeNumber never gives 0 to a target.
  it->second->Enqueue(0, std::move(message));
  return true;
}

bool TargetRegistry::Send(TargetHandle handle, std::shared_ptr<SentMessage> sent) {
  std::lock_guard lock(mutex_);
  auto it = targets_.find(handle);
  if (it == targets_.end()) return false;
  // True means queued, not handled. The queue looks the target up again from `sent->target`, so
  // the sender must have put this handle there.
  it->second.queue->EnqueueSent(std::move(sent));
  return true;
}

bool TargetRegistry::SetTimer(TargetHandle handle, uint32_t id, uint32_t periodMs) {
  std::lock_guard lock(mutex_);
  auto it = targets_.find(handle);
  if (it == targets_.end()) return false;
  it->second.queue->SetTimer(handle, id, periodMs);
  return true;
}

bool TargetRegistry::KillTimer(TargetHandle handle, uint32_t id) {
  std::lock_guard lock(mutex_);
  auto it = targets_.find(handle);
  return it != targets_.end() && it->second.queue->KillTimer(handle, id);
}

}  // namespace platform
