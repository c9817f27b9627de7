#pragma once
// One thread's event loop over epoll: descriptors with a handler for their
// readiness, one-shot timers on the monotonic clock, and work posted from
// other threads. A server runs all its sockets and timers on it, with no
// thread per client. Everything but Post and Stop belongs to the loop's thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

class EventLoop {
 public:
  using IoHandler = std::function<void(uint32_t events)>;
  using TimerId = uint64_t;

  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Whether the loop's descriptors could be made.
  bool IsValid() const { return epollFd_ >= 0 && wakeFd_ >= 0; }

  // `events` are EPOLLIN / EPOLLOUT (level-triggered). A descriptor is
  // watched once; Unwatch before closing it, after which no event of it
  // reaches the handler, not even one already collected in this turn.
  bool Watch(int fd, uint32_t events, IoHandler handler);
  bool Rewatch(int fd, uint32_t events);
  void Unwatch(int fd);

  // Runs `fn` once after `delayMs`; cancelling an id that fired is harmless.
  TimerId AddTimer(uint32_t delayMs, std::function<void()> fn);
  void CancelTimer(TimerId id);

  // From any thread: `fn` runs on the loop's thread in its next turn.
  void Post(std::function<void()> fn);
  // From any thread: Run returns after the current turn (its due timers included).
  void Stop();
  // Turns until Stop.
  void Run();

  // Milliseconds of the monotonic clock the timers run on.
  static uint64_t NowMs();

 private:
  struct Watched {
    int fd;
    std::shared_ptr<IoHandler> handler;
  };

  int WaitMs() const;
  void RunDueTimers();
  void RunPosted();

  int epollFd_ = -1;
  int wakeFd_ = -1;
  bool stopping_ = false;

  // Events carry a token, never the descriptor: a descriptor closed and
  // reused within one turn cannot take its predecessor's events.
  uint64_t nextToken_ = 1;
  std::unordered_map<uint64_t, Watched> watched_;
  std::unordered_map<int, uint64_t> tokenOfFd_;

  TimerId nextTimer_ = 1;
  std::map<std::pair<uint64_t, TimerId>, std::function<void()>> timers_;
  std::unordered_map<TimerId, uint64_t> timerDue_;

  std::mutex postLock_;  // guards the two below
  std::vector<std::function<void()>> posted_;
  bool stopRequested_ = false;
};
