#pragma once
// A thread with its own message queue. Its queue exists before Start returns,
// so posts to it never fail for want of one; stopping always joins, it never
// kills.

#include <cstdint>
#include <functional>
#include <thread>

#include "platform/events.h"
#include "platform/message.h"

namespace platform {

class ThreadQueue;

class WorkerThread {
 public:
  // Runs on the new thread, with the thread's queue; returning ends the thread
  // and flushes the queue.
  using Body = std::function<void(ThreadQueue&)>;

  WorkerThread() = default;
  // Stops a thread that still runs.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts the thread running `body`, by default the queue's own loop.
  // False when a thread already runs or none could be started.
  bool Start(Body body = nullptr);
  // Posts WM_QUIT and joins. True when the thread ended within `graceMs`;
  // otherwise it is still waited for, since killing it could leave its locks
  // held and its objects half-destroyed.
  bool Stop(uint32_t graceMs = kInfinite);
  // Waits until the thread has ended by itself, then joins; false (and not
  // joined) when it still runs after `timeoutMs`.
  bool Join(uint32_t timeoutMs);

  ThreadId id() const { return id_; }
  bool IsRunning() const { return thread_.joinable(); }

 private:
  std::thread thread_;
  ThreadId id_ = 0;
  Event ended_{Event::Mode::ManualReset};
};

}  // namespace platform
