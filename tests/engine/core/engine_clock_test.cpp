#include "engine/core/engine_clock.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// A clock whose high-resolution counter can be set freely.
class StepClock : public platform::Clock {
 public:
  uint32_t TickCount() override { return tick; }
  uint64_t HighResCounter() override { return counter; }
  uint64_t HighResFrequency() override { return 10000; }  // 10 counts per ms
  platform::LocalTime Now() override { return {}; }
  uint32_t tick = 0;
  uint64_t counter = 0;
};

class EngineClockTest : public ::testing::Test {
 protected:
  EngineClockTest() {
    ResetEngineClock();
    platform::InstallClock(&clock);
  }
  ~EngineClockTest() override {
    platform::InstallClock(nullptr);
    ResetEngineClock();
  }
  StepClock clock;
  EngineClock engine;
};

TEST_F(EngineClockTest, ModeOneIsTheTickCount) {
  clock.tick = 123456;
  EXPECT_EQ(engine.Read(1), 123456u);
  EXPECT_EQ(engine.Last(), 123456u);
}

TEST_F(EngineClockTest, SwitchingModesNeverMovesTheClockBack) {
  clock.tick = 5000;
  clock.counter = 777777;
  EXPECT_EQ(engine.Read(1), 5000u);
  // The counter's start values are taken now, on the tick count's epoch.
  EXPECT_EQ(engine.Read(2), 5000u);
  clock.tick += 10;
  clock.counter += 100;
  EXPECT_EQ(engine.Read(2), 5010u);
  clock.tick += 10;
  clock.counter += 100;
  EXPECT_EQ(engine.Read(1), 5020u);
  clock.tick += 10;
  clock.counter += 100;
  EXPECT_EQ(engine.Read(2), 5030u);  // the same start values again
}

TEST_F(EngineClockTest, StampsTakenBeforeTheSwitchStayInThePast) {
  // An Apply stamped in mode 1 is due 30 ms later in mode 2 as well.
  clock.tick = 90000000;
  uint32_t stamp = engine.Read(1);
  clock.tick += 30;
  clock.counter += 300;
  EXPECT_GE(platform::TickDiff(engine.Read(2), stamp), 30);
}

TEST_F(EngineClockTest, ACounterGoingBackFallsBackToTheTickCount) {
  clock.tick = 100;
  clock.counter = 50000;
  EXPECT_EQ(engine.Read(2), 100u);
  clock.tick = 150;
  clock.counter = 50500;
  EXPECT_EQ(engine.Read(2), 150u);
  clock.tick = 160;
  clock.counter = 40000;  // below the start value
  EXPECT_EQ(engine.Read(2), 160u);
  clock.tick = 170;
  clock.counter = 50550;  // forward again, but below the last result
  EXPECT_EQ(engine.Read(2), 170u);
  clock.tick = 200;
  clock.counter = 52000;
  EXPECT_EQ(engine.Read(2), 300u);  // the counter's own time once it is ahead again
}

TEST_F(EngineClockTest, ProcessClockFollowsTheTimerMode) {
  EXPECT_EQ(GetTimerMode(), 1);
  clock.tick = 42;
  EXPECT_EQ(GetEngineTime(), 42u);
  SetTimerMode(2);
  EXPECT_EQ(GetTimerMode(), 2);
  clock.tick = 52;
  clock.counter = 1000;
  EXPECT_EQ(EngineTimeMs(), 52u);
  clock.counter = 1200;
  EXPECT_EQ(EngineTimeMs(), 72u);
  clock.tick = 9999;  // not read again
  EXPECT_EQ(GetLastEngineTime(), 72u);
}

}  // namespace
