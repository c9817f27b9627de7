/*
 * Checks the game's connection against a loopback peer: the envelope around relayed messages, the
 * recovery after a failure, the request timeouts and the storing of the enter answer. Serve starts
 * a script on a server thread that answers requests while the test calls the connection from its
 * own. Data the script collects may be read only after joining that thread. Tests that never call
 * Serve stay unconnected, which is how they make requests fail.
 */
#include "shell/hook_game_connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/client_startup_services.h"
#include "client/game_client_app.h"
#include "client/lobby_paths.h"
#include "game/game_log.h"
#include "game/record_io.h"
#include "net/byte_order.h"
#include "platform/thread_queue.h"
#include "shell/game_info_store.h"
#include "tests/net/frame_test_util.h"
#include "tests/client/game_server_peer.h"
#include "tests/net/loopback_peer.h"
#include "tests/platform/scratch_dir.h"

namespace {

using clienttest::AnswerNext;
using nettest::LoopbackPeer;

class NoBoxes : public ClientStartupServices {
 public:
  bool AskYesNo(const std::string&) override { return false; }
  void ShowError(const std::string&) override {}
};

// Hands out the store's own memory as the buffer for the enter answer, so the answer lands in the
// store without a separate copying step here.
class TestApp : public GameClientApp {
 public:
  explicit TestApp(GameInfoStore& store) : GameClientApp("hook", 21327, 3, 7), store_(store) {}
  std::span<uint8_t> GetEnterAnswerBuffer() override { return store_.EnterAnswerArea(); }

 private:
  GameInfoStore& store_;
};

class RecordingHost : public HookGameConnectionHost {
 public:
  // Counts first and then runs the hook, which lets a test act while a recovery is still in
  // progress.
  void ResumeOrRelogin() override {
    ++recoveries;
    if (duringRecovery) duringRecovery();
  }
  int32_t GetAverageNetworkDelayMs() const override { return 87; }
  int recoveries = 0;
  std::function<void()> duringRecovery;
};

// The log sink is a plain function that cannot capture a fixture, so the lines are kept in a
// global that the constructor clears.
std::vector<std::string> g_logLines;
void KeepLogLine(const char* line) { g_logLines.emplace_back(line); }

int32_t Word(const std::vector<uint8_t>& data, size_t offset) { return LoadLEInt32(data.data() + offset); }

class HookGameConnectionTest : public testing::Test {
 protected:
  HookGameConnectionTest() : peer(nettest::GameCodec()), app(store), connection(app, host, store) {
    NoBoxes boxes;
    // User 5001 at chair 1 of table 4 in room 9, game 7.
    EXPECT_TRUE(app.ParseCommandLine("7|127.0.0.1|9|0|0|5001|4|1|0|0|title|0|0|0|0", boxes));
    app.PlayerSlot(1).UserId = 5001;
    app.PlayerSlot(1).Chair = 1;
    // The enter request carries the machine id, kept in the system folder.
    OverrideSystemDir(scratch.path());
    g_logLines.clear();
    SetGameLogSink(KeepLogLine);
  }
  // The thread uses peer and variables of the fixture, so it has to end before they are destroyed.
  // A test may have joined it already or never started it, hence the check.
  ~HookGameConnectionTest() override {
    SetGameLogSink(nullptr);
    if (server.joinable()) server.join();
    OverrideSystemDir(std::nullopt);
  }

  void Serve(std::function<void(LoopbackPeer&)> script) {
    clienttest::ServeConnection(connection, queue.id(), peer, server, std::move(script));
  }

  platform_test::ScratchDir scratch;
  platform::ThreadQueue queue;
  LoopbackPeer peer;
  GameInfoStore store;
  RecordingHost host;
  TestApp app;
  // Built from app, host and store, so it is declared after them and destroyed before them.
  HookGameConnection connection;
  std::thread server;
};

TEST_F(HookGameConnectionTest, RelayPutsTheMessageInItsEnvelopeAndCutsLongPayloads) {
  std::vector<MessageRecord> requests;
  // The script answers exactly as many requests as the test sends; with a higher count it would go
  // on waiting for another.
  Serve([&](LoopbackPeer& p) {
    for (int i = 0; i < 3; ++i) requests.push_back(AnswerNext(p, 0));
  });
  EXPECT_EQ(connection.RelayGameMessage(229001, std::vector<uint8_t>{0xA1, 0xB2, 0xC3}, 0), 0);
  EXPECT_EQ(connection.RelayGameMessage(229002, {}, 0), 0);
  EXPECT_TRUE(g_logLines.empty());
  std::vector<uint8_t> longPayload(300);
  for (size_t i = 0; i < longPayload.size(); ++i) longPayload[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(connection.RelayGameMessage(229003, longPayload, 0), 0);
  // Ends the thread that fills requests, so the list can be read from here on.
  server.join();

  ASSERT_EQ(requests.size(), 3u);
  const std::vector<uint8_t>& first = requests[0].data;
  EXPECT_EQ(requests[0].header.code, REQ_GAME_MESSAGE);
  // Ten words take 40 bytes, the length 2, the payload 3 and the closing zeros 2, which makes 47.
  ASSERT_EQ(first.size(), 47u);
  // User 5001, room 9, table 4, chair 1 and game 7 come from the command line, 229001 is the
  // message code and 87 the delay the host reports.
  const std::vector<int32_t> words = {5001, 9, 4, 1, -1, 7, 229001, 0, 0, 87};
  for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(Word(first, 4 * i), words[i]) << "word " << i;
  EXPECT_EQ(first[40], 3);
  EXPECT_EQ(first[41], 0);
  EXPECT_EQ(std::vector<uint8_t>(first.begin() + 42, first.end()),
            (std::vector<uint8_t>{0xA1, 0xB2, 0xC3, 0, 0}));

  // An empty payload still has the words, a length of 0 and the two closing zeros: 40 + 2 + 2.
  EXPECT_EQ(requests[1].data.size(), 44u);
  const std::vector<uint8_t>& cut = requests[2].data;
  ASSERT_EQ(cut.size(), 300u);
  // The length is two bytes, low byte first, and gives the cut size: 256 of the 300 bytes are
  // sent, so the whole is 42 + 256 + 2 bytes.
  EXPECT_EQ(cut[40] | cut[41] << 8, 256);
  EXPECT_TRUE(std::equal(cut.begin() + 42, cut.begin() + 298, longPayload.begin()));
  ASSERT_EQ(g_logLines.size(), 1u);
  EXPECT_EQ(g_logLines[0], "警告，数据发送超长!");
  EXPECT_EQ(host.recoveries, 0);
}

TEST_F(HookGameConnectionTest, AwaitedAnswersComeBackAndA10100StartsTheRecovery) {
  Serve([&](LoopbackPeer& p) {
    AnswerNext(p, 1234);
    AnswerNext(p, ANS_GAME_REQUEST_FAILED);
  });
  // A last argument of 1 waits for the answer, and the server's code is returned as it is. 1234 is
  // no failure, so no recovery starts.
  EXPECT_EQ(connection.RelayGameMessage(229001, {}, 1), 1234);
  EXPECT_EQ(host.recoveries, 0);
  EXPECT_EQ(connection.RelayGameMessage(229001, {}, 1), ANS_GAME_REQUEST_FAILED);
  EXPECT_EQ(host.recoveries, 1);
}

TEST_F(HookGameConnectionTest, AFailedRelayIsReportedAndRecoveredEvenWithoutWaitingButOnlyOnceAtATime) {
  // Not connected: nothing can go out.
  host.duringRecovery = [&] { EXPECT_EQ(connection.RelayGameMessage(229001, {}, 0), ANS_GAME_REQUEST_FAILED); };
  // The hook relays again from inside the recovery. That call fails too but starts no second
  // recovery, so the count stays at 1.
  EXPECT_EQ(connection.RelayGameMessage(229001, {}, 0), ANS_GAME_REQUEST_FAILED);
  EXPECT_EQ(host.recoveries, 1);
  // The first recovery is over, so a new failure starts another one; the block lasts no longer
  // than the recovery itself.
  EXPECT_EQ(connection.SendGameMessage(229001, {}), ANS_GAME_REQUEST_FAILED);
  EXPECT_EQ(host.recoveries, 2);

  // Platform requests keep the platform's handling.
  std::string text;
  // These fail for the same reason as the relays, yet the count of recoveries must not move.
  EXPECT_FALSE(connection.SendReady(text));
  EXPECT_FALSE(connection.QueryGameRunning());
  EXPECT_EQ(host.recoveries, 2);
}

TEST_F(HookGameConnectionTest, GameRequestsWaitFiveSecondsPlatformRequestsTheirOwnTime) {
  // A plain GameConnection supplies the expected times, so the test holds if the platform's values
  // change. 220000 and 220001 lie on either side of the border between the two kinds.
  const GameConnection platformOnly(app);
  for (int32_t code : {REQ_ENTER_TABLE, REQ_CHECK_VERSION, REQ_CHAT, 220000})
    EXPECT_EQ(connection.GetRequestTimeout(code), platformOnly.GetRequestTimeout(code)) << code;
  for (int32_t code : {220001, REQ_GAME_MESSAGE}) EXPECT_EQ(connection.GetRequestTimeout(code), 5u) << code;
}

TEST_F(HookGameConnectionTest, TheEnterAnswerBecomesTheStoredTableState) {
  TableStateRecord state;
  state.RoundNo = 12;
  state.StatusFlags = 1;
  // 61500 ms must come back as 61 seconds, since the fraction is dropped.
  state.Game.PlayedMs = 61500;
  std::vector<uint8_t> answer(GameInfoStore::kTableAreaBytes);
  WriteRecord(state, answer);
  // Stored after WriteRecord, so that writing the record cannot overwrite it.
  StoreLEInt32(answer.data() + 1920, 345);  // the first seat's money total
  Serve([&](LoopbackPeer& p) { AnswerNext(p, ANS_ENTER_OK, answer); });
  std::string text;
  ASSERT_TRUE(connection.EnterTable(text));
  EXPECT_EQ(store.GetRoundNo(), 12);
  EXPECT_TRUE(store.IsRoundRunning());
  EXPECT_EQ(store.GetPlayedSeconds(), 61u);
  EXPECT_EQ(store.GetLocalTableRecord().MoneyTotals[0], 345);
}

}  // namespace
