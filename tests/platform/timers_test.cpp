/*
 * Checks platform timers on a message queue under a fake clock, so firing ticks can be predicted
 * exactly. The usual handler records the time since the start and the timer id; tests move the
 * clock, run the queue, then compare what was recorded. Moving the clock and running the queue are
 * separate steps, which lets a test play a loop that is late.
 */
#include "platform/timers.h"

#include <gtest/gtest.h>

#include <utility>

#include "message_test_support.h"
#include "platform/clock.h"
#include "platform/messaging.h"
#include "platform/thread_queue.h"

namespace {

using platform::Message;
using platform::WM_TIMER;
using platform_test::RecordingTarget;

// The tick at which each timer id fired.
using Firings = std::vector<std::pair<uint32_t, uintptr_t>>;

class Timers : public ::testing::Test {
 protected:
  Timers() {
    target.onMessage = [this](Message& m) {
      // Unsigned subtraction stays right across the wrap: tick 2 minus 0xFFFFFFF8 is 10.
      if (m.code == WM_TIMER) fired.emplace_back(platform::GetTickCount() - start, m.wparam);
      return 0;
    };
  }
  // Moves the fake clock one millisecond at a time, running the queue after each.
  void Step(uint32_t ms) {
    // One big jump would merge missed periods into one firing, so the queue runs at every tick.
    for (uint32_t i = 0; i < ms; ++i) {
      clock->Advance(1);
      queue.RunUntilIdle();
    }
  }
  std::vector<uint32_t> TicksOf(uintptr_t id) const {
    std::vector<uint32_t> ticks;
    for (auto& [tick, fid] : fired) {
      if (fid == id) ticks.push_back(tick);
    }
    return ticks;
  }

  static constexpr uint32_t start = 0xFFFFFFF8u;  // the tick count wraps during the tests
  // Comes before the queue, so the queue is built and destroyed under fake time.
  platform::ScopedFakeClock clock{start};
  platform::ThreadQueue queue;
  RecordingTarget target;
  Firings fired;
};

TEST_F(Timers, FireAtTheirNominalPeriods) {
  ASSERT_TRUE(platform::SetTimer(target.handle(), 1, 1));
  ASSERT_TRUE(platform::SetTimer(target.handle(), 5, 5));
  ASSERT_TRUE(platform::SetTimer(target.handle(), 7, 7));
  Step(20);
  EXPECT_EQ(TicksOf(1).size(), 20u);
  EXPECT_EQ(TicksOf(5), (std::vector<uint32_t>{5, 10, 15, 20}));
  EXPECT_EQ(TicksOf(7), (std::vector<uint32_t>{7, 14}));
}

TEST_F(Timers, ALateLoopFiresOnceAndKeepsThePhase) {
  platform::SetTimer(target.handle(), 1, 5);
  // Ticks 5 and 10 are both missed. They give one firing at 12, and the next stays on the original
  // grid at 15 instead of moving to 17.
  clock->Advance(12);
  queue.RunUntilIdle();
  Step(8);
  EXPECT_EQ(TicksOf(1), (std::vector<uint32_t>{12, 15, 20}));
}

TEST_F(Timers, KillInsideTheHandlerStopsIt) {
  target.onMessage = [this](Message& m) {
    fired.emplace_back(platform::GetTickCount() - start, m.wparam);
    if (fired.size() == 2) {
      EXPECT_TRUE(platform::KillTimer(target.handle(), 1));
    }
    return 0;
  };
  platform::SetTimer(target.handle(), 1, 3);
  Step(20);
  EXPECT_EQ(TicksOf(1), (std::vector<uint32_t>{3, 6}));
  EXPECT_FALSE(platform::KillTimer(target.handle(), 1));
}

TEST_F(Timers, SettingARunningIdRestartsIt) {
  platform::SetTimer(target.handle(), 1, 10);
  Step(8);
  // At tick 8 the count starts over, so the firing due at 10 is dropped and the next comes at 8 +
  // 10 = 18.
  platform::SetTimer(target.handle(), 1, 10);
  Step(20);
  EXPECT_EQ(TicksOf(1), (std::vector<uint32_t>{18, 28}));
}

TEST_F(Timers, ReSetInsideTheHandlerTakesTheNewPeriod) {
  target.onMessage = [this](Message& m) {
    fired.emplace_back(platform::GetTickCount() - start, m.wparam);
    // Set at tick 10, the 4 ms period counts from there: 14, then 18.
    platform::SetTimer(target.handle(), 1, 4);
    return 0;
  };
  platform::SetTimer(target.handle(), 1, 10);
  Step(18);
  EXPECT_EQ(TicksOf(1), (std::vector<uint32_t>{10, 14, 18}));
}

TEST_F(Timers, AnEarlierTimerKillingALaterOneDueInTheSameTurnStopsIt) {
  target.onMessage = [this](Message& m) {
    fired.emplace_back(platform::GetTickCount() - start, m.wparam);
    // Both are due at tick 5; the timer set first runs first and takes the other away before its
    // turn.
    if (m.wparam == 1) platform::KillTimer(target.handle(), 2);
    return 0;
  };
  platform::SetTimer(target.handle(), 1, 5);
  platform::SetTimer(target.handle(), 2, 5);
  Step(10);
  EXPECT_EQ(TicksOf(1).size(), 2u);
  EXPECT_TRUE(TicksOf(2).empty());
}

TEST_F(Timers, PeriodZeroFiresOncePerTurnWithoutStarvingPosts) {
  int posted = 0;
  target.onMessage = [&](Message& m) {
    if (m.code == WM_TIMER) {
      fired.emplace_back(0, m.wparam);
      if (fired.size() <= 3) platform::PostMessage(target.handle(), 0x400);  // for the next turn
    } else {
      ++posted;
    }
    return 0;
  };
  platform::SetTimer(target.handle(), 1, 0);
  // Turn 1 fires and posts; turns 2 and 3 each handle the earlier post, then fire and post again.
  // That makes three firings and two handled posts, with one post left for the call below.
  for (int turn = 0; turn < 3; ++turn) queue.RunOnce();
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_EQ(posted, 2);
  EXPECT_TRUE(queue.RunUntilIdle());  // returns although the timer is always due
  EXPECT_EQ(fired.size(), 4u);
  EXPECT_EQ(posted, 3);
  EXPECT_EQ(queue.NextTimerDelayMs(), 0);
}

TEST_F(Timers, PostsOfATurnComeBeforeItsTimers) {
  platform::SetTimer(target.handle(), 1, 5);
  clock->Advance(5);
  platform::PostMessage(target.handle(), 0x400);
  queue.RunOnce();
  ASSERT_EQ(target.received.size(), 2u);
  EXPECT_EQ(target.received[0].code, 0x400u);
  EXPECT_EQ(target.received[1].code, WM_TIMER);
}

TEST_F(Timers, TheQueueKnowsHowLongToSleep) {
  EXPECT_EQ(queue.NextWaitMs(), -1);
  platform::SetTimer(target.handle(), 1, 30);
  platform::SetTimer(target.handle(), 2, 5);
  clock->Advance(2);
  // The nearest deadline counts: 5 - 2 = 3. A waiting post then cuts it to 0.
  EXPECT_EQ(queue.NextWaitMs(), 3);
  platform::PostMessage(target.handle(), 0x400);
  EXPECT_EQ(queue.NextWaitMs(), 0);
}

TEST_F(Timers, EndWithTheirTarget) {
  platform::TargetHandle dead;
  {
    RecordingTarget other;
    dead = other.handle();
    platform::SetTimer(dead, 1, 5);
  }
  // The timer went with its target, and the stale handle is refused from now on.
  EXPECT_EQ(queue.NextTimerDelayMs(), -1);
  EXPECT_FALSE(platform::SetTimer(dead, 1, 5));
  EXPECT_FALSE(platform::KillTimer(dead, 1));
}

}  // namespace
