/*
 * Runs GameConnection against a scripted server on a loopback socket and checks both the bytes it
 * sends and the codes, texts and application state it leaves behind. In the fixture's tests Serve
 * connects the client and runs the script on a second thread. A script has to handle requests in
 * the order in which the test makes them. Requests captured by a script are read only after the
 * server thread is joined, which also makes its writes visible. The settings tests build their own
 * connection from ini files in a scratch directory.
 */
#include "client/game_connection.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "client/answer_texts.h"
#include "client/client_startup_services.h"
#include "client/game_client_app.h"
#include "client/lobby_paths.h"
#include "client/machine_id.h"
#include "net/byte_order.h"
#include "net/net_event.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "platform/thread_queue.h"
#include "tests/client/recording_notify_handler.h"
#include "tests/net/frame_test_util.h"
#include "tests/client/game_server_peer.h"
#include "tests/net/loopback_peer.h"
#include "tests/platform/scratch_dir.h"

namespace {

using clienttest::AnswerNext;
using nettest::LoopbackPeer;

constexpr int32_t kOwnId = 5001;
constexpr int32_t kOtherId = 5002;
constexpr int32_t kLookerId = 5003;

// Says no to every question and drops errors, so parsing a command line can't stop the test to
// wait for a user.
class NoBoxes : public ClientStartupServices {
 public:
  bool AskYesNo(const std::string&) override { return false; }
  void ShowError(const std::string&) override {}
};

// The name and the version matter to the tests: the settings are read from hook.ini, and 3.7 is
// the client version that the version check compares. The answer buffer holds 40 bytes so that a
// longer answer has to be cut.
class TestApp : public GameClientApp {
 public:
  TestApp() : GameClientApp("hook", 21327, 3, 7) {}
  std::span<uint8_t> GetEnterAnswerBuffer() override { return enterAnswer; }
  int32_t GetEnterOption() override { return 77; }
  std::array<uint8_t, 40> enterAnswer{};
};

// Answers within the limits of a test: one second for every request.
class QuickConnection : public GameConnection {
 public:
  using GameConnection::GameConnection;
  uint32_t GetRequestTimeout(int32_t) const override { return 1; }
};

// For a looker-on, chair is the seat being watched. The Flags value set here is the one the enter
// request must carry at offset 4.
PlayerRecord Player(int32_t id, int32_t chair, const char* name, const char* nick, int32_t looker = 0) {
  PlayerRecord r;
  r.UserId = id;
  r.Chair = chair;
  r.LookerOn = looker;
  r.Flags = 0x1001;
  r.PortraitId = 12;
  SetRecordText(r.UserName, name);
  SetRecordText(r.NickName, nick);
  return r;
}

// Reads a little-endian word at a byte offset, not at a word index. The length isn't checked, so
// offset + 4 must lie within data.
int32_t Word(const std::vector<uint8_t>& data, size_t offset) { return LoadLEInt32(data.data() + offset); }

// The server's side runs on its own thread while the client's requests block
// the test's thread.
class GameConnectionTest : public testing::Test {
 protected:
  GameConnectionTest() : peer(nettest::GameCodec()) {
    // The override outlives the fixture unless it is taken back, which is why the destructor
    // resets it with nullopt.
    OverrideSystemDir(scratch.path() + "sys");
    NoBoxes boxes;
    // Own chair 1 at table 4 in room 9; random seats (table options bit 6) in field 13.
    EXPECT_TRUE(app.ParseCommandLine("7|127.0.0.1|9|0|0|5001|4|1|0|0|title|0|0|" +
                                         std::to_string(RoomInfo::kRandomSeats) + "|0",
                                     boxes));
    // Player slots are indexed by chair, so the own record has to sit in slot 1 to match the chair
    // on the command line. EnterTable refuses when it isn't there.
    app.PlayerSlot(1) = Player(kOwnId, 1, "own", "");
    app.PlayerSlot(2) = Player(kOtherId, 2, "other", "nick");
    app.LookerSlot(0) = Player(kLookerId, 2, "looker", "", 1);
  }
  ~GameConnectionTest() override {
    // Destroying a joinable thread ends the process, and a failed ASSERT can leave a test before
    // its own join. Joining in the destructor's body also keeps peer alive until the script has
    // finished, as members are destroyed only afterwards.
    if (server.joinable()) server.join();
    OverrideSystemDir(std::nullopt);
  }

  // When this returns, c is connected and may send. The queue id makes c post its notifications to
  // the test thread's queue, where they wait until the test runs it.
  void Serve(GameConnection& c, std::function<void(LoopbackPeer&)> script) {
    clienttest::ServeConnection(c, queue.id(), peer, server, std::move(script));
  }

  platform_test::ScratchDir scratch;
  platform::ThreadQueue queue;
  LoopbackPeer peer;
  TestApp app;
  std::thread server;
};

TEST_F(GameConnectionTest, VersionCheckPassesOnlyWhenMajorAndMinorAreEqual) {
  // major and minor are what the server reports. requiredMajor and requiredMinor are what
  // CheckVersion must hand back to the caller.
  struct Case {
    int32_t major, minor;
    bool accepted;
    const char* text;
    int32_t requiredMajor, requiredMinor;
  };
  // The client is 3.7. The major number decides first: 4 is newer, so the client is too old and
  // 4.0 is required, while 2 means the server is behind. With equal majors the minor decides the
  // same way: 8 asks for an update and returns 0 and 8, and 6 again means the server is behind.
  // The required numbers stay 0 unless the server is newer.
  const std::vector<Case> cases = {
      {3, 7, true, "", 0, 0},
      {4, 0, false, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。", 4, 0},
      {2, 9, false, "服务正在更新中，请稍候再试。", 0, 0},  // a newer client
      {3, 8, false, "您的游戏程序需要更新。", 0, 8},
      {3, 6, false, "服务正在更新中，请稍候再试。", 0, 0},
  };
  GameConnection c(app);
  std::vector<MessageRecord> requests;
  Serve(c, [&](LoopbackPeer& p) {
    for (const Case& k : cases) {
      // Only the first two words are set. The 0xEE filler in the other 20 bytes shows that the
      // check doesn't depend on them.
      std::vector<uint8_t> data(28, 0xEE);
      StoreLEInt32(data.data(), k.major);
      StoreLEInt32(data.data() + 4, k.minor);
      requests.push_back(AnswerNext(p, 0, data));
    }
    AnswerNext(p, 0);  // no data: the server is busy
  });
  for (const Case& k : cases) {
    // These are fresh for each case, so a value left by the previous answer can't pass for a
    // result of this one.
    std::string text;
    int32_t major = 0, minor = 0;
    EXPECT_EQ(c.CheckVersion(text, major, minor), k.accepted) << k.major << "." << k.minor;
    EXPECT_EQ(text, k.text);
    EXPECT_EQ(major, k.requiredMajor);
    EXPECT_EQ(minor, k.requiredMinor);
  }
  std::string text;
  int32_t major = 0, minor = 0;
  EXPECT_FALSE(c.CheckVersion(text, major, minor));
  EXPECT_EQ(text, "服务器繁忙，请稍候再试。");
  // The script's thread fills requests, so it must have ended before the vector is read. The busy
  // answer's request isn't stored, which leaves one entry for each case.
  server.join();
  ASSERT_EQ(requests.size(), cases.size());
  EXPECT_EQ(requests[0].header.code, REQ_CHECK_VERSION);
  EXPECT_TRUE(requests[0].data.empty());
}

TEST_F(GameConnectionTest, EnterCarriesTheSeatAndTheOwnWireRecordInRandomSeatRooms) {
  GameConnection c(app);
  MessageRecord request;
  // The answer is 20 bytes longer than the application's buffer. Its bytes count up from 1, so a
  // copy that starts at the wrong place would differ as well.
  std::vector<uint8_t> answer(60);
  for (size_t i = 0; i < answer.size(); ++i) answer[i] = static_cast<uint8_t>(i + 1);
  Serve(c, [&](LoopbackPeer& p) { request = AnswerNext(p, ANS_ENTER_OK, answer); });
  std::string text = "untouched";
  ASSERT_TRUE(c.EnterTable(text));
  server.join();

  EXPECT_EQ(request.header.code, REQ_ENTER_TABLE);
  // The request takes 108 bytes and the player's wire record the remaining 136. The record is sent
  // along only because the fixture's table options include random seats.
  ASSERT_EQ(request.data.size(), 244u);
  EXPECT_EQ(Word(request.data, 0), kOwnId);
  EXPECT_EQ(Word(request.data, 4), 0x1001);
  EXPECT_EQ(Word(request.data, 8), 7);    // game id
  EXPECT_EQ(Word(request.data, 12), 9);   // room
  EXPECT_EQ(Word(request.data, 16), 4);   // table
  EXPECT_EQ(Word(request.data, 20), 1);   // chair
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data.data() + 24)), GetMachineUniqueId());
  // Byte 55 is the last one before the next word at 56, so a zero here shows that the machine id
  // ends within its own field.
  EXPECT_EQ(request.data[24 + 31], 0);
  EXPECT_EQ(Word(request.data, 56), 0);   // a player
  EXPECT_EQ(Word(request.data, 72), 77);  // the enter option
  EXPECT_EQ(Word(request.data, 108), kOwnId);            // the wire record follows
  EXPECT_EQ(Word(request.data, 108 + 16), 1);            // its chair
  // The name starts 36 bytes into the record, which is byte 144 of the whole request.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data.data() + 108 + 36)), "own");

  // A running game came back: kept, cut to the buffer the client has.
  EXPECT_TRUE(app.IsResumedGame());
  EXPECT_TRUE(std::equal(app.enterAnswer.begin(), app.enterAnswer.end(), answer.begin()));
}

TEST_F(GameConnectionTest, EnterWithoutRandomSeatsSendsTheRequestAloneAndALookerOnDoesNotResume) {
  NoBoxes boxes;
  // Parsing again replaces the fixture's seat: user 5003 watches chair 2 of table 4. The line ends
  // after the looker-on field, so no table options are given and the random seat bit is off.
  ASSERT_TRUE(app.ParseCommandLine("7|127.0.0.1|9|0|0|5003|4|2|1", boxes));
  // Set beforehand so that the false expected below proves that EnterTable clears the flag for a
  // looker-on, even though the server sent game data.
  app.SetResumedGame(true);
  GameConnection c(app);
  MessageRecord request;
  Serve(c, [&](LoopbackPeer& p) { request = AnswerNext(p, ANS_ENTER_OK, {1, 2, 3}); });
  std::string text;
  ASSERT_TRUE(c.EnterTable(text));
  server.join();
  EXPECT_EQ(request.data.size(), 108u);
  EXPECT_EQ(Word(request.data, 0), kLookerId);
  EXPECT_EQ(Word(request.data, 56), 1);
  EXPECT_FALSE(app.IsResumedGame());
  // The data is stored even though the game isn't marked as resumed. Three bytes are fewer than
  // the buffer holds, and a short answer is accepted.
  EXPECT_EQ(app.enterAnswer[2], 3);
}

TEST_F(GameConnectionTest, EnterRefusalsCarryTheAnswerText) {
  GameConnection c(app);
  Serve(c, [&](LoopbackPeer& p) {
    AnswerNext(p, ANS_NO_LOOKER_SEAT);
    // This code has no text of its own here. It gets the general entry failure text, as do 210060
    // and 210078 in the answer text test.
    AnswerNext(p, 210070);
  });
  std::string text;
  EXPECT_FALSE(c.EnterTable(text));
  EXPECT_EQ(text, "没有空余的旁观位置。");
  EXPECT_FALSE(c.EnterTable(text));
  EXPECT_EQ(text, "进入游戏失败，请重新开始。");
}

TEST_F(GameConnectionTest, EnterWithoutTheOwnRecordSendsNothing) {
  // The command line still gives chair 1, so the seat is known but the slot holds no record of the
  // own user.
  app.PlayerSlot(1) = PlayerRecord{};
  GameConnection c(app);
  std::string text;
  EXPECT_FALSE(c.EnterTable(text));  // not even connected: the record is looked at first
  EXPECT_EQ(text, "对象不存在。");
}

TEST_F(GameConnectionTest, ARequestWhileDisconnectedGives1031AndSendsNothing) {
  GameConnection c(app);
  std::string text;
  // Starts with a code and data that must both be replaced, so a caller never takes the leftovers
  // of an earlier answer for a new one.
  RequestAnswer answer{42, {9}};
  EXPECT_FALSE(c.Request(text, REQ_CHAT, {}, answer, true));
  EXPECT_EQ(answer.code, ANS_DISCONNECTED);
  EXPECT_TRUE(answer.data.empty());
  EXPECT_EQ(text, "与服务器连接断开。");
  EXPECT_FALSE(c.SendChat("hi"));
}

TEST_F(GameConnectionTest, AnUnansweredRequestGives1030AfterItsTimeout) {
  QuickConnection c(app);
  Serve(c, [&](LoopbackPeer& p) {
    SourceRecord source;
    MessageRecord request;
    // The script ends here, but peer belongs to the fixture and stays open. The client therefore
    // sees silence and not a lost connection, which would give a different code.
    p.NextRequest(source, request);  // and stays silent
  });
  std::string text;
  RequestAnswer answer;
  EXPECT_FALSE(c.Request(text, REQ_GAME_RUNNING, {}, answer, true));
  EXPECT_EQ(answer.code, ANS_TIMEOUT);
  EXPECT_EQ(text, "请求处理超时。");
  // A request that timed out has no measured answer time, so it must not enter the latency
  // figures.
  EXPECT_EQ(c.GetLatencyCount(), 0u);
}

// Both awaited requests take longer than the cap: 90000 and 70000 ms, with a mean of 80000.
// Whether a figure is the longest or the mean, the report must show 60000. The counters themselves
// aren't cut, so the longest time still reads 90000 before the report.
TEST_F(GameConnectionTest, OnlyAwaitedRequestsFeedTheLatencyReportWhichIsCapped) {
  platform::ScopedFakeClock clock(1000);
  GameConnection c(app);
  std::vector<MessageRecord> requests;
  Serve(c, [&](LoopbackPeer& p) {
    requests.push_back(AnswerNext(p, 0));  // a report with nothing measured
    requests.push_back(AnswerNext(p, 0));  // a chat: not awaited
    SourceRecord source;
    MessageRecord request;
    for (uint32_t ms : {90000u, 70000u}) {
      p.NextRequest(source, request);
      // The clock moves after the request has arrived and before the answer leaves, so the client
      // measures exactly this many milliseconds whatever the real speed of the threads.
      clock->Advance(ms);
      p.SendAnswer(source.messageId, ANS_GAME_RUNNING, {});
    }
    requests.push_back(AnswerNext(p, 0));  // the report
    requests.push_back(AnswerNext(p, 0));  // and a second, reset one
  });
  ASSERT_TRUE(c.SendLatencyStats());
  // The preset code must become 0 although no answer is awaited, while the text has to stay as it
  // was.
  RequestAnswer answer{55, {}};
  std::string text = "kept";
  ASSERT_TRUE(c.Request(text, REQ_CHAT, {}, answer, false));
  EXPECT_EQ(answer.code, 0);
  EXPECT_TRUE(answer.data.empty());
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(c.GetLatencyCount(), 0u);
  EXPECT_TRUE(c.QueryGameRunning());
  EXPECT_TRUE(c.QueryGameRunning());
  EXPECT_EQ(c.GetLatencyCount(), 2u);
  EXPECT_EQ(c.GetLatencyLongestMs(), 90000u);
  ASSERT_TRUE(c.SendLatencyStats());
  // Sending a report clears the figures, and the report isn't measured itself. This second one
  // must therefore look like the first, with nothing in it.
  ASSERT_TRUE(c.SendLatencyStats());
  server.join();

  ASSERT_EQ(requests.size(), 4u);
  const std::vector<int32_t> nothing = {kOwnId, 0, 0, 0};
  const std::vector<int32_t> capped = {kOwnId, 60000, 60000, 0};
  // Index 1 is the chat and has another layout, so it is left out. Of the three reports only index
  // 2 was sent after the measured requests.
  for (size_t i : {0u, 2u, 3u}) {
    EXPECT_EQ(requests[i].header.code, REQ_LATENCY_STATS);
    ASSERT_EQ(requests[i].data.size(), 16u);
    std::vector<int32_t> words;
    for (size_t o = 0; o < 16; o += 4) words.push_back(Word(requests[i].data, o));
    EXPECT_EQ(words, i == 2 ? capped : nothing) << i;
  }
}

TEST_F(GameConnectionTest, ChatAndCallRecordsCarryTheSeatAndTheirFields) {
  GameConnection c(app);
  std::vector<MessageRecord> requests;
  Serve(c, [&](LoopbackPeer& p) {
    for (int i = 0; i < 4; ++i) requests.push_back(AnswerNext(p, 0));
  });
  const std::string seventy(70, 'x');
  ASSERT_TRUE(c.SendChat(seventy));
  ASSERT_TRUE(c.SendChatNoEcho("hello"));
  ASSERT_TRUE(c.CallPlayer(kLookerId));
  // An unknown user doesn't stop the call. The request still goes out, with -1 in place of a
  // chair.
  ASSERT_TRUE(c.CallPlayer(999));
  server.join();
  ASSERT_EQ(requests.size(), 4u);

  const MessageRecord& chat = requests[0];
  EXPECT_EQ(chat.header.code, REQ_CHAT);
  ASSERT_EQ(chat.data.size(), 128u);
  EXPECT_EQ((std::vector<int32_t>{Word(chat.data, 0), Word(chat.data, 4), Word(chat.data, 8),
                                  Word(chat.data, 12)}),
            (std::vector<int32_t>{kOwnId, 9, 4, 1}));
  // The text starts at byte 48, and 61 of the 70 characters are kept. Reading it as a C string
  // also shows that it is terminated.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chat.data.data() + 48)), std::string(61, 'x'));
  EXPECT_EQ(requests[1].header.code, REQ_CHAT_NO_ECHO);

  EXPECT_EQ(requests[2].header.code, REQ_CALL_PLAYER);
  ASSERT_EQ(requests[2].data.size(), 40u);
  EXPECT_EQ(Word(requests[2].data, 16), kLookerId);
  EXPECT_EQ(Word(requests[2].data, 20), 2);   // the chair the looker-on watches
  EXPECT_EQ(Word(requests[3].data, 20), -1);  // unknown user
}

// AskToLeave returns true when the user has to stay, and the text then says why. False means that
// the user may go, and the text is emptied.
TEST_F(GameConnectionTest, AskingToLeaveInARandomSeatRoom) {
  GameConnection c(app);
  std::vector<uint8_t> seconds(4);
  StoreLEInt32(seconds.data(), 42);
  MessageRecord request;
  Serve(c, [&](LoopbackPeer& p) {
    request = AnswerNext(p, ANS_MUST_WAIT, seconds);
    AnswerNext(p, ANS_KEEP_PLAYING);
    AnswerNext(p, 0);
    // When the seconds are missing the wait still counts as a refusal, and the text shows 0 in
    // place of a number read from absent data.
    AnswerNext(p, ANS_MUST_WAIT);  // without its seconds
  });
  std::string text;
  EXPECT_TRUE(c.AskToLeave(text, kOwnId, 1));
  EXPECT_EQ(text, "系统已经为您分配了随机桌位，\r\n\r\n必须再等 42 秒钟才能离开。");
  EXPECT_TRUE(c.AskToLeave(text, kOwnId, 1));
  EXPECT_EQ(text, "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)");
  EXPECT_FALSE(c.AskToLeave(text, kOwnId, 1));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(c.AskToLeave(text, kOtherId, 2));
  EXPECT_EQ(text, "系统已经为您分配了随机桌位，\r\n\r\n必须再等 0 秒钟才能离开。");
  server.join();

  EXPECT_EQ(request.header.code, REQ_ASK_LEAVE);
  ASSERT_EQ(request.data.size(), 96u);
  std::vector<int32_t> words;
  for (size_t o = 0; o < 32; o += 4) words.push_back(Word(request.data, o));
  // The own user, room 9, table 4 and chair 1 come first. After a zero word, the table, chair and
  // user follow once more, and the machine id starts at byte 32.
  EXPECT_EQ(words, (std::vector<int32_t>{kOwnId, 9, 4, 1, 0, 4, 1, kOwnId}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data.data() + 32)), GetMachineUniqueId());
}

// The answer to the running query carries room options, which the client stores in the
// application. A resync counts as done only when data came with it: the same OK code without data
// gives false, so a caller can't go on with an unfilled buffer.
TEST_F(GameConnectionTest, GameRunningAndResyncUpdateTheApplication) {
  GameConnection c(app);
  std::vector<uint8_t> options(4);
  StoreLEInt32(options.data(), RoomInfo::kNoExitDuringGame);
  std::vector<MessageRecord> requests;
  Serve(c, [&](LoopbackPeer& p) {
    requests.push_back(AnswerNext(p, ANS_GAME_RUNNING, options));
    requests.push_back(AnswerNext(p, ANS_RESYNC_OK, {7, 8, 9}));
    requests.push_back(AnswerNext(p, ANS_RESYNC_OK));
  });
  EXPECT_TRUE(c.QueryGameRunning());
  EXPECT_TRUE(app.IsExitRefusedDuringGame());
  EXPECT_TRUE(c.ResyncGameData());
  EXPECT_EQ(app.enterAnswer[0], 7);
  EXPECT_FALSE(c.ResyncGameData());  // no data
  server.join();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].data.size(), 32u);
  EXPECT_EQ(requests[1].header.code, REQ_RESYNC_GAME);
}

TEST_F(GameConnectionTest, NotificationsReachTheNotifyThreadAndTheirHandlersByCode) {
  GameConnection c(app);
  Serve(c, [&](LoopbackPeer& p) {
    p.SendNotification(1, NTF_LOOKER_LEFT, {1, 2, 3, 4});
    // The two payloads differ in length, so a pair of handler name and size shows that each
    // message reached its handler with its own data.
    p.SendNotification(2, NTF_END_TEXT, std::vector<uint8_t>(12, 'a'));
  });
  clienttest::RecordingNotifyHandler handler(app);
  // The handler runs inside RunOnce on this thread, so handler.calls needs no lock. Messages that
  // arrived before this line are still in the queue.
  queue.SetThreadHandler([&](platform::Message& m) -> intptr_t {
    if (m.code == WM_NETEVENT) {
      // The cast relies on the message code: a WM_NETEVENT carries a NetEvent as its payload, so
      // the code has to be checked first.
      const MessageRecord& message = static_cast<NetEvent*>(m.payload.get())->message;
      handler.OnNotification(message.header.code, message.data);
    }
    return 0;
  });
  // Waits up to 30 times 100 ms, about three seconds in all, and stops as soon as both calls are
  // in. A posted message makes WakeFd readable and ends the poll early.
  for (int i = 0; i < 30 && handler.calls.size() < 2; ++i) {
    pollfd fd{queue.WakeFd(), POLLIN, 0};
    poll(&fd, 1, 100);
    queue.RunOnce();
  }
  using Call = std::pair<std::string, size_t>;
  EXPECT_EQ(handler.calls, (std::vector<Call>{{"OnLookerLeft", 4}, {"OnTableEndedText", 12}}));
}

TEST(GameConnectionSettings, TheCodecKeyIsASettingOfTheGameIni) {
  platform_test::ScratchDir scratch;
  // The client looks for hook.ini in the program directory, so that directory has to point to the
  // scratch one before SetupCodec runs.
  platform::ScopedProgramDir programDir(platform::NativePath(scratch.path()));
  OverrideSystemDir(scratch.path() + "sys");
  const uint8_t mine[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // client reads it. The hex text spells the same 16 bytes as mine.
  std::ofstream(scratch.path() + "hook.ini") << "[CLIENT]\r\nCodecKey=0102030405060708090a0b0c0d0e0f10\r\n";
  LoopbackPeer peer(CodecSettings(mine, 128, kStageAes, 0));
  std::thread server([&] {
    // The client sends 23 raw bytes before its first framed request. They have to be taken off the
    // stream first, or NextRequest would read them as part of a frame.
    if (!peer.Accept() || peer.ReadRaw(23).size() != 23) return;
    SourceRecord source;
    MessageRecord request;
    if (peer.NextRequest(source, request)) peer.SendAnswer(source.messageId, ANS_GAME_RUNNING);
  });
  TestApp app;
  GameConnection c(app);
  // Must come before the first request, as both sides need the same key to read each other's
  // frames.
  c.SetupCodec();
  bool proxyFailed = false;
  ASSERT_TRUE(c.ConnectToServer("game", "127.0.0.1", peer.port(), proxyFailed));
  EXPECT_TRUE(c.QueryGameRunning());  // the peer understood the request and the client its answer
  server.join();
  OverrideSystemDir(std::nullopt);
}

// An unlisted code leaves the caller's text as it was, so a caller can set its own default first.
// 1031 is among them: the text for a lost connection comes from Request, not from this table.
TEST(AnswerTexts, KnownCodesHaveTheirTextsAndOthersLeaveTheTextAlone) {
  TestApp app;
  GameConnection c(app);
  const std::vector<std::pair<int32_t, const char*>> cases = {
      {1000, "对象不存在。"},       {1001, "对象已存在。"},
      {1010, "请求处理失败。"},     {10000, "不支持的请求。"},
      {210008, "用户认证失败。"},   {210010, "游戏还没有准备好,请稍候再旁观。"},
      {210020, "没有空余的旁观位置。"}, {210060, "进入游戏失败，请重新开始。"},
      {210078, "进入游戏失败，请重新开始。"}, {200500, "before"}, {0, "before"}, {1031, "before"},
  };
  for (const auto& [code, expected] : cases) {
    std::string text = "before";
    c.GetAnswerText(text, code);
    EXPECT_EQ(text, expected) << code;
  }
}

TEST(GameConnectionSettings, ProxySettingsComeFromThePROXYSection) {
  platform_test::ScratchDir scratch;
  TestApp app;
  GameConnection c(app);
  // Section and key names are written in mixed case on purpose, as they must match regardless of
  // case. Port and type are absent, so their defaults 1080 and 3 apply, and the host of 40
  // characters is cut to 31.
  std::ofstream(scratch.path() + "lobby.ini")
      << "[proxy]\r\nneed=1\r\nHost=" << std::string(40, 'h') << "\r\nUser=u\r\npwd=secret\r\n";
  c.LoadProxySettings(scratch.path() + "lobby.ini");
  const ConnectionProxySettings& s = c.GetProxySettings();
  EXPECT_EQ(s.need, 1);
  EXPECT_EQ(s.port, 1080);
  EXPECT_EQ(s.type, 3);
  EXPECT_EQ(s.host, std::string(31, 'h'));
  EXPECT_EQ(s.user, "u");
  EXPECT_EQ(s.password, "secret");
}

TEST(GameConnectionSettings, ARefusedProxyTunnelSetsTheFlag) {
  TestApp app;
  GameConnection c(app);
  platform_test::ScratchDir scratch;
  // Nothing is expected to listen on port 1 of the local host, so the attempt ends at the proxy
  // and the game server's port is never tried.
  std::ofstream(scratch.path() + "lobby.ini") << "[PROXY]\r\nNeed=1\r\nHost=127.0.0.1\r\nPort=1\r\n";
  c.LoadProxySettings(scratch.path() + "lobby.ini");
  bool proxyFailed = false;
  EXPECT_FALSE(c.ConnectToServer("game", "127.0.0.1", 5555, proxyFailed));
  // The flag lets a caller tell a proxy that failed from a game server that can't be reached, as
  // the return value is false for both.
  EXPECT_TRUE(proxyFailed);
  EXPECT_EQ(c.GetProxyHost(), "127.0.0.1");
}

}  // namespace
