/*
 * Supplies the clock in force: the installed one, or else a system clock. The system clock takes
 * its tick and high-resolution counts from the steady clock, so setting the machine's time moves
 * only the local date and time.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace platform {
namespace {

class SystemClock : public Clock {
 public:
  uint32_t TickCount() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Keeps the low 32 bits, which makes the count wrap: 4294967301 ms gives 5.
    return static_cast<uint32_t>(ms.count());
  }
  uint64_t HighResCounter() override {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint64_t>(ns.count());
  }
  uint64_t HighResFrequency() override { return 1000000000; }
  LocalTime Now() override {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Taken from the same reading as the seconds, so the two cannot fall on different sides of a
    // second boundary.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min,         tm.tm_sec,     static_cast<int>(ms), tm.tm_wday};
  }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{nullptr};

}  // namespace

Clock& CurrentClock() {
  Clock* c = g_clock.load(std::memory_order_acquire);
  return c ? *c : g_systemClock;
}

// The release pairs with the acquire in CurrentClock: a thread that sees the new pointer also sees
// the clock behind it fully built.
void InstallClock(Clock* clock) { g_clock.store(clock, std::memory_order_release); }

}  // namespace platform
