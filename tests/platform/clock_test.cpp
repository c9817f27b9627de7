#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, FakeClockReplacesAllThreeClocks) {
  platform::ScopedFakeClock fake(0xFFFFFFF0u);
  fake->Advance(0x20);
  EXPECT_EQ(platform::GetTickCount(), 0x10u);  // wrapped like the 32-bit tick count
  EXPECT_EQ(platform::QueryPerformanceCounter(), 0x20u * 1000);
  EXPECT_EQ(platform::GetLocalTime().year, 2024);
}

TEST(Clock, TickDiffIsSignedAcrossTheWrap) {
  EXPECT_EQ(platform::TickDiff(5, 0xFFFFFFFBu), 10);
  EXPECT_EQ(platform::TickDiff(0xFFFFFFFBu, 5), -10);
}

TEST(Clock, SystemClockIsRestored) {
  { platform::ScopedFakeClock fake(7); }
  platform::LocalTime t = platform::GetLocalTime();
  EXPECT_GE(t.year, 2024);
}

}  // namespace
