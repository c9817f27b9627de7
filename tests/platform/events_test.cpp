/*
 * Pins down the waiting rules of events and the arithmetic of the shared counter. A manual-reset
 * event stays set through waits, while an auto-reset one is used up by the wait it ends. Waits on
 * two events report which one ended them, and the first wins when both are set.
 */
#include "platform/events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "platform/blocking_wait.h"
#include "platform/interlocked.h"

namespace {

using platform::Event;
using platform::WaitResult;

TEST(Events, ManualResetStaysSetUntilReset) {
  Event e(Event::Mode::ManualReset);
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.Wait(0));
  e.Reset();
  EXPECT_FALSE(e.Wait(0));
}

TEST(Events, AutoResetReleasesOneWait) {
  Event e(Event::Mode::AutoReset, true);
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.Wait(0));
}

TEST(Events, WaitOnTwoTellsWhichOneEndedIt) {
  Event stop(Event::Mode::ManualReset), answer(Event::Mode::AutoReset);
  EXPECT_EQ(platform::WaitForEither(stop, answer, 10), WaitResult::TimedOut);
  answer.Set();
  EXPECT_EQ(platform::WaitForEither(stop, answer, 0), WaitResult::Second);
  EXPECT_EQ(platform::WaitForEither(stop, answer, 0), WaitResult::TimedOut);  // consumed
  answer.Set();
  stop.Set();
  EXPECT_EQ(platform::WaitForEither(stop, answer, 0), WaitResult::First);
  stop.Reset();
  EXPECT_EQ(platform::WaitForEither(stop, answer, 0), WaitResult::Second);  // not consumed by the loss
}

TEST(Events, ASetFromAnotherThreadEndsAWait) {
  Event stop(Event::Mode::ManualReset), writable(Event::Mode::AutoReset);
  // The Set may come before or after the wait begins. Both orders work because the event stays set
  // until a wait takes it.
  std::thread setter([&] { writable.Set(); });
  EXPECT_EQ(platform::WaitForEither(stop, writable, platform::kInfinite), WaitResult::Second);
  setter.join();
}

TEST(Events, BlockingWaitWithoutAToolkitBlocksOnTheEvents) {
  Event first(Event::Mode::ManualReset), second(Event::Mode::ManualReset);
  std::thread setter([&] { second.Set(); });
  EXPECT_EQ(platform::BlockingWait(first, second, platform::kInfinite), WaitResult::Second);
  setter.join();
  // `first` was never set, so the earlier wait ending on `second` must not have touched it.
  EXPECT_FALSE(platform::BlockingWait(first, 0));
}

TEST(Interlocked, CountersAgreeAcrossThreads) {
  platform::InterlockedCounter counter;
  EXPECT_EQ(counter.Increment(), 1);  // the first serial is 1
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        counter.Increment();
        counter.Increment();
        counter.Decrement();
      }
    });
  }
  for (auto& t : threads) t.join();
  // Each round adds 2 and takes 1, so 8 threads x 10000 rounds give 80000, plus the first
  // Increment. A lost update would show as another total.
  EXPECT_EQ(counter.Get(), 80001);
  EXPECT_EQ(counter.Exchange(0), 80001);
  EXPECT_EQ(counter.Get(), 0);
}

TEST(Interlocked, CountersWrapLikeThirtyTwoBitOnes) {
  platform::InterlockedCounter counter(INT32_MAX);
  // Wrapping is part of the contract here; on a plain signed int this step would be undefined.
  EXPECT_EQ(counter.Increment(), INT32_MIN);
  EXPECT_EQ(counter.Decrement(), INT32_MAX);
}

}  // namespace
