/*
 * Tests the replaceable clocks: what a fake one reports, tick differences across the 32-bit wrap,
 * and the return of the system clock when the fake goes out of scope.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(Clock, FakeClockReplacesAllThreeClocks) {
  platform::ScopedFakeClock fake(0xFFFFFFF0u);
  fake->Advance(0x20);
  EXPECT_EQ(platform::GetTickCount(), 0x10u);  // wrapped like the 32-bit tick count
  // Starts at 0 whatever the start tick, and gains 1000 for each tick advanced.
  EXPECT_EQ(platform::QueryPerformanceCounter(), 0x20u * 1000);
  EXPECT_EQ(platform::GetLocalTime().year, 2024);
}

TEST(Clock, TickDiffIsSignedAcrossTheWrap) {
  // 0xFFFFFFFB lies 5 before the wrap, so 5 comes 10 ticks after it.
  EXPECT_EQ(platform::TickDiff(5, 0xFFFFFFFBu), 10);
  EXPECT_EQ(platform::TickDiff(0xFFFFFFFBu, 5), -10);
}

TEST(Clock, SystemClockIsRestored) {
  {
    platform::ScopedFakeClock fake(7);
    fake->SetLocalTime({1999, 12, 31, 23, 59, 59, 0, 5});
    ASSERT_EQ(platform::GetLocalTime().year, 1999);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(platform::GetLocalTime().year, local.tm_year + 1900);
  EXPECT_NE(platform::QueryPerformanceCounter(), 0u);  // the fake's never moved from 0
}

}  // namespace
