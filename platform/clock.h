#pragma once
// The program's three clocks: the 32-bit millisecond tick count (wraps after
// 49.7 days, as the code that compares ticks expects), a 64-bit high-resolution
// counter with its frequency, and the local date and time. Tests replace all
// three at once with a FakeClock.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {

struct LocalTime {
  int year = 0;        // four digits
  int month = 0;       // 1..12
  int day = 0;         // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 0;   // 0 = Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t TickCount() = 0;
  virtual uint64_t HighResCounter() = 0;
  virtual uint64_t HighResFrequency() = 0;
  virtual LocalTime Now() = 0;
};

// The clock in force: the system clock unless a test installed another.
Clock& CurrentClock();
// Installs `clock` (not owned) for the whole process; nullptr restores the system clock.
void InstallClock(Clock* clock);

inline uint32_t GetTickCount() { return CurrentClock().TickCount(); }
inline uint64_t QueryPerformanceCounter() { return CurrentClock().HighResCounter(); }
inline uint64_t QueryPerformanceFrequency() { return CurrentClock().HighResFrequency(); }
inline LocalTime GetLocalTime() { return CurrentClock().Now(); }

// Signed distance from `earlier` to `later` on the wrapping tick scale.
inline int32_t TickDiff(uint32_t later, uint32_t earlier) {
  return static_cast<int32_t>(later - earlier);
}

// A clock that moves only when told. The high-resolution counter runs at 1 MHz
// and follows the tick count. Every thread that runs a queue reads it while the
// test moves it, so it is safe to share.
class FakeClock : public Clock {
 public:
  explicit FakeClock(uint32_t startTick = 0) : tick_(startTick) {}
  uint32_t TickCount() override { return tick_.load(); }
  uint64_t HighResCounter() override { return highRes_.load(); }
  uint64_t HighResFrequency() override { return 1000000; }
  LocalTime Now() override {
    std::lock_guard lock(nowMutex_);
    return now_;
  }

  void Advance(uint32_t ms) {
    tick_ += ms;
    highRes_ += uint64_t{ms} * 1000;
  }
  void SetTick(uint32_t tick) { tick_ = tick; }
  void SetLocalTime(const LocalTime& t) {
    std::lock_guard lock(nowMutex_);
    now_ = t;
  }

 private:
  std::atomic<uint32_t> tick_;
  std::atomic<uint64_t> highRes_{0};
  std::mutex nowMutex_;
  LocalTime now_{2024, 3, 5, 9, 7, 3, 0, 2};
};

// Installs a FakeClock for the lifetime of the scope.
class ScopedFakeClock {
 public:
  explicit ScopedFakeClock(uint32_t startTick = 0) : clock_(startTick) { InstallClock(&clock_); }
  ~ScopedFakeClock() { InstallClock(nullptr); }
  ScopedFakeClock(const ScopedFakeClock&) = delete;
  ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
  FakeClock* operator->() { return &clock_; }
  FakeClock& get() { return clock_; }

 private:
  FakeClock clock_;
};

}  // namespace platform
