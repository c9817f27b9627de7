#include "net/event_loop.h"

#include <gtest/gtest.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

TEST(EventLoop, ADescriptorUnwatchedInATurnGetsNoneOfThatTurnsEvents) {
  EventLoop loop;
  int a[2];
  int b[2];
  ASSERT_EQ(pipe(a), 0);
  ASSERT_EQ(pipe(b), 0);
  ASSERT_EQ(write(a[1], "x", 1), 1);
  ASSERT_EQ(write(b[1], "x", 1), 1);
  std::vector<char> ran;
  // Whichever runs first closes the other, whose number a new pipe then takes:
  // its event, collected in the same turn, must reach neither handler.
  int reused[2] = {-1, -1};
  auto handler = [&](char name, int other) {
    return [&, name, other](uint32_t) {
      ran.push_back(name);
      if (ran.size() > 1) return;
      loop.Unwatch(other);
      close(other);
      ASSERT_EQ(pipe(reused), 0);
      loop.Watch(reused[0], EPOLLIN, [&](uint32_t) { ran.push_back('r'); });
      loop.Post([&] { loop.Stop(); });
    };
  };
  ASSERT_TRUE(loop.Watch(a[0], EPOLLIN, handler('a', b[0])));
  ASSERT_TRUE(loop.Watch(b[0], EPOLLIN, handler('b', a[0])));
  loop.Run();
  EXPECT_EQ(ran.size(), 1u);
  for (int fd : {a[0], a[1], b[0], b[1], reused[0], reused[1]}) close(fd);
}

TEST(EventLoop, TimersFireInDueOrderOnceAndCancelledOnesNever) {
  EventLoop loop;
  std::vector<int> fired;
  loop.AddTimer(40, [&] { fired.push_back(2); });
  loop.AddTimer(10, [&] { fired.push_back(1); });
  const EventLoop::TimerId cancelled = loop.AddTimer(20, [&] { fired.push_back(99); });
  loop.CancelTimer(cancelled);
  loop.AddTimer(60, [&] { loop.Stop(); });
  // Work posted from another thread runs on the loop's, before any timer is due.
  std::thread poster([&] { loop.Post([&] { fired.push_back(0); }); });
  poster.join();
  loop.Run();
  EXPECT_EQ(fired, (std::vector<int>{0, 1, 2}));
}

}  // namespace
