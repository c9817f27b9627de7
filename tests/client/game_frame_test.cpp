/*
 * Drives GameFrame through the messages it gets from the lobby, the network and the user, and
 * checks what it does in response. The fake connection, window and skin library write to one
 * shared list of calls, so a comparison also covers the order between them. The fixture's helpers
 * post a message and run the queue until it is idle, so the effects are in place when they return.
 * Timers follow a fake clock and fire only after a test has moved it. The downloads run in real
 * time against a local HTTP server, so those tests wait for them in bounded loops.
 */
#include "client/game_frame.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "client/client_startup_services.h"
#include "client/enter_data.h"
#include "client/game_client_app.h"
#include "client/game_connection.h"
#include "client/lobby_link.h"
#include "client/lobby_messages.h"
#include "client/skin/skin_library.h"
#include "game/record_io.h"
#include "game/table_state.h"
#include "net/net_event.h"
#include "platform/clock.h"
#include "platform/messaging.h"
#include "platform/thread_queue.h"
#include "platform/file.h"
#include "platform/http_get.h"
#include "tests/client/recording_notify_handler.h"
#include "tests/platform/http_only_desktop.h"
#include "tests/platform/loopback_http_server.h"
#include "tests/platform/scratch_dir.h"

namespace {

using Calls = std::vector<std::string>;
constexpr int32_t kOwnId = 5001;
// Goes to the application on the command line and comes back in the lobby's notices. A notice with
// another window value must be ignored.
constexpr uint32_t kLobbyWindow = 0x1234;

// Replaces the calls that would need a server. Each one is logged, and the public flags decide
// what it returns, so a test can choose the server's answer beforehand.
class FakeConnection : public GameConnection {
 public:
  FakeConnection(GameClientApp& app, Calls& calls) : GameConnection(app), calls_(calls) {}
  bool EnterTable(std::string& text) override {
    calls_.push_back("EnterTable");
    text = enterText;
    return enterOk;
  }
  bool LeaveTable(int32_t userId, int32_t chair) override {
    // The arguments are part of the entry, as the frame sends a leave for another player as well
    // as for the own user.
    calls_.push_back("LeaveTable:" + std::to_string(userId) + ":" + std::to_string(chair));
    return true;
  }
  bool QueryGameRunning() override {
    calls_.push_back("QueryGameRunning");
    return gameRunning;
  }
  bool AskToLeave(std::string& text, int32_t, int32_t) override {
    calls_.push_back("AskToLeave");
    text = "wait";
    return askKeeps;
  }
  bool SendLatencyStats() override {
    calls_.push_back("SendLatencyStats");
    return true;
  }
  void Disconnect() override { calls_.push_back("Disconnect"); }

  bool enterOk = true;
  std::string enterText;
  bool gameRunning = false;
  bool askKeeps = false;

 private:
  // The list belongs to the fixture and must outlive this object.
  Calls& calls_;
};

// Takes user 5001 to chair 1 of table 4 in room 9, so enter data must name that chair to be
// accepted. Connection and handler get a reference to the application while it is still being
// built, which works because its base class is complete by then.
class FrameTestApp : public GameClientApp {
 public:
  explicit FrameTestApp(Calls& calls, bool lookerOn = false)
      : GameClientApp("hook", 21327, 3, 7), connection(*this, calls), handler(*this) {
    struct NoBoxes : ClientStartupServices {
      bool AskYesNo(const std::string&) override { return false; }
      void ShowError(const std::string&) override {}
    } boxes;
    ParseCommandLine("7|127.0.0.1|9|" + std::to_string(kLobbyWindow) + "|0|5001|4|1|" + (lookerOn ? "1" : "0"),
                     boxes);
  }
  GameConnection* GetConnection() override { return &connection; }
  TableNotifyHandler* GetNotifyHandler() override { return &handler; }
  // The frame gets a pointer to the live record, so a change a test makes to state counts from the
  // next event on.
  const TableStateRecord* GetStoredTableState() const override { return &state; }

  FakeConnection connection;
  clienttest::RecordingNotifyHandler handler;
  TableStateRecord state;
};

class RecordingWindow : public FrameWindowSide {
 public:
  explicit RecordingWindow(Calls& calls) : calls_(calls) {}
  bool HasMainWindow() const override { return true; }
  void DestroyWindow() override { calls_.push_back("DestroyWindow"); }
  // Counted apart from the shared list, so a test can show that the loop ended while no step of
  // the normal close was taken.
  void QuitLoop() override { ++quits; }
  void Minimise() override { calls_.push_back("Minimise"); }
  void RestoreAndRelayout() override { calls_.push_back("Restore"); }
  // Returns at once with the prepared answer. Type and seconds go into the list, so the tests can
  // tell a question from a plain message.
  int MessageBoxCountdown(CountdownBoxSettings& s) override {
    calls_.push_back("Box:" + std::to_string(s.type) + ":" + std::to_string(s.seconds));
    return boxAnswer;
  }
  void ShowNotice(const CountdownBoxSettings& s) override {
    calls_.push_back("Notice:" + std::to_string(s.type) + ":" + std::to_string(s.seconds));
    noticeText = s.text;
  }
  void SendGameEntered() override { calls_.push_back("GameEntered"); }
  void ShowUserDetails(const PlayerRecord& r) override { calls_.push_back("Details:" + std::to_string(r.UserId)); }
  // A trailing plus sign marks an address that was to be signed, so an entry without it also shows
  // that signing was not asked for.
  void OpenUrl(const std::string& url, bool sign) override { calls_.push_back("Open:" + url + (sign ? "+" : "")); }
  void SendSkinToWaitDialog(const std::string& p) override { calls_.push_back("WaitSkin:" + p); }
  // An index past the list gives an empty path, which the frame has to treat as no skin.
  std::string SkinPathOfIndex(int index) const override { return index < int(skins.size()) ? skins[index] : ""; }
  bool IsCurrentSkin(const std::string& p) const override { return p == current; }
  void SetChosenSkinPath(const std::string& p) override { chosen = p; }
  std::string ChosenSkinPath() const override { return chosen; }
  // Updates current as well, so after a change IsCurrentSkin answers as a real window would.
  void SetSkinPath(const std::string& p) override {
    calls_.push_back("SetSkinPath:" + p);
    current = p;
  }

  int boxAnswer = kBoxOk;
  int quits = 0;
  std::string noticeText;
  std::vector<std::string> skins;
  std::string current, chosen;

 private:
  Calls& calls_;
};

class RecordingSkin : public SkinLibrary {
 public:
  explicit RecordingSkin(Calls& calls) : calls_(calls) {}
  int LoadSkin(const std::string&, int) override { return 1; }
  void RemoveSkin() override {}
  void ChangeSkin(const std::string& p, int flags) override {
    calls_.push_back("ChangeSkin:" + p + ":" + std::to_string(flags));
  }

 private:
  Calls& calls_;
};

// Opens the frame's hooks to the tests. Its own calls list holds just the pause and is separate
// from the fixture's, so the pause doesn't appear among the calls on the connection and window.
class TestFrame : public GameFrame {
 public:
  using GameFrame::GameFrame;
  bool connected = true;
  std::vector<std::string> notifyTexts;

 protected:
  // Overridden so that a failed entry goes on at once and the test doesn't spend the real waiting
  // time.
  void PauseAfterFailedEntry() override { calls.push_back("Pause"); }
  bool IsConnected() const override { return connected; }
  void ShowNotifyText(const std::string& text) override { notifyTexts.push_back(text); }

 public:
  Calls calls;
};

class GameFrameTest : public ::testing::Test {
 protected:
  // Creates the frame before each test and with it the lobby watch: the test of that timer does
  // nothing more than move the clock.
  GameFrameTest() { frame.OnCreate(); }

  void Lobby(uint32_t kind, std::vector<uint8_t> data) {
    auto payload = std::make_unique<LobbyCopyData>();
    payload->kind = kind;
    payload->data = std::move(data);
    platform::PostMessage(frame.handle(), WM_COPYDATA, kLobbyWindow, 0, std::move(payload));
    queue.RunUntilIdle();
  }
  // The defaults agree with the command line. Another ownChair makes the data contradict it, and a
  // notifyInterval of 0 turns the notify download off. The second player, 6002 on chair 2, is the
  // one whose leaving is tested later.
  std::vector<uint8_t> EnterBytes(int ownChair = 1, int32_t notifyInterval = 0, const std::string& notifyBase = "",
                                  int32_t tableOptions = 0) {
    EnterData data;
    data.room.TableOptions = tableOptions;
    data.room.NotifyIntervalS = notifyInterval;
    SetRecordText(data.room.NotifyBaseUrl, notifyBase.c_str());
    PlayerRecord own;
    own.UserId = kOwnId;
    own.Chair = ownChair;
    PlayerRecord other;
    other.UserId = 6002;
    other.Chair = 2;
    SetRecordText(other.UserName, "miner");
    data.players = {own, other};
    return WriteEnterData(data);
  }
  template <class R>
  static std::vector<uint8_t> Bytes(const R& record) {
    // Sized to the exact wire length, so a test can shorten the result to get a record that must
    // be refused.
    std::vector<uint8_t> out(WireSize<R>());
    WriteRecord(record, std::span(out));
    return out;
  }
  // serial says which connection the event belongs to, and the frame compares it with its
  // connection's current one. The 8 data bytes are what the handler later reports as its size.
  void NetEvent(int32_t serial, int32_t code) {
    SourceRecord source;
    source.serial = serial;
    MessageRecord message;
    message.header.code = code;
    message.data = std::vector<uint8_t>(8);
    // The leading colons are needed because this method hides the type of the same name.
    platform::PostMessage(frame.handle(), WM_NETEVENT, 0, 0, std::make_unique<::NetEvent>(source, std::move(message)));
    queue.RunUntilIdle();
  }
  // Moving the clock only makes timers due. They fire when the queue runs, so both steps are
  // needed.
  void After(uint32_t ms) {
    clock->Advance(ms);
    queue.RunUntilIdle();
  }

  // The order of the members matters. The list comes before the fakes that refer to it, and frame
  // comes last, so it is destroyed while everything it uses still exists.
  platform::ScopedFakeClock clock;
  platform::ThreadQueue queue;
  Calls calls;
  FrameTestApp app{calls};
  RecordingWindow window{calls};
  RecordingSkin skin{calls};
  TestFrame frame{app, window, skin};
};

TEST_F(GameFrameTest, EnterDataLeadsToTheEnterRequestTheGameEnteredAndTheLatencyTimer) {
  Lobby(LOBBY_CD_ENTER, EnterBytes());
  EXPECT_EQ(calls, (Calls{"EnterTable", "GameEntered"}));
  EXPECT_EQ(app.GetPlayerName(2), "miner");
  // An interval of 0 sets no notify timer; the latency report runs every 60 s.
  EXPECT_FALSE(frame.IsTimerSet(GameFrame::kNotifyTimer));
  EXPECT_TRUE(frame.IsTimerSet(GameFrame::kStatisticsTimer));
  calls.clear();
  After(60000);
  EXPECT_EQ(calls, (Calls{"SendLatencyStats"}));

  // A second consistent enter data enters again; an inconsistent one does not.
  calls.clear();
  Lobby(LOBBY_CD_ENTER, EnterBytes());
  // The data puts the own user on chair 3, while the command line says chair 1. The three bytes on
  // the next line are too short to be enter data at all.
  Lobby(LOBBY_CD_ENTER, EnterBytes(3));
  Lobby(LOBBY_CD_ENTER, {1, 2, 3});
  EXPECT_EQ(calls, (Calls{"EnterTable", "GameEntered"}));
}

TEST_F(GameFrameTest, AFailedEntryShowsWhyPausesAndClosesByItself) {
  app.connection.enterOk = false;
  app.connection.gameRunning = true;
  Lobby(LOBBY_CD_ENTER, EnterBytes());
  // The close the program asks for asks nothing, even while a game runs.
  EXPECT_EQ(frame.calls, (Calls{"Pause"}));
  // The leave goes out although the entry failed, and before the window is destroyed.
  EXPECT_EQ(calls, (Calls{"EnterTable", "LeaveTable:5001:1", "DestroyWindow"}));
  EXPECT_FALSE(frame.IsTimerSet(GameFrame::kLobbyWatchTimer));
}

TEST_F(GameFrameTest, LookersOnJoinOnceAndUserDetailsGoToTheWindow) {
  Lobby(LOBBY_CD_ENTER, EnterBytes());
  calls.clear();
  PlayerRecord looker;
  looker.UserId = 7001;
  looker.LookerOn = 1;
  Lobby(LOBBY_CD_LOOKER_JOINED, Bytes(looker));
  Lobby(LOBBY_CD_LOOKER_JOINED, Bytes(looker));
  EXPECT_EQ(app.LookerSlot(0).UserId, 7001);
  // A user id of 0 marks a free slot. Without the check for a known id, the repeated message would
  // have filled this one too.
  EXPECT_EQ(app.LookerSlot(1).UserId, 0);
  // Short records are refused.
  std::vector<uint8_t> shortRecord = Bytes(looker);
  // Fewer bytes than a whole record has, so neither handler may read it: the looker-on slot stays
  // free and no details are shown.
  shortRecord.resize(100);
  Lobby(LOBBY_CD_LOOKER_JOINED, shortRecord);
  Lobby(LOBBY_CD_USER_DETAILS, shortRecord);
  EXPECT_EQ(app.LookerSlot(1).UserId, 0);
  Lobby(LOBBY_CD_USER_DETAILS, Bytes(looker));
  EXPECT_EQ(calls, (Calls{"Details:7001"}));
}

TEST_F(GameFrameTest, APlayerLeftNoticeActsOnlyForTheOwnTableAndASeatedPlayer) {
  Lobby(LOBBY_CD_ENTER, EnterBytes());
  // Builds a notice whose fields can be varied one at a time. Each refused notice below differs
  // from the accepted one in a single field.
  const auto left = [](uint32_t window, int32_t user, int32_t table, int32_t chair) {
    PlayerLeftNotice n;
    n.LobbyWindow = static_cast<int32_t>(window);
    n.UserId = user;
    n.TableNo = table;
    n.Chair = chair;
    return Bytes(n);
  };
  calls.clear();
  Lobby(LOBBY_CD_PLAYER_LEFT, left(kLobbyWindow, 6002, 5, 2));      // another table
  Lobby(LOBBY_CD_PLAYER_LEFT, left(kLobbyWindow + 1, 6002, 4, 2));  // another lobby
  Lobby(LOBBY_CD_PLAYER_LEFT, left(kLobbyWindow, 6002, 4, 3));      // nobody of that id there
  // The chair must be checked against the table's size before it is used to look up a player, as
  // it comes straight from the message.
  Lobby(LOBBY_CD_PLAYER_LEFT, left(kLobbyWindow, 6002, 4, 9));      // no such chair
  Lobby(LOBBY_CD_PLAYER_LEFT, {1, 2, 3});
  EXPECT_TRUE(calls.empty());

  // After the session end the leaver no longer closes the window.
  frame.SetLeaverMayClose(false);
  Lobby(LOBBY_CD_PLAYER_LEFT, left(kLobbyWindow, 6002, 4, 2));
  EXPECT_TRUE(calls.empty());
  frame.SetLeaverMayClose(true);

  Lobby(LOBBY_CD_PLAYER_LEFT, left(kLobbyWindow, 6002, 4, 2));
  // The leaver's own leave goes out at once, while the window stays open until the timer runs out.
  // Three seconds later the own user leaves and the window closes, with no question asked.
  EXPECT_EQ(calls, (Calls{"LeaveTable:6002:2"}));
  EXPECT_TRUE(frame.IsTimerSet(GameFrame::kDelayedCloseTimer));
  After(3000);
  EXPECT_EQ(calls, (Calls{"LeaveTable:6002:2", "LeaveTable:5001:1", "DestroyWindow"}));
}

TEST_F(GameFrameTest, NetEventsOfAnOlderConnectionAreDroppedAndALostConnectionShowsItsNotice) {
  app.connection.SetSerial(4);
  clock->SetTick(500);
  // The connection's serial is 4, so this event is too old and reaches no handler. The time of the
  // last event is noted all the same, which the tick of 500 shows.
  NetEvent(3, 211000);
  EXPECT_EQ(frame.LastNetEventTick(), 500u);
  EXPECT_TRUE(app.handler.calls.empty());
  NetEvent(4, 211030);  // the score rows
  ASSERT_EQ(app.handler.calls.size(), 1u);
  EXPECT_EQ(app.handler.calls[0], std::make_pair(std::string("OnScoreRows"), size_t{8}));

  // Codes 1 and 2 reach the frame as a lost connection and not as a server notification: it
  // disconnects first and then shows the notice for 30 seconds.
  NetEvent(4, 1);
  EXPECT_EQ(calls, (Calls{"Disconnect", "Notice:65:30"}));
  EXPECT_EQ(window.noticeText, "与服务器连接断开。");

  // A player who loses the connection during a round gets the reconnect text.
  calls.clear();
  app.state.StatusFlags = 1;
  NetEvent(4, 2);
  EXPECT_EQ(calls, (Calls{"Disconnect", "Notice:65:30"}));
  // rfind with position 0 matches only at the start, so this checks how the text begins and leaves
  // the rest open.
  EXPECT_EQ(window.noticeText.rfind("断线了！请尽快重入房间续玩。", 0), 0u);
  EXPECT_TRUE(app.IsGameRunning());
}

TEST_F(GameFrameTest, TheUsersCloseAsksDuringAGameAndOnlyWhileConnected) {
  struct Case {
    bool running, exitRefused, connected;
    int answer;
    Calls expected;
  };
  // Without a game the user leaves straight after the query. During a game the answer to the box
  // decides, and cancel stops everything. Where the room refuses to let players go, the box only
  // informs, so even OK leads to no leave. Without a connection neither the query nor the question
  // is made, which is why the prepared cancel has no effect.
  const Case cases[] = {
      {false, false, true, kBoxOk, {"QueryGameRunning", "LeaveTable:5001:1", "DestroyWindow"}},
      {true, false, true, kBoxCancel, {"QueryGameRunning", "Box:33:5"}},
      {true, false, true, kBoxOk, {"QueryGameRunning", "Box:33:5", "LeaveTable:5001:1", "DestroyWindow"}},
      {true, true, true, kBoxOk, {"QueryGameRunning", "Box:0:5"}},
      {true, false, false, kBoxCancel, {"LeaveTable:5001:1", "DestroyWindow"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    app.connection.gameRunning = c.running;
    app.SetRoomOptions(c.exitRefused ? RoomInfo::kNoExitDuringGame : 0);
    frame.connected = c.connected;
    window.boxAnswer = c.answer;
    // One frame serves all the cases, as the fake window only logs DestroyWindow and nothing is
    // really closed.
    frame.Close(true);
    EXPECT_EQ(calls, c.expected) << c.running << c.exitRefused << c.connected << c.answer;
  }
}

TEST_F(GameFrameTest, InARandomSeatRoomTheServersAnswerMayKeepTheUserAtTheTable) {
  Lobby(LOBBY_CD_ENTER, EnterBytes(1, 0, "", RoomInfo::kRandomSeats));
  ASSERT_TRUE(app.IsRandomSeatRoom());
  calls.clear();
  app.connection.askKeeps = true;
  frame.Close(true);
  // No LeaveTable appears, as AskToLeave stands in for it in such a room. The box has the type of
  // a plain message, so there is no answer that would let the user go.
  EXPECT_EQ(calls, (Calls{"QueryGameRunning", "AskToLeave", "Box:0:5"}));
  // Let go, the ask was the leave itself: no second leave request.
  calls.clear();
  app.connection.askKeeps = false;
  frame.Close(true);
  EXPECT_EQ(calls, (Calls{"QueryGameRunning", "AskToLeave", "DestroyWindow"}));
  // The program's own close leaves the same way but is not kept.
  calls.clear();
  app.connection.askKeeps = true;
  frame.Close(false);
  // The query is missing because this close isn't the user's, and the server's wish to keep the
  // user is passed over.
  EXPECT_EQ(calls, (Calls{"AskToLeave", "DestroyWindow"}));
}

TEST_F(GameFrameTest, TheLobbyWatchQuitsWithoutTheCloseSequence) {
  After(1000);
  // The test has no lobby link, so the lobby counts as gone.
  EXPECT_EQ(window.quits, 1);
  // An empty list means that neither a leave request nor a DestroyWindow went out before the loop
  // was told to end.
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameFrameTest, ASkinCommandChangesOnlyToAnotherExistingSkin) {
  platform_test::ScratchDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(platform::NativePath(dir.path() + "skin.ini"), "[SKIN]\r\n"));
  std::string first = dir.path() + "skin.ini";
  // Skin paths use backslashes, while the file was written under a native path. The frame must
  // convert the path before it looks for the file, or this skin would count as missing.
  std::replace(first.begin(), first.end(), '/', '\\');
  window.skins = {first, "\\no\\such\\skin.ini"};
  window.current = first;
  // The distance from kFirstSkinCommand is the index of the skin. Index 0 is the current skin, 1
  // names a file that doesn't exist and 7 lies beyond the list, so none of the three may change
  // anything.
  platform::PostMessage(frame.handle(), UM_SKIN_COMMAND, GameFrame::kFirstSkinCommand);
  platform::PostMessage(frame.handle(), UM_SKIN_COMMAND, GameFrame::kFirstSkinCommand + 1);
  platform::PostMessage(frame.handle(), UM_SKIN_COMMAND, GameFrame::kFirstSkinCommand + 7);
  queue.RunUntilIdle();
  EXPECT_TRUE(calls.empty());

  window.current = "\\other\\skin.ini";
  platform::PostMessage(frame.handle(), UM_SKIN_COMMAND, GameFrame::kFirstSkinCommand);
  queue.RunUntilIdle();
  After(1);
  // The window is minimised before the change and restored after it, and the wait dialog gets the
  // new skin before ChangeSkin starts.
  EXPECT_EQ(calls, (Calls{"Minimise", "SetSkinPath:" + first, "WaitSkin:" + first, "ChangeSkin:" + first + ":1",
                          "Restore"}));

  calls.clear();
  platform::PostMessage(frame.handle(), UM_SKIN_COMMAND, GameFrame::kSkinPageCommand);
  queue.RunUntilIdle();
  EXPECT_EQ(calls, (Calls{"Open:" + app.GetSkinWebPageUrl()}));
}

TEST_F(GameFrameTest, TheNotifyFileIsFetchedEachIntervalAndOnlyANotifyTextIsTaken) {
  HttpOnlyDesktop desktop;
  platform_test::ScratchDir dir;
  platform::ScopedProgramDir programDir(platform::NativePath(dir.path()));
  LoopbackHttpServer http;
  // The remote path is joined with its own slash, as the lobby's base has none.
  http.Serve("//notify/game/7.txt", {200, "<NOTIFY>今晚有活动"});
  Lobby(LOBBY_CD_ENTER, EnterBytes(1, 2, "127.0.0.1:" + std::to_string(http.Port())));
  ASSERT_TRUE(frame.IsTimerSet(GameFrame::kNotifyTimer));

  // The first loop gives the request up to two seconds to reach the server. The second runs the
  // queue for about 200 ms more, as the download ends on its own and its result arrives as a
  // message. The sleeps are real time and don't move the fake clock, so no new interval begins
  // meanwhile.
  const auto waitForRequests = [&](size_t count) {
    for (int i = 0; i < 400 && http.Requests().size() < count; ++i) usleep(5000);
    for (int i = 0; i < 100; ++i) {
      usleep(2000);
      queue.RunUntilIdle();
    }
  };
  After(2000);
  waitForRequests(1);
  ASSERT_EQ(frame.notifyTexts.size(), 1u);
  EXPECT_EQ(frame.notifyTexts[0], "<NOTIFY>今晚有活动");
  // The local copy is read once and removed.
  EXPECT_FALSE(platform::FileExists(app.GetTempDir() + "0_7.txt"));

  http.Serve("//notify/game/7.txt", {200, "no notify here"});
  After(2000);
  waitForRequests(2);
  // The second request was made, but its text lacks the notify mark and is dropped, so the count
  // stays at one.
  EXPECT_EQ(frame.notifyTexts.size(), 1u);
}

TEST_F(GameFrameTest, OnlyOneNotifyDownloadRunsAtATime) {
  HttpOnlyDesktop desktop;
  platform_test::ScratchDir dir;
  platform::ScopedProgramDir programDir(platform::NativePath(dir.path()));
  LoopbackHttpServer http;
  // The delay of 400 ms keeps the first download open long enough for the next interval to fall
  // into it. The mark is in lower case here and has to be accepted as well.
  http.Serve("//notify/game/7.txt", {.body = "<notify>slow", .delayMs = 400});
  Lobby(LOBBY_CD_ENTER, EnterBytes(1, 2, "127.0.0.1:" + std::to_string(http.Port())));
  After(2000);
  // Makes sure that the first request has reached the server. Without this wait the second
  // interval might come before the download was under way.
  for (int i = 0; i < 400 && http.Requests().empty(); ++i) usleep(5000);
  After(2000);  // the first is still on its way
  for (int i = 0; i < 100 && frame.notifyTexts.empty(); ++i) {
    usleep(10000);
    queue.RunUntilIdle();
  }
  EXPECT_EQ(frame.notifyTexts, std::vector<std::string>{"<notify>slow"});
  // The interval that fell into the running download was skipped and not saved up, or a second
  // request would have followed as soon as the first ended.
  EXPECT_EQ(http.Requests().size(), 1u);
  After(2000);  // the next interval asks again
  for (int i = 0; i < 200 && frame.notifyTexts.size() < 2; ++i) {
    usleep(10000);
    queue.RunUntilIdle();
  }
  EXPECT_EQ(http.Requests().size(), 2u);
  EXPECT_EQ(frame.notifyTexts.size(), 2u);
}

}  // namespace
