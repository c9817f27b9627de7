/*
 * Tests how platform messages, timers and blocking waits share a thread with Qt's event loop.
 * While Qt's loop runs, posts, sends from other threads and platform timers reach a recording
 * target. During a blocking wait Qt still paints and runs its queued calls, but posts and timers
 * for the target are held until the wait is over. The tests compare the list of codes received,
 * which shows both what arrived and in what order.
 */
#include "platform/qt/ui_thread_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/blocking_wait.h"
#include "platform/message_target.h"
#include "platform/messaging.h"
#include "platform/timers.h"
#include "tests/platform/qt/offscreen_app.h"

namespace {

using platform::Event;
using platform::Message;
using platform::WaitResult;

// Logs the code before calling the hook, so a hook that waits or looks at the list already finds
// its own message there.
class Recorder : public platform::MessageTarget {
 public:
  intptr_t HandleMessage(Message& message) override {
    codes.push_back(message.code);
    if (onMessage) onMessage(message);
    return 0;
  }
  std::vector<uint32_t> codes;
  std::function<void(Message&)> onMessage;
};

class UiThreadLoopTest : public qt_test::OffscreenAppTest {
 protected:
  // Runs the Qt loop until `done` says so; false when that took over 10 s.
  static bool RunQtUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    bool expired = false;
    QObject::connect(&check, &QTimer::timeout, [&] {
      if (done()) loop.quit();
    });
    // The loop is the context object, so a pending shot is dropped with it and cannot touch these
    // locals after an early return.
    QTimer::singleShot(10000, &loop, [&] {
      expired = true;
      loop.quit();
    });
    // The condition is polled about once a millisecond from inside the loop; it is not tested
    // before the loop starts.
    check.start(1);
    loop.exec();
    return !expired;
  }

  platform::UiThreadLoop uiLoop;
  Recorder target;
};

TEST_F(UiThreadLoopTest, PostsFromOtherThreadsAndTimersRunInTheQtLoop) {
  std::thread poster([&] {
    for (uintptr_t i = 0; i < 3; ++i) platform::PostMessage(target.handle(), 0x7E9, i);
  });
  // Joining here puts all three posts in the queue before the timer exists, which fixes the order
  // expected below.
  poster.join();
  int ticks = 0;
  target.onMessage = [&](Message& m) {
    // Killed from its own third tick, so no fourth can slip in before the loop notices that the
    // test is done.
    if (m.code == platform::WM_TIMER && ++ticks == 3) platform::KillTimer(target.handle(), 1);
  };
  ASSERT_TRUE(platform::SetTimer(target.handle(), 1, 5));
  ASSERT_TRUE(RunQtUntil([&] { return ticks == 3; }));
  EXPECT_EQ(target.codes, (std::vector<uint32_t>{0x7E9, 0x7E9, 0x7E9, platform::WM_TIMER,
                                                 platform::WM_TIMER, platform::WM_TIMER}));
}

TEST_F(UiThreadLoopTest, ACrossThreadSendIsHandledByTheQtLoop) {
  target.onMessage = [](Message&) {};
  platform::SendResult result{platform::SendStatus::NoTarget, 0};
  bool sent = false;
  // The send waits for its answer, so it needs a thread of its own while this one runs the loop
  // that handles it.
  std::thread sender([&] {
    result = platform::SendMessage(target.handle(), 0x85B4, 0, 0, 10000);
    sent = true;  // read after the join below
  });
  ASSERT_TRUE(RunQtUntil([&] { return !target.codes.empty(); }));
  sender.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(result.status, platform::SendStatus::Handled);
}

// A widget that an animation timer of its own repaints, as the wait dialog does.
class AnimatedWidget : public QWidget {
 public:
  AnimatedWidget() {
    resize(64, 16);
    QObject::connect(&animation, &QTimer::timeout, this, [this] { update(); });
    animation.start(5);
  }
  int paints = 0;
  std::function<void()> onPaint;
  QTimer animation;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    if (onPaint) onPaint();
  }
};

TEST_F(UiThreadLoopTest, ABlockingWaitPaintsButHoldsBackTheProgramsMessagesAndTimers) {
  AnimatedWidget widget;
  widget.show();
  Event painted(Event::Mode::ManualReset);
  // The fifth paint, on the waiting thread itself, ends the wait; without painting it would run
  // into the 10 s limit.
  widget.onPaint = [&] {
    if (widget.paints >= 5) painted.Set();
  };
  // The post is already queued and the timer falls due during the wait, yet neither may reach the
  // target until it ends.
  ASSERT_TRUE(platform::PostMessage(target.handle(), 0x7E9));
  ASSERT_TRUE(platform::SetTimer(target.handle(), 1, 1));
  bool queuedCallRan = false;
  QMetaObject::invokeMethod(&qt_test::OffscreenApp(), [&] { queuedCallRan = true; }, Qt::QueuedConnection);

  ASSERT_TRUE(platform::BlockingWait(painted, 10000));
  EXPECT_GE(widget.paints, 5);
  EXPECT_TRUE(queuedCallRan);
  EXPECT_TRUE(target.codes.empty()) << "the program ran during the wait";

  platform::KillTimer(target.handle(), 1);
  ASSERT_TRUE(RunQtUntil([&] { return !target.codes.empty(); }));
  EXPECT_EQ(target.codes.front(), 0x7E9u);
}

TEST_F(UiThreadLoopTest, ATimerAlreadyArmedInQtWaitsForTheEndOfABlockingWait) {
  ASSERT_TRUE(platform::SetTimer(target.handle(), 1, 100));
  ASSERT_TRUE(platform::PostMessage(target.handle(), 0x7E9));
  // The turn that takes the post also arms the Qt timer for the platform timer's deadline.
  ASSERT_TRUE(RunQtUntil([&] { return !target.codes.empty(); }));
  ASSERT_EQ(target.codes, std::vector<uint32_t>{0x7E9u});

  platform::BlockingWait(250);  // past the deadline
  EXPECT_EQ(target.codes, std::vector<uint32_t>{0x7E9u}) << "the timer fired during the wait";

  // The expired timer was held back, not lost.
  ASSERT_TRUE(RunQtUntil([&] { return target.codes.size() >= 2; }));
  EXPECT_EQ(target.codes[1], platform::WM_TIMER);
  platform::KillTimer(target.handle(), 1);
}

TEST_F(UiThreadLoopTest, AWaitInsideAHandlerHoldsBackTheNextPosts) {
  Event answer(Event::Mode::ManualReset);
  std::vector<uint32_t> seenAfterWait;
  target.onMessage = [&](Message& m) {
    // Only the first message waits. 0x501 is already queued behind it and 0x502 comes from the
    // thread, and both must stay queued until this handler returns.
    if (m.code != 0x500) return;
    std::thread setter([&] {
      platform::PostMessage(target.handle(), 0x502);  // arrives during the wait
      answer.Set();
    });
    EXPECT_TRUE(platform::BlockingWait(answer, 10000));
    setter.join();
    // Copied while still inside the handler, so it shows what the wait itself let through.
    seenAfterWait = target.codes;
  };
  platform::PostMessage(target.handle(), 0x500);
  platform::PostMessage(target.handle(), 0x501);
  ASSERT_TRUE(RunQtUntil([&] { return target.codes.size() == 3; }));
  EXPECT_EQ(seenAfterWait, std::vector<uint32_t>{0x500});
  EXPECT_EQ(target.codes, (std::vector<uint32_t>{0x500, 0x501, 0x502}));
}

TEST_F(UiThreadLoopTest, AWaitOnTwoEventsEndsWhenAnotherThreadSetsOne) {
  Event stop(Event::Mode::ManualReset), answer(Event::Mode::ManualReset);
  std::thread setter([&] { answer.Set(); });
  EXPECT_EQ(platform::BlockingWait(stop, answer, 10000), WaitResult::Second);
  setter.join();
  EXPECT_EQ(platform::BlockingWait(stop, answer, 0), WaitResult::Second);  // manual: still set
}

TEST_F(UiThreadLoopTest, ASleepRunsTheQtLoopForItsWholeTime) {
  // Held back for the whole sleep, unlike the queued Qt call below.
  ASSERT_TRUE(platform::PostMessage(target.handle(), 0x7E9));
  bool queuedCallRan = false;
  QMetaObject::invokeMethod(&qt_test::OffscreenApp(), [&] { queuedCallRan = true; }, Qt::QueuedConnection);
  auto start = std::chrono::steady_clock::now();
  platform::BlockingWait(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  EXPECT_TRUE(queuedCallRan);
  EXPECT_TRUE(target.codes.empty());
  Event never(Event::Mode::ManualReset);
  // Nobody sets this event, so the wait times out and says so with false.
  EXPECT_FALSE(platform::BlockingWait(never, 10));
}

}  // namespace
