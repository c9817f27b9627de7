/*
 * Delivers one thread's messages and timers. Other threads come in through the registry, which
 * appends to the deques under mutex_ and writes to the eventfd; the owning thread takes entries
 * out one by one in RunOnce. Handlers run with mutex_ released, so they may post, set timers or
 * destroy targets, and each target is looked up by handle just before its call. Run repeats such
 * turns and sleeps in poll until a write or the next deadline.
 */
#include "platform/thread_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/message_target.h"
#include "platform/sent_message.h"
#include "platform/target_registry.h"

namespace platform {
namespace {

thread_local ThreadQueue* t_current = nullptr;

}  // namespace

ThreadQueue::ThreadQueue() {
  assert(!t_current && "a thread has one queue");
  // Non-blocking because each turn drains it, even when nothing was written; a blocking read would
  // hang there.
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) {
    std::perror("eventfd");
    std::abort();
  }
  t_current = this;
  // Comes last: once registered, the queue can be posted to, and Wake needs the descriptor.
  id_ = TargetRegistry::Instance().AddQueue(this);
}

ThreadQueue::~ThreadQueue() {
  // Comes first, so that no other thread can reach the queue through the registry while it is
  // emptied and its descriptor closed. mutex_ is not held here, which keeps the lock order.
  TargetRegistry::Instance().RemoveQueue(id_);
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<Posted> posted;
  {
    std::lock_guard lock(mutex_);
    sent.swap(sent_);
    posted.swap(posted_);
    timers_.Clear();
  }
  for (auto& s : sent) s->Finish(SentMessage::State::Dropped);
  posted.clear();  // payloads freed here, outside the lock
  close(wakeFd_);
  if (t_current == this) t_current = nullptr;
}

ThreadQueue* ThreadQueue::Current() { return t_current; }

void ThreadQueue::SetThreadHandler(std::function<intptr_t(Message&)> handler) {
  threadHandler_ = std::move(handler);
}

void ThreadQueue::Wake() {
  uint64_t one = 1;
  // Only fails when the counter is saturated, and then the descriptor is readable anyway.
  [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
}

void ThreadQueue::DrainWake() {
  uint64_t count;
  // One read takes the whole count: three posts leave 3, and this sets it back to 0.
  [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
}

void ThreadQueue::Enqueue(TargetHandle target, Message message) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(Posted{target, std::move(message)});
  }
  Wake();
}

void ThreadQueue::EnqueueSent(std::shared_ptr<SentMessage> sent) {
  {
    std::lock_guard lock(mutex_);
    sent_.push_back(std::move(sent));
  }
  Wake();
}

std::vector<Message> ThreadQueue::ForgetTarget(TargetHandle target) {
  std::vector<Message> dropped;
  std::lock_guard lock(mutex_);
  timers_.KillAll(target);
  // Only posts are removed. A sent message for this target stays in sent_ until DispatchSent fails
  // to find the target and finishes it as Dropped.
  for (auto it = posted_.begin(); it != posted_.end();) {
    if (it->target == target) {
      dropped.push_back(std::move(it->message));
      it = posted_.erase(it);
    } else {
      ++it;
    }
  }
  return dropped;
}

void ThreadQueue::SetTimer(TargetHandle target, uint32_t id, uint32_t periodMs) {
  {
    std::lock_guard lock(mutex_);
    timers_.Set(target, id, periodMs, GetTickCount());
  }
  Wake();  // the next deadline may have moved closer
}

bool ThreadQueue::KillTimer(TargetHandle target, uint32_t id) {
  std::lock_guard lock(mutex_);
  return timers_.Kill(target, id);
}

bool ThreadQueue::RunOnce() {
  // Drained before the queues are read, so a post that arrives later in the turn leaves the
  // descriptor readable. Draining at the end could erase the wake of a post this turn did not
  // take.
  DrainWake();
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard lock(mutex_);
      if (sent_.empty()) break;
      sent = std::move(sent_.front());
      sent_.pop_front();
    }
    // The local shared_ptr keeps the message alive through the handler, even if the sender lets go
    // of it.
    DispatchSent(*sent);
  }
  size_t batch;
  {
    std::lock_guard lock(mutex_);
    // With 3 posts waiting and a handler that adds a fourth, the loop ends after 3 and the fourth
    // waits for the next turn.
    batch = posted_.size();
  }
  // Only the posts of this turn, so that a handler that posts again cannot
  // starve the timers or the caller's own loop.
  for (size_t i = 0; i < batch; ++i) {
    Posted posted;
    {
      std::lock_guard lock(mutex_);
      if (posted_.empty()) break;  // a target was destroyed and took its posts
      posted = std::move(posted_.front());
      posted_.pop_front();
    }
    // A quit also skips this turn's timers.
    if (!DispatchPosted(posted)) return false;
  }
  DispatchTimers();
  return true;
}

void ThreadQueue::DispatchSent(SentMessage& sent) {
  MessageTarget* target = TargetRegistry::Instance().Find(sent.target, this);
  if (!target) {
    sent.Finish(SentMessage::State::Dropped);
    return;
  }
  if (!sent.Claim()) return;  // the sender gave up
  intptr_t result = target->HandleMessage(sent.message);
  sent.Finish(SentMessage::State::Handled, result);
}

bool ThreadQueue::DispatchPosted(Posted& posted) {
  Message& message = posted.message;
  // WM_QUIT ends the loop only as a thread message; posted to a target, it goes to that target's
  // handler like any other code.
  if (posted.target == 0) {
    if (message.code == WM_QUIT) {
      exitCode_ = static_cast<int>(message.wparam);
      return false;
    }
    if (threadHandler_) threadHandler_(message);
    return true;
  }
  if (MessageTarget* target = TargetRegistry::Instance().Find(posted.target, this)) {
    target->HandleMessage(message);
  }
  return true;
}

void ThreadQueue::DispatchTimers() {
  // One time serves the whole pass, so CollectDue and Claim agree on what is due.
  uint32_t now = GetTickCount();
  std::vector<TimerSet::Due> due;
  {
    std::lock_guard lock(mutex_);
    due = timers_.CollectDue(now);
  }
  for (const TimerSet::Due& d : due) {
    {
      // An earlier timer's handler may have killed or re-set this one.
      std::lock_guard lock(mutex_);
      // Moves the deadline before the handler runs, so a handler that kills or re-sets its own
      // timer has the last word.
      if (!timers_.Claim(d, now)) continue;
    }
    if (MessageTarget* target = TargetRegistry::Instance().Find(d.target, this)) {
      Message message{WM_TIMER, d.id, 0, nullptr};
      target->HandleMessage(message);
    }
  }
}

bool ThreadQueue::HasWaitingMessages() const { return !sent_.empty() || !posted_.empty(); }

bool ThreadQueue::RunUntilIdle() {
  for (;;) {
    if (!RunOnce()) return false;
    std::lock_guard lock(mutex_);
    // The guard is released at the end of each pass, before RunOnce locks the mutex again.
    if (HasWaitingMessages()) continue;
    // Timers of period 0 are always due; they fired once in the turn above.
    if (!timers_.AnyPeriodicDue(GetTickCount())) return true;
  }
}

int ThreadQueue::Run() {
  while (RunOnce()) {
    pollfd fd{wakeFd_, POLLIN, 0};
    // A post made after NextWaitMs has let go of the lock still ends the wait, through the
    // eventfd. The result is not needed, since RunOnce checks all the work itself.
    poll(&fd, 1, NextWaitMs());
  }
  return exitCode_;
}

int ThreadQueue::NextWaitMs() const {
  std::lock_guard lock(mutex_);
  if (HasWaitingMessages()) return 0;
  return timers_.NextDelayMs(GetTickCount());
}

int ThreadQueue::NextTimerDelayMs() const {
  std::lock_guard lock(mutex_);
  return timers_.NextDelayMs(GetTickCount());
}

}  // namespace platform
