/*
 * Checks how messages are posted and sent within a thread and between threads. Posts wait in the
 * receiving thread's queue until that thread runs it, while a send comes back with the handler's
 * result or a reason why there is none. Tests on one thread run the queue by hand; the others use
 * RemoteTarget, which keeps a recording target on a worker thread. Events hold handlers at known
 * points, so that the time-out tests do not hang on lucky timing.
 */
#include "platform/messaging.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <future>
#include <map>
#include <thread>

#include "message_test_support.h"
#include "platform/events.h"
#include "platform/thread_queue.h"
#include "platform/worker_thread.h"

namespace {

using platform::Event;
using platform::Message;
using platform::SendStatus;
using platform_test::Received;
using platform_test::RecordingTarget;

TEST(Messaging, PostsFromSeveralThreadsArriveInPostOrderPerSender) {
  platform::ThreadQueue queue;
  RecordingTarget target;
  constexpr int kSenders = 4, kPosts = 500;
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&, s] {
      // wparam carries the sender and lparam its running number, which the order check below
      // relies on.
      for (int i = 0; i < kPosts; ++i) ASSERT_TRUE(platform::PostMessage(target.handle(), 0x400, s, i));
    });
  }
  // Receive while they post, waking on the queue's descriptor as a loop would.
  while (target.received.size() < size_t{kSenders * kPosts}) {
    pollfd fd{queue.WakeFd(), POLLIN, 0};
    ASSERT_EQ(poll(&fd, 1, 5000), 1) << "no wake-up after " << target.received.size() << " messages";
    queue.RunOnce();
  }
  for (auto& t : senders) t.join();
  std::map<uintptr_t, intptr_t> next;
  // The map starts a new sender at 0, so each sender's numbers must come as 0, 1, 2 and so on,
  // however the senders are mixed.
  for (const Received& r : target.received) EXPECT_EQ(r.lparam, next[r.wparam]++) << "sender " << r.wparam;
  EXPECT_EQ(next.size(), size_t{kSenders});
}

TEST(Messaging, ThreadMessagesGoToTheThreadHandlerAndQuitEndsTheLoop) {
  platform::ThreadQueue queue;
  std::vector<uint32_t> codes;
  queue.SetThreadHandler([&](Message& m) { codes.push_back(m.code); return 0; });
  ASSERT_TRUE(platform::PostThreadMessage(queue.id(), 0x2B12));
  platform::PostQuitMessage(7);
  ASSERT_TRUE(platform::PostThreadMessage(queue.id(), 0x2B13));
  // Run returns the quit code at the quit message and leaves what was posted after it in the
  // queue.
  EXPECT_EQ(queue.Run(), 7);
  EXPECT_EQ(codes, std::vector<uint32_t>{0x2B12});  // the post behind the quit waits
  EXPECT_TRUE(queue.RunUntilIdle());
  EXPECT_EQ(codes, (std::vector<uint32_t>{0x2B12, 0x2B13}));
}

TEST(Messaging, DeadHandlesAndUnknownThreadsRefusePosts) {
  platform::ThreadQueue queue;
  platform::TargetHandle handle;
  {
    RecordingTarget target;
    handle = target.handle();
    EXPECT_TRUE(platform::IsWindow(handle));
  }
  // Asked from another thread as well, since the handle must be dead there too.
  EXPECT_FALSE(std::async(std::launch::async, [&] { return platform::IsWindow(handle); }).get());
  EXPECT_FALSE(platform::PostMessage(handle, 0x400));
  EXPECT_FALSE(platform::PostMessage(0, 0x400));
  EXPECT_FALSE(platform::PostThreadMessage(queue.id() + 1000, 0x400));
  EXPECT_EQ(platform::SendMessage(handle, 0x400).status, SendStatus::NoTarget);
}

TEST(Messaging, SendOnTheOwnThreadIsADirectCallAheadOfPosts) {
  platform::ThreadQueue queue;
  RecordingTarget target;
  target.onMessage = [](Message& m) { return static_cast<intptr_t>(m.wparam) + 1; };
  platform::PostMessage(target.handle(), 0x400);
  platform::SendResult result = platform::SendMessage(target.handle(), 0x401, 41);
  EXPECT_EQ(result.status, SendStatus::Handled);
  EXPECT_EQ(result.value, 42);
  // The post made before the send is still queued, because nothing has run the queue yet.
  ASSERT_EQ(target.received.size(), 1u);
  EXPECT_EQ(target.received[0].code, 0x401u);
}

// A target on a worker thread whose handler the test scripts.
class RemoteTarget {
 public:
  // Waits until the worker has filled in handle_ and received_, so both can be used as soon as the
  // constructor returns.
  explicit RemoteTarget(std::function<intptr_t(Message&)> handler) {
    Event created(Event::Mode::ManualReset);
    worker_.Start([&](platform::ThreadQueue& queue) {
      RecordingTarget target(queue);
      target.onMessage = handler;
      // Points into a target on the worker's stack, which lasts only while the queue runs there.
      received_ = &target.received;
      handle_ = target.handle();
      created.Set();
      queue.Run();
    });
    created.Wait();
  }
  // Stops the worker before the members go. Handlers refer to locals of the test, so those must be
  // declared before the RemoteTarget.
  ~RemoteTarget() { worker_.Stop(); }
  platform::TargetHandle handle() const { return handle_; }
  // Read only after a send returned: the send orders it after the handling.
  const std::vector<Received>& received() const { return *received_; }

 private:
  platform::WorkerThread worker_;
  platform::TargetHandle handle_ = 0;
  std::vector<Received>* received_ = nullptr;
};

TEST(Messaging, CrossThreadSendBlocksUntilHandledAndReturnsTheResult) {
  std::thread::id handlerThread;
  RemoteTarget remote([&](Message& m) {
    handlerThread = std::this_thread::get_id();
    return static_cast<intptr_t>(m.wparam * 2);
  });
  platform::SendResult result = platform::SendMessage(remote.handle(), 0x85B4, 20, 0, 5000);
  EXPECT_EQ(result.status, SendStatus::Handled);
  EXPECT_EQ(result.value, 40);
  EXPECT_NE(handlerThread, std::this_thread::get_id());
  // A default id stands for no thread, so this shows that the handler ran at all.
  EXPECT_NE(handlerThread, std::thread::id());
}

TEST(Messaging, ASendThatTimesOutIsNeverHandled) {
  Event busy(Event::Mode::ManualReset), release(Event::Mode::ManualReset);
  RemoteTarget remote([&](Message& m) {
    if (m.code == 0x500) {
      busy.Set();
      release.Wait();
    }
    return 0;
  });
  platform::PostMessage(remote.handle(), 0x500);  // keeps the thread busy
  // Once busy is set, the worker is inside the first handler and cannot take the next send before
  // its 20 ms are over.
  busy.Wait();
  EXPECT_EQ(platform::SendMessage(remote.handle(), 0x501, 0, 0, 20).status, SendStatus::TimedOut);
  release.Set();
  // When this later send returns, the worker has gone past the place where 0x501 would have been
  // handled, so its absence below is final.
  EXPECT_EQ(platform::SendMessage(remote.handle(), 0x502).status, SendStatus::Handled);
  std::vector<uint32_t> codes;
  for (const Received& r : remote.received()) codes.push_back(r.code);
  EXPECT_EQ(codes, (std::vector<uint32_t>{0x500, 0x502}));
}

TEST(Messaging, ASendBeingHandledAtItsTimeOutWaitsForTheEnd) {
  Event started(Event::Mode::ManualReset), release(Event::Mode::ManualReset);
  RemoteTarget remote([&](Message& m) {
    started.Set();
    release.Wait();
    // Reads a variable on the sender's stack, which exists only as long as the sender stays
    // blocked.
    return *reinterpret_cast<const int*>(m.lparam);  // the sender's lent value
  });
  // The handler must have begun before the time-out passes, or the send is
  // rightly withdrawn: the time-out leaves a slow (sanitized) thread room to
  // claim it, and the handler is held well past it.
  constexpr uint32_t kTimeoutMs = 100;
  std::thread releaser([&] {
    // The handler starts after the send began, so holding it for another 200 ms passes the 100 ms
    // time-out. If it never starts, release is still set after five seconds and the test ends.
    if (started.Wait(5000)) std::this_thread::sleep_for(std::chrono::milliseconds(kTimeoutMs * 2));
    release.Set();
  });
  int lent = 1234;
  platform::SendResult result = platform::SendMessage(remote.handle(), 0x85B4, 0,
                                                      reinterpret_cast<intptr_t>(&lent), kTimeoutMs);
  releaser.join();
  EXPECT_EQ(result.status, SendStatus::Handled);
  EXPECT_EQ(result.value, 1234);
}

}  // namespace
