// The scene's developer and system events on an entered game, each posted
// through the world's queue as a script or debug command would post it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/ui/number_display.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_object_queue.h"
#include "platform/text.h"
#include "tests/game/scene/round_fixture.h"

namespace {

// A message payload that reports its own destruction, which lets a test tell when the queue frees
// it and that it does so once.
struct CountedBlock : DataBlock {
  explicit CountedBlock(int* counter) : deaths(counter) {}
  ~CountedBlock() override { ++*deaths; }
  int* deaths;
};

// Starts from an entered game that has already run for 100 ms, so what a test measures comes after
// the entry itself.
class SceneSystemEvents : public RoundTest {
 protected:
  SceneSystemEvents() {
    Enter();
    RunFor(100);
  }
  // Posting only queues the message; the 10 ms that follow let the world deliver it. They are
  // short enough not to complete a timed step of 500 ms or a second.
  void Post(uint32_t code) {
    scene.World().PostMessage(code, MessageData{});
    RunFor(10);
  }
};

TEST_F(SceneSystemEvents, TheMainWindowComesToTheFront) {
  // Compared as a difference, because entering the game is not excluded from the counter.
  const int before = client.foregrounds;
  Post(kEvMainWindowToFront);
  EXPECT_EQ(client.foregrounds, before + 1);
}

TEST_F(SceneSystemEvents, TheRoundClockGoesToTheChatEverySecond) {
  // Drops the lines written while entering, so that only clock lines are left to read.
  client.chat.clear();
  Post(kEvClockToChat);
  RunFor(2000);
  std::vector<int> readings;
  for (const std::string& line : client.chat) {
    ASSERT_EQ(line.rfind("Time:", 0), 0u) << line;
    ASSERT_EQ(line.substr(line.size() - 2), "\r\n");
    readings.push_back(platform::ParseInt(line.substr(5)));
  }
  // One reading comes with the event itself and two more in the following 2000 ms.
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_EQ(readings[1] - readings[0], 1000);
  EXPECT_EQ(readings[2] - readings[1], 1000);
}

// Each 210029 dispatches the queue's oldest entry and frees its block once;
// an empty queue does nothing, and what is left goes with the world.
TEST_F(SceneSystemEvents, TheObjectQueueDispatchesItsOldestEntryPerEvent) {
  SceneObjectQueue* queue = scene.ObjectQueue();
  ASSERT_NE(queue, nullptr);
  int deaths = 0;
  const int before = client.foregrounds;
  client.chat.clear();
  // Each entry owns its block. The two kinds of event have different visible effects, a foreground
  // count and a chat line, so the order of dispatch can be told from them.
  queue->Push({kEvMainWindowToFront, MessageData::Own(std::make_unique<CountedBlock>(&deaths)), 0});
  queue->Push({kEvClockToChat, MessageData::Own(std::make_unique<CountedBlock>(&deaths)), 0});
  queue->Push({kEvMainWindowToFront, MessageData::Own(std::make_unique<CountedBlock>(&deaths)), 0});
  Post(kEvObjectQueue);
  EXPECT_EQ(client.foregrounds, before + 1);
  // The chat entry was pushed second and must still be waiting after one event.
  EXPECT_TRUE(client.chat.empty());
  EXPECT_EQ(deaths, 1);
  Post(kEvObjectQueue);
  EXPECT_EQ(client.chat.size(), 1u);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(queue->Size(), 1u);
  Post(kEvObjectQueue);
  // The queue is already empty here: three entries, fourth event. The counts below must therefore
  // stay at what three dispatches give.
  Post(kEvObjectQueue);
  EXPECT_EQ(client.foregrounds, before + 2);
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(queue->Size(), 0u);
  queue->Push({kEvMainWindowToFront, MessageData::Own(std::make_unique<CountedBlock>(&deaths)), 0});
}

TEST_F(SceneSystemEvents, TheDebugPointStepsTheWaitingDotsWithoutADebugLine) {
  scene.ShowWaiting(1);
  ASSERT_EQ(scene.WaitingPicture()->GetTransform().width, 260);
  Post(kEvDebugPoint);
  // One step further, from 260 to 272. Only 10 ms have passed, so the step comes from the event
  // and not from the indicator's own 500 ms timing.
  EXPECT_EQ(scene.WaitingPicture()->GetTransform().width, 272);
  EXPECT_TRUE(client.notices.empty());
}

// The round clock's second counts only while its display stands still.
TEST_F(SceneSystemEvents, TheRoundClockSkipsSecondsWhileItsDisplayMoves) {
  state.StatusFlags = 1;
  state.Game.RoundLengthMs = 60000;
  // Starts play with the length set above: 60000 ms are shown as 60 seconds.
  game.Round().BeginPlay();
  NumberDisplay* shown = scene.RoundClock();
  ASSERT_EQ(shown->GetValue(), 60);
  RunFor(1000);
  ASSERT_EQ(shown->GetValue(), 59);
  Entity* anchor = shown->GetAnchor();
  // Moving the anchor is what makes the display count as moving; the move is long enough to be
  // still under way after the next 2000 ms.
  const uint32_t move = scene.QueueMove(anchor, 0, anchor->GetX() + 1000, anchor->GetY(), 1, 30, 0, MessageData{}, 0);
  RunFor(2000);
  EXPECT_EQ(shown->GetValue(), 59);
  scene.CancelApply(move, 3, 0);
  RunFor(1000);
  // Counting goes on from 59 to 58. The two seconds that passed during the move are left out and
  // not made up afterwards.
  EXPECT_EQ(shown->GetValue(), 58);
}

}  // namespace
