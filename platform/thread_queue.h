#pragma once
// The message queue of one receiving thread. Posts from any thread are kept in
// order; messages sent from other threads are handled first in each turn; the
// thread's timers fire after the posts. The wake descriptor (an eventfd) is
// readable while work waits, so a thread can poll it beside its sockets.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/message.h"
#include "platform/timer_set.h"

namespace platform {

class TargetRegistry;
struct SentMessage;

class ThreadQueue {
 public:
  // Makes the calling thread a receiving thread; posts to it succeed from now.
  ThreadQueue();
  // Flushes: waiting posts free their payloads, waiting senders return
  // unhandled, timers end, and the handles of targets left on it die.
  ~ThreadQueue();
  ThreadQueue(const ThreadQueue&) = delete;
  ThreadQueue& operator=(const ThreadQueue&) = delete;

  // The calling thread's queue, or null.
  static ThreadQueue* Current();

  ThreadId id() const { return id_; }
  int WakeFd() const { return wakeFd_; }

  // Receives the thread messages (posts without a target) other than WM_QUIT.
  void SetThreadHandler(std::function<intptr_t(Message&)> handler);

  // One turn: the messages sent from other threads, the posts that waited when
  // the turn began, then each due timer once. False when it took WM_QUIT (the
  // posts behind it stay queued).
  bool RunOnce();
  // Turns until no message waits and no timer is due by the tick clock; a timer
  // of period 0 fires once. False when a turn took WM_QUIT.
  bool RunUntilIdle();
  // Turns until WM_QUIT, sleeping on the wake descriptor between them; returns
  // the quit's exit code.
  int Run();

  // The time-out for a wait before the next turn: 0 when work waits, -1 when
  // nothing will ever come due by itself.
  int NextWaitMs() const;
  // Milliseconds to the next timer (0: one is due), -1 when there is none.
  int NextTimerDelayMs() const;

 private:
  friend class TargetRegistry;
  struct Posted {
    TargetHandle target;  // 0: a thread message
    Message message;
  };

  // Used by the registry, under its lock, for a live handle of this queue.
  void Enqueue(TargetHandle target, Message message);
  void EnqueueSent(std::shared_ptr<SentMessage> sent);
  // Returns the posts that waited for it, to be freed outside the locks.
  std::vector<Message> ForgetTarget(TargetHandle target);
  void SetTimer(TargetHandle target, uint32_t id, uint32_t periodMs);
  bool KillTimer(TargetHandle target, uint32_t id);

  void Wake();
  void DrainWake();
  void DispatchSent(SentMessage& sent);
  // False for WM_QUIT.
  bool DispatchPosted(Posted& posted);
  void DispatchTimers();
  bool HasWaitingMessages() const;  // caller holds mutex_

  ThreadId id_ = 0;
  int wakeFd_ = -1;
  std::function<intptr_t(Message&)> threadHandler_;
  int exitCode_ = 0;

  mutable std::mutex mutex_;  // guards what follows
  std::deque<std::shared_ptr<SentMessage>> sent_;
  std::deque<Posted> posted_;
  TimerSet timers_;
};

}  // namespace platform
