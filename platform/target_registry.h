#pragma once
// The process's table of live queues and targets: handles and thread ids map to
// them here, so that no thread ever holds a pointer to another's target.

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/message.h"

namespace platform {

class MessageTarget;
class ThreadQueue;
struct SentMessage;

class TargetRegistry {
 public:
  static TargetRegistry& Instance();

  ThreadId AddQueue(ThreadQueue* queue);
  // The queue's thread id and the handles of its targets die.
  void RemoveQueue(ThreadId id);
  TargetHandle AddTarget(MessageTarget* target, ThreadQueue* queue);
  // Frees what still waits for the target and ends its timers. Only `target`'s
  // own entry goes: once its queue has ended, the number may name another.
  void RemoveTarget(TargetHandle handle, const MessageTarget* target);

  bool IsAlive(TargetHandle handle);
  // The target if it is alive and lives on `queue`.
  MessageTarget* Find(TargetHandle handle, const ThreadQueue* queue);

  // Both move the message into the queue only when they succeed.
  bool Post(TargetHandle handle, Message& message);
  bool PostThread(ThreadId thread, Message& message);
  bool Send(TargetHandle handle, std::shared_ptr<SentMessage> sent);
  bool SetTimer(TargetHandle handle, uint32_t id, uint32_t periodMs);
  bool KillTimer(TargetHandle handle, uint32_t id);

 private:
  struct TargetEntry {
    MessageTarget* target;
    ThreadQueue* queue;
  };

  std::mutex mutex_;
  std::unordered_map<TargetHandle, TargetEntry> targets_;
  std::unordered_map<ThreadId, ThreadQueue*> queues_;
  TargetHandle nextHandle_ = 1;
  ThreadId nextThread_ = 1;
};

}  // namespace platform
