/*
 * Runs a thread that owns a message queue and watches it from outside: the test posts to it by
 * thread id, the thread signals events back, and the test waits on them with a time limit. Each
 * test hands Start a body that sets up its handlers and then drives the queue, so they belong to
 * the new thread. Stopping is tried on a thread that ends at once and on one that is held back.
 * The last test replaces the queue's own loop with a poll over two descriptors.
 */
#include "platform/worker_thread.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <mutex>

#include "message_test_support.h"
#include "platform/clock.h"
#include "platform/messaging.h"
#include "platform/thread_queue.h"
#include "platform/timers.h"

namespace {

using platform::Event;
using platform::Message;
using platform_test::RecordingTarget;
using platform_test::TrackingPayload;

TEST(WorkerThread, TakesPostsAsSoonAsStartReturnsAndStopsWithinItsGrace) {
  std::mutex mutex;
  std::vector<uintptr_t> got;
  Event third(Event::Mode::ManualReset);
  platform::WorkerThread worker;
  ASSERT_TRUE(worker.Start([&](platform::ThreadQueue& queue) {
    queue.SetThreadHandler([&](Message& m) {
      std::lock_guard lock(mutex);
      got.push_back(m.wparam);
      // Set only after the push, so once the wait returns all three values are stored and Stop
      // cannot cut the posts short.
      if (got.size() == 3) third.Set();
      return 0;
    });
    queue.Run();
  }));
  EXPECT_FALSE(worker.Start());  // one thread at a time
  for (uintptr_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(platform::PostThreadMessage(worker.id(), 0x2B12, i, 0, std::make_unique<TrackingPayload>()));
  }
  ASSERT_TRUE(third.Wait(5000));
  EXPECT_NE(worker.id(), platform::CurrentThreadId());
  EXPECT_TRUE(worker.Stop(5000));
  EXPECT_FALSE(worker.IsRunning());
  // Read without the mutex, because Stop has already ended the other thread that touches it.
  EXPECT_EQ(got, (std::vector<uintptr_t>{1, 2, 3}));
  EXPECT_EQ(TrackingPayload::live, 0);
  // A post to whatever id the stopped worker reports must be refused.
  EXPECT_FALSE(platform::PostThreadMessage(worker.id(), 0x2B12));
}

TEST(WorkerThread, StopWaitsForAThreadThatOverrunsItsGrace) {
  Event hold(Event::Mode::ManualReset);
  platform::WorkerThread worker;
  worker.Start([&](platform::ThreadQueue& queue) {
    queue.Run();
    // WM_QUIT ends Run, but the body then blocks here, so the thread outlives its message loop.
    hold.Wait();
  });
  platform::PostThreadMessage(worker.id(), platform::WM_QUIT);
  EXPECT_FALSE(worker.Join(20));
  EXPECT_TRUE(worker.IsRunning());
  // Released before Stop, so that the body can return within the 5000 ms.
  hold.Set();
  EXPECT_TRUE(worker.Stop(5000));
}

// The fake clock is read by every thread that runs a queue, while the test
// thread moves it.
TEST(WorkerThread, ItsTimersFollowAFakeClockThatTheTestAdvances) {
  platform::ScopedFakeClock clock;
  // AutoReset makes each successful wait use up one firing, so three rounds need three separate
  // firings.
  Event created(Event::Mode::ManualReset), fired(Event::Mode::AutoReset);
  platform::WorkerThread worker;
  ASSERT_TRUE(worker.Start([&](platform::ThreadQueue& queue) {
    RecordingTarget target(queue);
    target.onMessage = [&](Message& m) {
      if (m.code == platform::WM_TIMER) fired.Set();
      return 0;
    };
    platform::SetTimer(target.handle(), 1, 5);
    // Set only after the timer exists; were the clock moved earlier, the timer would count from a
    // later start.
    created.Set();
    queue.Run();
  }));
  ASSERT_TRUE(created.Wait(5000));
  EXPECT_FALSE(fired.Wait(20));  // not due while the fake clock stands still
  for (int i = 0; i < 3; ++i) {
    clock->Advance(5);
    ASSERT_TRUE(fired.Wait(5000)) << "firing " << i;
  }
  EXPECT_TRUE(worker.Stop(5000));
}

// The shape of a socket thread: it polls its own descriptor and its queue's
// wake descriptor together, and posts what it reads, with an owned payload, to
// a target on another thread.
TEST(WorkerThread, APollingThreadWaitsOnItsDescriptorAndItsQueueTogether) {
  platform::ThreadQueue mainQueue;
  RecordingTarget owner;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  Event pinged(Event::Mode::ManualReset);
  platform::WorkerThread socketThread;
  socketThread.Start([&](platform::ThreadQueue& queue) {
    queue.SetThreadHandler([&](Message&) { pinged.Set(); return 0; });
    for (;;) {
      // Built anew on each pass, so revents starts at zero.
      pollfd fds[2] = {{pipeFds[0], POLLIN, 0}, {queue.WakeFd(), POLLIN, 0}};
      poll(fds, 2, queue.NextWaitMs());
      if (fds[0].revents & POLLIN) {
        char byte;
        if (read(pipeFds[0], &byte, 1) == 1) {
          platform::PostMessage(owner.handle(), 0x7E9, byte, 0, std::make_unique<TrackingPayload>());
        }
      }
      // A false return ends the body; this is how Stop gets the polling thread to finish.
      if (!queue.RunOnce()) return;
    }
  });
  platform::PostThreadMessage(socketThread.id(), 0x2B12);
  ASSERT_TRUE(pinged.Wait(5000));
  ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
  while (owner.received.empty()) {
    pollfd fd{mainQueue.WakeFd(), POLLIN, 0};
    ASSERT_EQ(poll(&fd, 1, 5000), 1);
    mainQueue.RunOnce();
  }
  EXPECT_EQ(owner.received[0].wparam, uintptr_t{'x'});
  EXPECT_TRUE(socketThread.Stop(5000));
  // Closed only after Stop, since the thread polls this descriptor until it ends.
  close(pipeFds[0]);
  close(pipeFds[1]);
  EXPECT_EQ(TrackingPayload::live, 0);
}

}  // namespace
