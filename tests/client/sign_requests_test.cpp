#include "client/sign_requests.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "client/lobby_link.h"
#include "client/lobby_messages.h"
#include "platform/message_target.h"
#include "platform/thread_queue.h"
#include "platform/worker_thread.h"
#include "tools/lobby-standin/lobby_standin.h"

namespace {

constexpr int32_t kUser = 1001;

// The wait dialog: takes the lobby's sign answers on its own thread.
class WaitDialog : public platform::MessageTarget {
 public:
  WaitDialog(platform::ThreadQueue& queue, SignRequests& requests)
      : MessageTarget(queue), requests_(requests) {}
  intptr_t HandleMessage(platform::Message& message) override {
    auto* copy = dynamic_cast<LobbyCopyData*>(message.payload.get());
    SignAnswer answer;
    // The cast gives null for any other payload, so copy must be tested before its fields are
    // read.
    if (message.code != WM_COPYDATA || !copy || copy->kind != LOBBY_CD_SIGN_ANSWER ||
        !ReadLobbyRecord(copy->data, answer)) {
      return 0;
    }
    (requests_.Answer(answer) ? accepted : refused)++;
    // Set after the counter is raised, so a test that waits on the event reads the new count.
    handled.Set();
    return 1;
  }
  // Raised on the dialog's thread and read on the test's thread, hence atomic.
  std::atomic<int> accepted = 0, refused = 0;
  // Auto-reset: a successful wait uses up the signal, so the next wait needs another message.
  platform::Event handled{platform::Event::Mode::AutoReset};

 private:
  SignRequests& requests_;
};

class SignRequestsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The lobby listens before the link is made, and the client is accepted after that.
    ASSERT_TRUE(lobby.Listen());
    link = std::make_unique<LobbyLink>(window, kDefaultLobbyKey);
    ASSERT_TRUE(lobby.AcceptClient(2000));
    platform::Event ready(platform::Event::Mode::ManualReset);
    commThread.Start([&](platform::ThreadQueue& queue) {
      // The dialog is made on the thread whose queue it serves. SetUp waits for ready, because the
      // tests use dialog->handle() at once and would otherwise meet a null pointer.
      dialog = std::make_unique<WaitDialog>(queue, requests);
      ready.Set();
      queue.Run();
      // Destroyed here, on its own thread, while the queue it refers to still exists.
      dialog.reset();
    });
    ready.Wait();
  }
  // The thread must end before the fixture's members go, since the dialog refers to requests.
  void TearDown() override { commThread.Stop(); }

  // Built from the process id, so test processes running side by side use different windows. It
  // stands before lobby, whose initialiser reads it.
  uint32_t window = static_cast<uint32_t>(getpid()) << 8 | 0xEE;
  LobbyStandin lobby{window, EnterData{}, kDefaultLobbyKey};
  std::unique_ptr<LobbyLink> link;
  SignRequests requests;
  std::unique_ptr<WaitDialog> dialog;
  platform::WorkerThread commThread;
};

TEST_F(SignRequestsTest, TheAnswerReachesTheWaitingThread) {
  lobby.SetSignText("今天手气不错", kUser);
  EXPECT_EQ(requests.Request(*link, dialog->handle(), kUser, 2000), "今天手气不错");
  lobby.SetSignText("second", kUser);
  EXPECT_EQ(requests.Request(*link, dialog->handle(), kUser, 2000), "second");
  // The dialog counts after its answer has already woken the request.
  for (int i = 0; i < 200 && dialog->accepted.load() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(dialog->accepted.load(), 2);
}

TEST_F(SignRequestsTest, ALateAnswerFindsItsBlockAndAStrangeOneNone) {
  EXPECT_EQ(requests.Request(*link, dialog->handle(), kUser, 100), "");
  const uint32_t reference = lobby.LastSignReference();
  ASSERT_NE(reference, 0u);

  SignAnswer late;
  // The reference of the request that timed out is still known, so its answer is accepted though
  // nobody waits for it any more.
  late.Reference = static_cast<int32_t>(reference);
  late.UserId = kUser;
  SetRecordText(late.SignText, "late");
  ASSERT_TRUE(lobby.PostCopyData(dialog->handle(), LOBBY_CD_SIGN_ANSWER, RecordBytes(late)));
  ASSERT_TRUE(dialog->handled.Wait(2000));
  EXPECT_EQ(dialog->accepted.load(), 1);

  SignAnswer strange;
  // No request was given this reference, so the answer is refused.
  strange.Reference = static_cast<int32_t>(reference + 100);
  ASSERT_TRUE(lobby.PostCopyData(dialog->handle(), LOBBY_CD_SIGN_ANSWER, RecordBytes(strange)));
  ASSERT_TRUE(dialog->handled.Wait(2000));
  EXPECT_EQ(dialog->refused.load(), 1);
}

TEST_F(SignRequestsTest, AnAnswerForAnotherUserIsRefused) {
  lobby.SetSignText("not yours", kUser + 1);
  // The reference matches but the user does not. The refused text must not reach the caller, who
  // gets an empty one.
  EXPECT_EQ(requests.Request(*link, dialog->handle(), kUser, 300), "");
  ASSERT_TRUE(dialog->handled.Wait(2000));
  EXPECT_EQ(dialog->refused.load(), 1);
  EXPECT_EQ(dialog->accepted.load(), 0);
}

TEST(SignRequests, WithTheLobbyGoneTheAnswerIsEmptyAtOnce) {
  SignRequests requests;
  LobbyLink link(static_cast<uint32_t>(getpid()) << 8 | 0xEF, kDefaultLobbyKey);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(requests.Request(link, 1, kUser), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
