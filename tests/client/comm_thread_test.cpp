#include "client/comm_thread.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <mutex>

#include "client/lobby_link.h"
#include "client/sign_requests.h"
#include "net/net_event.h"
#include "platform/clock.h"
#include "platform/messaging.h"
#include "tests/platform/message_test_support.h"
#include "tools/lobby-standin/lobby_standin.h"

namespace {

// The mutex is needed because CommThread calls the sink from its own thread while the test polls
// Shown.
class RecordingDialog : public WaitDialogSink {
 public:
  void ShowStatus(const std::string& text) override {
    std::lock_guard lock(mutex);
    shown = true;
    this->text = text;
  }
  void HideStatus() override {
    std::lock_guard lock(mutex);
    shown = false;
  }
  bool Shown() {
    std::lock_guard lock(mutex);
    return shown;
  }
  std::mutex mutex;
  bool shown = false;
  std::string text;
};

// Counts the instances alive, so a test can tell that an undelivered event was freed and not
// leaked.
struct CountedNetEvent : NetEvent {
  CountedNetEvent() : NetEvent(SourceRecord{}, MessageRecord{}) { ++live; }
  ~CountedNetEvent() override { --live; }
  static inline int live = 0;
};

class CommThreadHandlerTest : public ::testing::Test {
 protected:
  // A null text sends the message without a payload, which is the request to hide the dialog.
  void Status(const char* text, uint32_t seconds) {
    std::unique_ptr<platform::MessagePayload> payload;
    if (text) payload = std::make_unique<CommStatusText>(text);
    platform::Message m{WM_COMM_STATUS, seconds, 0, std::move(payload)};
    handler.OnThreadMessage(m);
  }
  // Advancing the clock fires nothing by itself; the queue has to run for due timers to take
  // effect.
  void After(uint32_t ms) {
    clock->Advance(ms);
    queue.RunUntilIdle();
  }

  platform::ScopedFakeClock clock;
  platform::ThreadQueue queue;
  RecordingDialog dialog;
  SignRequests signs;
  // Built from the three members above it, so it has to be declared after them.
  CommThreadHandler handler{queue, dialog, signs};
};

TEST_F(CommThreadHandlerTest, ATimedStatusHidesItselfAndANewOneRestartsTheTime) {
  Status("正在连接游戏服务器......", 3);
  EXPECT_TRUE(dialog.Shown());
  EXPECT_EQ(dialog.text, "正在连接游戏服务器......");
  After(2000);
  Status("second", 3);
  // Now 4000 ms after the first status but 2000 ms after the second, so a dialog still shown
  // proves that the limit was restarted. The next 1000 ms complete the second's 3 seconds.
  After(2000);
  EXPECT_TRUE(dialog.Shown());
  EXPECT_EQ(dialog.text, "second");
  After(1000);
  EXPECT_FALSE(dialog.Shown());
}

TEST_F(CommThreadHandlerTest, AStatusWithoutTimeStaysUntilHidden) {
  Status("timed", 3);
  // An untimed text replaces a timed one together with its time limit.
  Status("stays", 0);
  After(60000);
  EXPECT_TRUE(dialog.Shown());
  EXPECT_EQ(dialog.text, "stays");
  Status(nullptr, 0);
  EXPECT_FALSE(dialog.Shown());
}

TEST_F(CommThreadHandlerTest, NetEventsReachOnlyANamedLiveFrame) {
  const auto netEvent = [&] {
    platform::Message m{WM_NETEVENT, 0, 0, std::make_unique<CountedNetEvent>()};
    handler.OnThreadMessage(m);
    queue.RunUntilIdle();
  };
  // Before WM_COMM_SETWND: freed, not delivered.
  netEvent();
  EXPECT_EQ(CountedNetEvent::live, 0);

  auto frame = std::make_unique<platform_test::RecordingTarget>(queue);
  std::unique_ptr<platform::MessagePayload> kept;
  frame->onMessage = [&](platform::Message& m) {
    // Taking the payload keeps the event alive after delivery, so its type can be checked below.
    kept = std::move(m.payload);
    return 0;
  };
  platform::Message setWindow{WM_COMM_SETWND, frame->handle(), 0, nullptr};
  handler.OnThreadMessage(setWindow);
  netEvent();
  ASSERT_EQ(frame->received.size(), 1u);
  EXPECT_EQ(frame->received[0].code, WM_NETEVENT);
  EXPECT_NE(dynamic_cast<NetEvent*>(kept.get()), nullptr);
  kept.reset();

  // The handler still has the handle of the destroyed frame; the next event must be freed, not
  // delivered.
  frame.reset();
  netEvent();
  EXPECT_EQ(CountedNetEvent::live, 0);
}

constexpr int32_t kUser = 1001;

TEST(CommThreadTest, TheWaitWindowTakesTheLobbysSignAnswersWhileTheCallerWaits) {
  // The process id makes the window number differ between test processes running at once: pid 1000
  // (0x3E8) gives 0x3E8EC.
  const uint32_t window = static_cast<uint32_t>(getpid()) << 8 | 0xEC;
  LobbyStandin lobby{window, EnterData{}, kDefaultLobbyKey};
  // The lobby has to listen before the link is created, and accepts it afterwards.
  ASSERT_TRUE(lobby.Listen());
  LobbyLink link(window, kDefaultLobbyKey);
  ASSERT_TRUE(lobby.AcceptClient(2000));

  RecordingDialog dialog;
  SignRequests signs;
  CommThread thread(dialog, signs);
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(platform::IsWindow(thread.GetWaitWindow()));

  lobby.SetSignText("今天手气不错", kUser);
  EXPECT_EQ(signs.Request(link, thread.GetWaitWindow(), kUser, 3000), "今天手气不错");
  // An answer for another user gives no sign.
  lobby.SetSignText("not yours", kUser + 1);
  EXPECT_EQ(signs.Request(link, thread.GetWaitWindow(), kUser, 500), "");

  // Status texts travel through the thread's queue.
  platform::PostThreadMessage(thread.GetThreadId(), WM_COMM_STATUS, 0, 0,
                              std::make_unique<CommStatusText>("hello"));
  // Polls for up to 200 * 5 ms, about a second, since the text is shown by the other thread.
  for (int i = 0; i < 200 && !dialog.Shown(); ++i) usleep(5000);
  EXPECT_TRUE(dialog.Shown());

  // Quitting hides the dialog and ends the thread; a second stop does nothing.
  const platform::TargetHandle waitWindow = thread.GetWaitWindow();
  thread.Stop();
  EXPECT_FALSE(dialog.Shown());
  EXPECT_FALSE(platform::IsWindow(waitWindow));
  thread.Stop();
}

}  // namespace
