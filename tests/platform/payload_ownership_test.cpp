// Every posted payload is freed exactly once, whichever way its message ends.
// Double frees show under AddressSanitizer; leaks show in the live count.

#include <gtest/gtest.h>

#include <memory>

#include "message_test_support.h"
#include "platform/messaging.h"
#include "platform/thread_queue.h"
#include "platform/worker_thread.h"

namespace {

using platform::Message;
using platform_test::RecordingTarget;
using platform_test::TrackingPayload;

std::unique_ptr<platform::MessagePayload> Tracked() { return std::make_unique<TrackingPayload>(); }

class PayloadOwnership : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so a payload left over from an earlier test is not
  // blamed on this one.
  void SetUp() override { ASSERT_EQ(TrackingPayload::live, 0); }
  // Runs after the test body's locals are destroyed, so payloads freed by a queue or target going
  // out of scope already count as freed.
  void TearDown() override { EXPECT_EQ(TrackingPayload::live, 0); }
};

TEST_F(PayloadOwnership, HandledMessagesFreeTheirPayloadWhetherTakenOrNot) {
  platform::ThreadQueue queue;
  RecordingTarget target;
  std::unique_ptr<platform::MessagePayload> kept;
  target.onMessage = [&](Message& m) {
    // Moving the payload out makes the handler its owner; with wparam 0 it stays in the message
    // and must be freed along with it.
    if (m.wparam == 1) kept = std::move(m.payload);
    return 0;
  };
  platform::PostMessage(target.handle(), 0x7E9, 0, 0, Tracked());
  platform::PostMessage(target.handle(), 0x7E9, 1, 0, Tracked());
  EXPECT_EQ(TrackingPayload::live, 2);
  queue.RunUntilIdle();
  EXPECT_EQ(TrackingPayload::live, 1);  // the one the handler took
  kept.reset();
}

TEST_F(PayloadOwnership, RefusedPostsFreeThePayloadAtOnce) {
  platform::ThreadQueue queue;
  // The temporary target below dies at the end of its statement, leaving a handle that names no
  // living target.
  platform::TargetHandle dead;
  { dead = RecordingTarget().handle(); }
  EXPECT_FALSE(platform::PostMessage(dead, 0x7E9, 0, 0, Tracked()));
  EXPECT_EQ(TrackingPayload::live, 0);
  // The offset is meant to give an id that belongs to no thread with a queue.
  EXPECT_FALSE(platform::PostThreadMessage(queue.id() + 1000, 0x7E9, 0, 0, Tracked()));
  EXPECT_EQ(TrackingPayload::live, 0);
}

TEST_F(PayloadOwnership, ATargetDestroyedWithPostsWaitingFreesThem) {
  platform::ThreadQueue queue;
  RecordingTarget survivor;
  {
    RecordingTarget doomed;
    platform::PostMessage(doomed.handle(), 0x7E9, 0, 0, Tracked());
    platform::PostMessage(survivor.handle(), 0x7E9, 0, 0, Tracked());
  }
  // Checked before the queue runs: of the two payloads, the doomed target's is freed by its
  // destruction, not by a later dispatch.
  EXPECT_EQ(TrackingPayload::live, 1);
  queue.RunUntilIdle();
  EXPECT_EQ(survivor.received.size(), 1u);
}

TEST_F(PayloadOwnership, AThreadMessageWithoutAHandlerIsFreed) {
  platform::ThreadQueue queue;
  platform::PostThreadMessage(queue.id(), 0x7E9, 0, 0, Tracked());
  queue.RunUntilIdle();
  EXPECT_EQ(TrackingPayload::live, 0);
}

TEST_F(PayloadOwnership, PostsLeftInAQueueAtThreadEndAreFreed) {
  platform::Event go(platform::Event::Mode::ManualReset);
  platform::WorkerThread worker;
  ASSERT_TRUE(worker.Start([&](platform::ThreadQueue& queue) {
    // Holds the thread back from its queue until everything has been posted.
    go.Wait();
    queue.Run();
  }));
  // The quit goes first, so both posts are still queued when the thread ends.
  ASSERT_TRUE(platform::PostThreadMessage(worker.id(), platform::WM_QUIT));
  ASSERT_TRUE(platform::PostThreadMessage(worker.id(), 0x7E9, 0, 0, Tracked()));
  ASSERT_TRUE(platform::PostThreadMessage(worker.id(), 0x7E9, 0, 0, Tracked()));
  EXPECT_EQ(TrackingPayload::live, 2);
  go.Set();
  EXPECT_TRUE(worker.Join(platform::kInfinite));
}

TEST_F(PayloadOwnership, AQueueEndingBeforeItsTargetFreesThePostsAndKillsTheHandle) {
  // Held by pointer so that the queue can be destroyed first; as a plain local declared before the
  // target it would outlive it.
  auto queue = std::make_unique<platform::ThreadQueue>();
  RecordingTarget target(*queue);
  platform::PostMessage(target.handle(), 0x7E9, 0, 0, Tracked());
  queue.reset();
  EXPECT_EQ(TrackingPayload::live, 0);
  EXPECT_FALSE(platform::IsWindow(target.handle()));
  EXPECT_FALSE(platform::PostMessage(target.handle(), 0x7E9, 0, 0, Tracked()));
}

TEST_F(PayloadOwnership, PostsToATargetWhoseThreadEndedAreFreed) {
  platform::TargetHandle handle = 0;
  platform::WorkerThread worker;
  platform::Event created(platform::Event::Mode::ManualReset);
  platform::Event release(platform::Event::Mode::ManualReset);
  worker.Start([&](platform::ThreadQueue& queue) {
    RecordingTarget target(queue);
    // Written before the event is set and read by the test only after waiting on it, so the two
    // threads do not race on the handle.
    handle = target.handle();
    created.Set();
    release.Wait();  // ends without ever running its queue
  });
  created.Wait();
  // The post is accepted because the worker is still waiting on the release event with its target
  // alive; the payload is then freed without being dispatched.
  ASSERT_TRUE(platform::PostMessage(handle, 0x7E9, 0, 0, Tracked()));
  release.Set();
  worker.Join(platform::kInfinite);
  EXPECT_FALSE(platform::IsWindow(handle));
  EXPECT_FALSE(platform::PostMessage(handle, 0x7E9, 0, 0, Tracked()));
}

}  // namespace
