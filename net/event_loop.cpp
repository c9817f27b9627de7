/*
 * Runs descriptor handlers, posted work and timers on one thread. A turn of Run waits in epoll for
 * a ready descriptor, the nearest timer or a write to the wake descriptor, then runs handlers,
 * posted work and due timers in that order. Post and Stop store their request under the lock
 * before they write the wake descriptor, so the woken loop finds it.
 */
#include "net/event_loop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>

namespace {

constexpr int kEventsPerTurn = 256;
// Tokens for watched descriptors start at 1, so 0 cannot collide with one.
constexpr uint64_t kWakeToken = 0;

}  // namespace

EventLoop::EventLoop()
    : epollFd_(epoll_create1(EPOLL_CLOEXEC)), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!IsValid()) return;
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.u64 = kWakeToken;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &e);
}

EventLoop::~EventLoop() {
  if (wakeFd_ >= 0) close(wakeFd_);
  if (epollFd_ >= 0) close(epollFd_);
}

uint64_t EventLoop::NowMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

bool EventLoop::Watch(int fd, uint32_t events, IoHandler handler) {
  if (fd < 0 || tokenOfFd_.count(fd) != 0) return false;
  const uint64_t token = nextToken_++;
  epoll_event e{};
  e.events = events;
  e.data.u64 = token;
  if (epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &e) != 0) return false;
  watched_[token] = Watched{fd, std::make_shared<IoHandler>(std::move(handler))};
  tokenOfFd_[fd] = token;
  return true;
}

bool EventLoop::Rewatch(int fd, uint32_t events) {
  auto it = tokenOfFd_.find(fd);
  if (it == tokenOfFd_.end()) return false;
  epoll_event e{};
  e.events = events;
  e.data.u64 = it->second;
  return epoll_ctl(epollFd_, EPOLL_CTL_MOD, fd, &e) == 0;
}

void EventLoop::Unwatch(int fd) {
  auto it = tokenOfFd_.find(fd);
  if (it == tokenOfFd_.end()) return;
  epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
  watched_.erase(it->second);
  tokenOfFd_.erase(it);
}

EventLoop::TimerId EventLoop::AddTimer(uint32_t delayMs, std::function<void()> fn) {
  const TimerId id = nextTimer_++;
  const uint64_t due = NowMs() + delayMs;
  // The id in the key keeps timers with the same due time apart and fires them in the order they
  // were added.
  timers_.emplace(std::make_pair(due, id), std::move(fn));
  timerDue_[id] = due;
  return id;
}

void EventLoop::CancelTimer(TimerId id) {
  auto it = timerDue_.find(id);
  if (it == timerDue_.end()) return;
  timers_.erase(std::make_pair(it->second, id));
  timerDue_.erase(it);
}

void EventLoop::Post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> guard(postLock_);
    posted_.push_back(std::move(fn));
  }
  const uint64_t one = 1;
  // The result can be ignored: a full counter refuses the write, but then the descriptor is
  // already readable and the loop wakes anyway.
  [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof one);
}

void EventLoop::Stop() {
  {
    std::lock_guard<std::mutex> guard(postLock_);
    stopRequested_ = true;
  }
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof one);
}

int EventLoop::WaitMs() const {
  if (timers_.empty()) return -1;
  const uint64_t due = timers_.begin()->first.first;
  const uint64_t now = NowMs();
  if (due <= now) return 0;
  // A delay may exceed what epoll_wait takes. The loop then wakes early, finds nothing due and
  // waits again for the remainder.
  return static_cast<int>(std::min<uint64_t>(due - now, INT_MAX));
}

void EventLoop::RunDueTimers() {
  const uint64_t now = NowMs();
  // Only those due now: a timer a handler adds with delay 0 waits for the next turn.
  std::vector<std::function<void()>> due;
  while (!timers_.empty() && timers_.begin()->first.first <= now) {
    auto first = timers_.begin();
    // The id is forgotten before the function runs, so a timer that cancels itself does nothing.
    timerDue_.erase(first->first.second);
    due.push_back(std::move(first->second));
    timers_.erase(first);
  }
  for (auto& fn : due) fn();
}

void EventLoop::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> guard(postLock_);
    // Taking the whole list lets the work run without the lock. A function that calls Post would
    // otherwise deadlock; as it is, its post waits for the next turn.
    work.swap(posted_);
  }
  for (auto& fn : work) fn();
  // After the work: a stop from a handler or a post ends this very turn.
  std::lock_guard<std::mutex> guard(postLock_);
  if (stopRequested_) stopping_ = true;
  stopRequested_ = false;
}

void EventLoop::Run() {
  // A Stop made before Run is not lost, since it sits in stopRequested_ until the first turn's
  // RunPosted.
  stopping_ = false;
  epoll_event events[kEventsPerTurn];
  while (!stopping_) {
    const int n = epoll_wait(epollFd_, events, kEventsPerTurn, WaitMs());
    // An interrupted wait gives -1, so no handler is called but posted work and timers still get
    // their turn.
    if (n < 0 && errno != EINTR) break;
    for (int i = 0; i < n; ++i) {
      const uint64_t token = events[i].data.u64;
      if (token == kWakeToken) {
        uint64_t drained;
        while (read(wakeFd_, &drained, sizeof drained) > 0) {
        }
        continue;
      }
      auto it = watched_.find(token);
      if (it == watched_.end()) continue;  // unwatched earlier in this turn
      // Held by a copy: the handler may unwatch its own descriptor.
      std::shared_ptr<IoHandler> handler = it->second.handler;
      (*handler)(events[i].events);
    }
    RunPosted();
    RunDueTimers();
  }
}
