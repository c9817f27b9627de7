/*
 * Runs a GameTableHost against a recording window and a recording game on a fake clock, so timer
 * behaviour can be counted without a real window. Events go in through the host's own methods;
 * results are read from the game's list of hook names, its counters and the window's list of
 * repaints. Tests that need a running game start with Enter and may then clear the list to compare
 * later calls alone. Time passes through RunFor, which moves the clock and serves the queue
 * together.
 */
#include "engine/host/game_table_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/game_base.h"
#include "engine/host/input_router.h"
#include "host_fixture.h"
#include "platform/thread_queue.h"
#include "platform/timers.h"

namespace {

class TableHostTest : public HostTest {
 protected:
  // Attaches with auto-start, sets up the screen and enters the game.
  void Enter(int timerMode) {
    // Must be set before the screen is set up, because TestGame reads it in OnScreenInit; 0 leaves
    // the current mode alone.
    game.timerMode = timerMode;
    ASSERT_EQ(host.AttachGame(&game), 1);
    host.SetAutoStart(1);
    host.OnSize(300, 200);
    host.OnInitialUpdate();
    host.OnGameEntered();
  }
  // Moves the fake clock in steps of 1 ms, letting the queue fire what is due.
  void RunFor(int ms) {
    // Serving the queue after each millisecond gives a 5 ms timer its own pass whenever it falls
    // due, which the frame counts below rely on.
    for (int i = 0; i < ms; ++i) {
      clock->Advance(1);
      queue.RunOnce();
    }
  }

  // Members are destroyed in reverse order, so the host goes first, while the window it refers to,
  // the game and the queue still exist.
  platform::ThreadQueue queue;
  RecordingWindow window;
  TestGame game;
  GameTableHost host{window};
};

TEST_F(TableHostTest, AttachingAndEnteringCallTheGameInItsOrder) {
  Enter(2);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"CheckReady", "InitDefaults", "OnInit", "OnScreenInit",
                                                  "OnScreenReady", "OnLoopStart", "OnLoopStarted",
                                                  "OnAutoStart"}));
  EXPECT_TRUE(game.IsInitialised());
  EXPECT_TRUE(host.IsRunning());
  EXPECT_EQ(game.GetDeviceWidth(), 300);
  EXPECT_EQ(game.GetHostView(), &host);
}

TEST_F(TableHostTest, ASecondGameEnteredNoticeWhileRunningIsIgnored) {
  Enter(2);
  game.calls.clear();
  host.OnGameEntered();
  EXPECT_TRUE(game.calls.empty()) << "the field, seats and HUD are built once";
  EXPECT_TRUE(host.IsRunning());
}

TEST_F(TableHostTest, AGameThatIsNotReadyIsNotAttached) {
  game.ready = 0;
  EXPECT_EQ(host.AttachGame(&game), 0);
  EXPECT_EQ(host.GetGame(), nullptr);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"CheckReady"}));
}

TEST_F(TableHostTest, ASizeBeforeTheScreenIsStoredAndUsedBySetUp) {
  ASSERT_EQ(host.AttachGame(&game), 1);
  host.OnSize(640, 480);
  EXPECT_EQ(game.GetDeviceWidth(), 0);  // not passed on before initialisation
  host.OnGameEntered();                 // without auto-start the screen is set up here
  EXPECT_EQ(game.GetDeviceWidth(), 640);
  EXPECT_EQ(game.GetDeviceHeight(), 480);
  EXPECT_EQ(game.GetLogicalWidth(), 640);
}

TEST_F(TableHostTest, AResizeWhileRunningLaysTheGameOutAgain) {
  Enter(2);
  game.calls.clear();
  window.position = {40, 50};
  host.OnSize(500, 400);
  EXPECT_EQ(game.GetDeviceWidth(), 500);
  EXPECT_EQ(game.GetLogicalHeight(), 400);
  // Of the recorded hooks only OnAutoStart runs again; the screen and loop hooks belong to
  // entering the game.
  EXPECT_EQ(game.calls, (std::vector<std::string>{"OnAutoStart"}));
}

TEST_F(TableHostTest, TheFiveMsTimerDrawsOnAboutEverySixthTick) {
  Enter(2);
  RunFor(600);
  // 120 ticks of 5 ms with a 30 ms frame gate.
  EXPECT_GE(game.updates, 19);
  // 600 ms / 30 ms gives 20 frames; one either way allows for where the first falls.
  EXPECT_LE(game.updates, 21);
  EXPECT_EQ(window.invalidated.size(), static_cast<size_t>(game.updates));
  EXPECT_EQ(window.invalidated.back(), (platform::Rect{0, 0, 300, 200}));
}

TEST_F(TableHostTest, TimedActionsRunOnEveryTickInTheFiveMsMode) {
  Enter(2);
  game.QueueRepeatMessage(10, 210001, MessageData{}, 0, 1000, 0);
  RunFor(600);
  // Stepped every 10 ms, independently of the 30 ms frames.
  EXPECT_GE(game.sceneCodes.size(), 55u);
  // 600 ms / 10 ms gives about 60 steps, three times the number of frames.
  EXPECT_LE(game.sceneCodes.size(), 61u);
}

TEST_F(TableHostTest, InTimerMode1TimedActionsStepOnlyInOpenFrames) {
  Enter(0);
  ASSERT_EQ(GetTimerMode(), 1);
  game.QueueRepeatMessage(10, 210001, MessageData{}, 0, 1000, 0);
  RunFor(600);
  EXPECT_GE(game.updates, 19);
  // The same 10 ms action is held to the frame count here, about 20 steps in 600 ms instead of 60.
  EXPECT_LE(game.sceneCodes.size(), static_cast<size_t>(game.updates) + 1);
  EXPECT_GE(game.sceneCodes.size(), static_cast<size_t>(game.updates) - 2);
}

TEST_F(TableHostTest, TheHoverTimerTracksTheCursorAndOtherTimersGoToTheGame) {
  Enter(2);
  game.calls.clear();
  window.cursorInside = true;
  RunFor(300);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"OnMouseEnter"}));
  EXPECT_EQ(game.hoverTicks, 3);
  window.cursorInside = false;
  RunFor(200);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"OnMouseEnter", "OnMouseLeave"}));
  EXPECT_EQ(game.hoverTicks, 3);

  platform::SetTimer(host.handle(), 4242, 1000);
  RunFor(1000);
  // One 1000 ms period has passed, and the single entry also shows that the host's own timers are
  // not handed to OnTimer.
  EXPECT_EQ(game.timers, (std::vector<uint32_t>{4242}));
}

TEST_F(TableHostTest, DestroyingTheViewCleansUpAndStopsTheTimers) {
  Enter(2);
  host.OnDestroy();
  EXPECT_EQ(game.calls.back(), "OnCleanup");
  const int updates = game.updates;
  const size_t hovers = game.hoverTicks;
  // With the cursor inside, a hover timer that outlived OnDestroy would raise the count.
  window.cursorInside = true;
  RunFor(300);
  EXPECT_EQ(game.updates, updates);
  EXPECT_EQ(static_cast<size_t>(game.hoverTicks), hovers);
}

TEST_F(TableHostTest, InputBeforeInitialisationIsIgnored) {
  ASSERT_EQ(host.AttachGame(&game), 1);
  host.OnMouse({MouseAction::kMove, MouseButton::kNone, 0, 10, 10});
  EXPECT_EQ(game.GetRouter()->GetEventBlock().x, 0);
  host.OnSize(100, 100);
  host.InitScreen();
  host.OnMouse({MouseAction::kMove, MouseButton::kNone, 0, 10, 12});
  EXPECT_EQ(game.GetRouter()->GetEventBlock().y, 12);
}

TEST(FrameTimeRing, AveragesOverAllHundredEntries) {
  platform::ThreadQueue queue;
  RecordingWindow window;
  GameTableHost host(window);
  int average = 0;
  for (int i = 0; i < 50; ++i) average = host.AddFrameTime(10);
  // The sum is divided by all 100 entries, unused ones counting as 0: 50 x 10 / 100 = 5. After the
  // overwrite it is (99 x 10 + 110) / 100 = 11.
  EXPECT_EQ(average, 5);
  for (int i = 0; i < 50; ++i) average = host.AddFrameTime(10);
  EXPECT_EQ(average, 10);
  // The 101st entry overwrites the first.
  EXPECT_EQ(host.AddFrameTime(110), 11);
}

}  // namespace
