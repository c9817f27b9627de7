/*
 * Drives the game client application from its command line through records, settings and portraits
 * to the connect, the version check and the exit. TestApp swaps the lobby start, the communication
 * thread and the pause for entries in a log, whose order the tests compare. In the start-up tests
 * a loopback peer answers on a second thread, while status messages wait in the test's own queue
 * until StatusTexts runs it. File tests redirect the program and system folders into a scratch
 * folder, so paths and ini files are found there.
 */
#include "client/game_client_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "client/client_startup_services.h"
#include "client/comm_thread.h"
#include "client/comm_thread_control.h"
#include "client/game_connection.h"
#include "client/game_frame.h"
#include "client/game_requests.h"
#include "client/table_notify_handler.h"
#include "client/lobby_paths.h"
#include "client/portrait_image_lists.h"
#include "net/byte_order.h"
#include "platform/desktop.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/thread_queue.h"
#include "tests/net/frame_test_util.h"
#include "tests/client/recording_table_frame.h"
#include "tests/net/loopback_peer.h"
#include "tests/platform/message_test_support.h"
#include "tests/platform/scratch_dir.h"

namespace {

// Questions and errors go into one list, so an empty list proves that no box of either kind came
// up.
class ScriptedBoxes : public ClientStartupServices {
 public:
  bool answerYes = false;
  std::vector<std::string> shown;
  bool AskYesNo(const std::string& text) override {
    shown.push_back(text);
    return answerYes;
  }
  void ShowError(const std::string& text) override { shown.push_back(text); }
};

// The communication thread's stand-in is the test's own thread: its queue
// collects the status texts.
class QueueCommThread : public CommThreadControl {
 public:
  QueueCommThread(platform::ThreadQueue& queue, std::vector<std::string>& log) : queue_(queue), log_(log) {}
  bool Start() override {
    log_.push_back("start thread");
    return true;
  }
  void Stop() override { log_.push_back("stop thread"); }
  platform::ThreadId GetThreadId() const override { return queue_.id(); }
  platform::TargetHandle GetWaitWindow() const override { return 0; }

 private:
  platform::ThreadQueue& queue_;
  std::vector<std::string>& log_;
};

class TestApp : public GameClientApp {
 public:
  // The name leads to hook.ini, 21327 is the port used when the command line gives none or 0, and
  // 4 is the version the scripted server answers with.
  explicit TestApp(int screenHeight = 0) : GameClientApp("hook", 21327, 4, 0, screenHeight) {}
  bool StartLobby() override {
    log.push_back("start lobby");
    return true;
  }
  GameConnection* GetConnection() override { return &connection; }
  std::unique_ptr<CommThreadControl> CreateCommThread() override {
    // Without a queue there is no thread, which is how a test makes the creation of the
    // communication thread fail.
    if (queue == nullptr) return nullptr;
    return std::make_unique<QueueCommThread>(*queue, log);
  }
  void PauseAfterFailedConnect() override { log.push_back("pause"); }

  platform::ThreadQueue* queue = nullptr;
  std::vector<std::string> log;
  // Declared last and so destroyed first, while the log and the app it was given still exist.
  GameConnection connection{*this};
};

// The chair is only a field of the record; the caller picks the slot, and the two may differ, as
// with the looker-on in slot 5 and chair 3.
PlayerRecord Person(int32_t id, int32_t chair, const char* name, const char* nick, int32_t looker = 0) {
  PlayerRecord r;
  r.UserId = id;
  r.Chair = chair;
  r.LookerOn = looker;
  SetRecordText(r.UserName, name);
  SetRecordText(r.NickName, nick);
  return r;
}

TEST(GameClientAppCommandLine, FieldsDefaultsAndTheOfferToStartTheLobby) {
  struct Case {
    const char* line;
    bool accepted;
    int32_t port;
  };
  const std::vector<Case> cases = {
      {"1|host|2|3|4|5|6|7|0", true, 21327},  // nine fields: the rest counts as absent
      {"\"1|host|2|3|4|5|6|7|0|1|title|6000|16384|64|9\"", true, 6000},
      {"1|host|2|3|4|5|6|7|0|0|title|0", true, 21327},  // port 0: the default
  };
  // Quotes around the whole line are dropped before it is split at the bars. The sixth, seventh
  // and eighth fields are the user, the table and the chair, here 5, 6 and 7, and the port is the
  // twelfth.
  for (const Case& c : cases) {
    TestApp app;
    ScriptedBoxes boxes;
    EXPECT_EQ(app.ParseCommandLine(c.line, boxes), c.accepted) << c.line;
    EXPECT_EQ(app.GetServerPort(), c.port) << c.line;
    EXPECT_EQ(app.GetGameId(), 1);
    EXPECT_EQ(app.GetServerHost(), "host");
    EXPECT_EQ(app.GetUserId(), 5);
    EXPECT_EQ(app.GetTableNo(), 6);
    EXPECT_EQ(app.GetChairNo(), 7);
    EXPECT_TRUE(boxes.shown.empty());
  }
  TestApp full;
  ScriptedBoxes boxes;
  ASSERT_TRUE(full.ParseCommandLine("\"1|host|2|3|4|5|6|7|1|1|title|6000|16384|64|9\"", boxes));
  EXPECT_TRUE(full.IsLookerOn());
  EXPECT_TRUE(full.IsRelaunched());
  EXPECT_EQ(full.GetWindowTitle(), "title");
  EXPECT_TRUE(full.IsExitRefusedDuringGame());
  EXPECT_TRUE(full.IsRandomSeatRoom());
  EXPECT_FALSE(full.IsWaitForTableMode());
  EXPECT_EQ(full.Room().Word308, 9);

  // Eight fields are one short of the nine that are needed. The line is refused even when the user
  // agrees to start the lobby, and table and chair end up as -1.
  for (bool yes : {false, true}) {
    TestApp app;
    ScriptedBoxes asked;
    asked.answerYes = yes;
    EXPECT_FALSE(app.ParseCommandLine("1|host|2|3|4|5|6|7", asked));
    EXPECT_EQ(asked.shown, std::vector<std::string>{"该程序必须从游戏大厅中启动,是否启动游戏大厅？"});
    EXPECT_EQ(app.log, yes ? std::vector<std::string>{"start lobby"} : std::vector<std::string>{});
    EXPECT_EQ(app.GetTableNo(), -1);
    EXPECT_EQ(app.GetChairNo(), -1);
  }
}

TEST(GameClientAppRecords, LookupsSearchThePlayersBeforeTheLookersOn) {
  TestApp app;
  app.PlayerSlot(0) = Person(11, 0, "alpha", "");
  app.PlayerSlot(3) = Person(12, 3, "beta", "bee");
  // User 12 has two records on purpose, as a player in chair 3 and as a looker-on in chair 1, so a
  // chair of 1 would show that the wrong list was searched first.
  app.LookerSlot(0) = Person(12, 1, "beta-watching", "", 1);
  app.LookerSlot(5) = Person(13, 3, "gamma", "g", 1);
  app.LookerSlot(5).FriendFlag = 1;
  app.LookerSlot(5).Flags = 1 << 12;

  EXPECT_EQ(app.GetUserDisplayName(11), "alpha");
  // A nickname is put in brackets behind the name; an empty one adds no brackets, as with alpha.
  EXPECT_EQ(app.GetUserDisplayName(12), "beta[bee]");
  EXPECT_EQ(app.GetUserDisplayName(99), "");
  EXPECT_EQ(app.GetUserChair(12), 3);  // the player, not the looker-on record
  EXPECT_FALSE(app.IsUserLookerOn(12));
  EXPECT_TRUE(app.IsUserLookerOn(13));
  EXPECT_EQ(app.GetUserChair(13), 3);
  EXPECT_EQ(app.GetUserChair(99), -1);
  EXPECT_TRUE(app.IsFriend(13));
  EXPECT_TRUE(app.HasUserFlagBit12(13));
  EXPECT_FALSE(app.IsFriend(99));
  EXPECT_EQ(app.GetPlayerDisplayName(3), "beta[bee]");
  // 8 and -1 lie just outside the chairs 0 to 7 and must give an empty name, not a read beyond the
  // slots.
  EXPECT_EQ(app.GetPlayerName(8), "");
  EXPECT_EQ(app.GetPlayerName(-1), "");
}

TEST(GameClientAppRecords, EnterDataIsTakenWhenTheOwnRecordAgreesWithTheCommandLine) {
  TestApp app;
  ScriptedBoxes boxes;
  ASSERT_TRUE(app.ParseCommandLine("1|host|2|3|4|500|6|2|0", boxes));
  EnterData data;
  data.room.TableOptions = RoomInfo::kWaitForTable;
  data.players = {Person(500, 2, "own", ""), Person(501, 0, "other", "")};
  data.lookers = {Person(502, 2, "looker", "", 1)};
  data.levelNames = {"新手", "老手"};
  EXPECT_TRUE(app.TakeEnterData(data));
  EXPECT_TRUE(app.IsWaitForTableMode());
  // Records are filed by their chair, not by their place in the list: user 501 comes second but is
  // found in slot 0.
  EXPECT_EQ(app.GetPlayerName(0), "other");
  EXPECT_EQ(app.GetUserName(502), "looker");
  // Level names count from 0, so 1 is the second name, and an index past the end gives an empty
  // text.
  EXPECT_EQ(app.GetLevelName(1), "老手");
  EXPECT_EQ(app.GetLevelName(2), "");

  data.players[0].Chair = 1;  // the lobby seats the own user elsewhere
  EXPECT_FALSE(app.TakeEnterData(data));
}

TEST(GameClientAppRecords, EachEnterDataReplacesTheLastWhole) {
  TestApp app;
  ScriptedBoxes boxes;
  ASSERT_TRUE(app.ParseCommandLine("1|host|2|3|4|500|6|2|0", boxes));
  EnterData first;
  first.players = {Person(500, 2, "own", ""), Person(501, 0, "other", "")};
  first.lookers = {Person(502, 2, "looker", "", 1)};
  first.levelNames = {"新手", "老手"};
  ASSERT_TRUE(app.TakeEnterData(first));

  // The second data has fewer players, no lookers-on and a shorter list of names, so anything left
  // over from the first would show in the checks below.
  EnterData second;
  second.players = {Person(500, 2, "own", "")};
  second.levelNames = {"一"};
  EXPECT_TRUE(app.TakeEnterData(second));
  EXPECT_EQ(app.GetPlayerName(0), "");
  EXPECT_EQ(app.GetUserName(502), "");
  EXPECT_EQ(app.GetLevelName(1), "");
  EXPECT_EQ(app.GetLevelName(0), "一");
}

TEST(GameClientAppRecords, UserIdZeroIsNobody) {
  TestApp app;
  ScriptedBoxes boxes;
  // A command line without a user id must not match the free slots of an
  // empty enter data.
  ASSERT_TRUE(app.ParseCommandLine("1|host|2|3|4|0|6|0|0", boxes));
  EXPECT_FALSE(app.TakeEnterData(EnterData{}));
  EXPECT_EQ(app.GetUserChair(0), -1);
}

// Lays out the notice by hand: table number at byte 4, user count at 8, user ids from 12 in steps
// of 4, and records of 136 bytes from 64, each user's chair being the index. There is room for 13
// ids before byte 64, so a notice with nine users is still well formed and is refused for its
// count.
std::vector<uint8_t> TableInfoNotice(int32_t table, const std::vector<int32_t>& users) {
  std::vector<uint8_t> data(64 + 136 * users.size() + 8, 0);
  StoreLEInt32(data.data() + 4, table);
  StoreLEInt32(data.data() + 8, static_cast<int32_t>(users.size()));
  for (size_t i = 0; i < users.size(); ++i) {
    StoreLEInt32(data.data() + 12 + 4 * i, users[i]);
    PlayerWireRecord wire;
    wire.UserId = users[i];
    wire.Chair = static_cast<int32_t>(i);
    wire.LevelIndex = 1;
    SetRecordText(wire.UserName, "p" + std::to_string(i));
    const auto bytes = RecordBytes(wire);
    std::copy(bytes.begin(), bytes.end(), data.begin() + 64 + 136 * i);
  }
  return data;
}

TEST(GameClientAppRecords, TableInfoReplacesThePlayersAndFindsTheOwnChair) {
  TestApp app;
  ScriptedBoxes boxes;
  ASSERT_TRUE(app.ParseCommandLine("1|host|2|3|4|500|6|2|0", boxes));
  EnterData enter;
  // The records in the notice carry just a level index; 1 picks the second of these names, which
  // is then stored in the player's record.
  enter.levelNames = {"a", "银牌"};
  enter.players = {Person(500, 2, "own", ""), Person(77, 7, "gone", "")};
  app.TakeEnterData(enter);

  ASSERT_TRUE(app.TakeTableInfo(TableInfoNotice(12, {31, 500, 32})));
  EXPECT_EQ(app.GetTableNo(), 12);
  EXPECT_EQ(app.Table().TableNo, 12);
  EXPECT_EQ(app.Table().PlayerCount, 3);
  // User 500 comes second in the notice and so moves to chair 1 from the chair 2 of the command
  // line.
  EXPECT_EQ(app.GetChairNo(), 1);
  EXPECT_EQ(app.GetPlayerName(2), "p2");
  EXPECT_EQ(app.GetUserName(77), "");  // every player record was cleared first
  EXPECT_EQ(std::string(RecordText(app.PlayerSlot(1).LevelName)), "银牌");

  ASSERT_TRUE(app.TakeTableInfo(TableInfoNotice(13, {31})));
  EXPECT_EQ(app.GetChairNo(), 1);  // not among them: unchanged

  std::vector<uint8_t> nine = TableInfoNotice(14, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_FALSE(app.TakeTableInfo(nine));
  std::vector<uint8_t> cut = TableInfoNotice(14, {1, 2});
  // Two users need 64 + 2 * 136 = 336 bytes; the cut leaves 300, so the second record is
  // incomplete.
  cut.resize(64 + 136 + 100);
  EXPECT_FALSE(app.TakeTableInfo(cut));
  // A refused notice must change nothing: table 13 and its player are still in place after both
  // failures.
  EXPECT_EQ(app.GetTableNo(), 13);
  EXPECT_EQ(app.GetUserName(31), "p0");
}

TEST(GameClientAppScreen, SixHundredPixelsOrLessIsASmallScreen) {
  EXPECT_TRUE(TestApp(600).IsSmallScreen());
  EXPECT_FALSE(TestApp(601).IsSmallScreen());
  // A height of 0, the default of TestApp, does not count as small.
  EXPECT_FALSE(TestApp(0).IsSmallScreen());
}

// A program folder and a lobby installation in a scratch folder.
class GameClientAppFilesTest : public testing::Test {
 protected:
  GameClientAppFilesTest() : programDir(platform::NativePath(scratch.path() + "prog/")) {
    std::filesystem::create_directories(scratch.path() + "prog");
    std::filesystem::create_directories(scratch.path() + "lobby");
    std::filesystem::create_directories(scratch.path() + "sys");
    OverrideSystemDir(scratch.path() + "sys");
    // ExePath names the lobby's program, and the lobby paths in the tests lead to the folder that
    // holds it.
    std::ofstream(scratch.path() + "sys/kbnr.ini")
        << "[SYSTEM]\r\nExePath=" << scratch.path() << "lobby/lobby.exe\r\nUniqueID=0123456789abcdef0123456789abcde\r\n";
  }
  // The override is global, so without this reset later tests would go on looking in this test's
  // folder.
  ~GameClientAppFilesTest() override { OverrideSystemDir(std::nullopt); }

  // Opening the file truncates it, so each call replaces all earlier settings instead of adding to
  // them.
  void WriteGameIni(const std::string& text) { std::ofstream(scratch.path() + "prog/hook.ini") << text; }

  // Must stay declared before programDir, whose initializer already uses the scratch path.
  platform_test::ScratchDir scratch;
  platform::ScopedProgramDir programDir;
};

TEST_F(GameClientAppFilesTest, PathsAndSettingsOfTheGameAndTheLobby) {
  TestApp app;
  ScriptedBoxes boxes;
  ASSERT_TRUE(app.ParseCommandLine("8|host|2|3|4|500|6|2|0", boxes));
  EnterData data;
  SetRecordText(data.room.AdvertBaseUrl, "http://ads.example");
  // The result is ignored because the data holds no record of the own user. The room is stored all
  // the same, and its base address turns up in the advert page below.
  app.TakeEnterData(data);

  const std::string lobby = GetLobbyDir();
  EXPECT_EQ(app.GetLobbyIniPath(), lobby + "RuzaDeru.ini");
  EXPECT_EQ(app.GetUserDatPath(), lobby + "users\\500.dat");
  EXPECT_EQ(app.GetPortraitDir(), lobby + "Share\\Image\\portrait\\");
  EXPECT_EQ(app.GetGameIniPath(), GameClientApp::GetProgramDir() + "hook.ini");

  // A WWW3 of blanks counts as unset, so the page is built from the room's base address and game
  // id 8.
  WriteGameIni("[SKIN]\r\nPath=skins\\blue\r\n[ADVERT]\r\nWWW3=   \r\n");
  EXPECT_EQ(app.GetSavedSkinPath(), "skins\\blue");
  EXPECT_EQ(app.GetAdvertPageUrl(), "http://ads.example/advert/window/8/zq.htm");
  // A value that is set wins over the room's address and loses the blanks around it.
  WriteGameIni("[ADVERT]\r\nWWW3= http://mine.example/a.htm \r\n");
  EXPECT_EQ(app.GetAdvertPageUrl(), "http://mine.example/a.htm");
}

TEST_F(GameClientAppFilesTest, SoundSetsTempFolderAndSkinPage) {
  // A leading 0 puts a folder in the first list and a leading 1 in the second. 2other belongs to
  // neither, and 0file.wav is left out because it is not a folder.
  for (const char* dir : {"Sound/0普通", "Sound/1快乐", "Sound/2other", "Sound/0second"})
    std::filesystem::create_directories(scratch.path() + "prog/" + platform::GbkToUtf8(dir));  // names on disk are UTF-8
  std::ofstream(scratch.path() + "prog/Sound/0file.wav") << "x";
  TestApp app;
  std::vector<std::string> first, second;
  app.ListSoundSets(first, second);
  // The order of a directory listing is not fixed, so the names are sorted before the comparison.
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::string>{"0second", "0普通"}));
  EXPECT_EQ(second, std::vector<std::string>{"1快乐"});

  // Asking for the path also creates the folder, which did not exist before.
  EXPECT_EQ(app.GetTempDir(), GameClientApp::GetProgramDir() + "temp\\");
  EXPECT_TRUE(std::filesystem::is_directory(scratch.path() + "prog/temp"));

  // With no SiteAddress the page is on localhost. The slash that ends the address set below must
  // not be doubled.
  EXPECT_EQ(app.GetSkinWebPageUrl(), "http://localhost/skin/hook/");
  WriteGameIni("[CLIENT]\r\nSiteAddress=http://site.example/\r\n");
  EXPECT_EQ(app.GetSkinWebPageUrl(), "http://site.example/skin/hook/");
}

// Writes down what the application asks of the lists; portrait 7's file
// cannot be loaded.
class RecordingPortraitLists : public PortraitImageLists {
 public:
  std::vector<std::string> calls;
  // Logs only the part behind the last backslash, so the expected calls do not depend on the
  // scratch folder. A failure returns -1 and uses up no index.
  int AddLargeBitmap(const std::string& path, uint32_t mask) override {
    calls.push_back("bitmap " + path.substr(path.rfind('\\') + 1) + " " + std::to_string(mask));
    return path.find("7_0") != std::string::npos ? -1 : next++;
  }
  int AddLargeDefaultIcon() override {
    calls.push_back("icon");
    return next++;
  }
  void AddSmallFromLarge(int index) override { calls.push_back("small " + std::to_string(index)); }
  // Shared by bitmaps and icons, so indexes follow the order in which images are added.
  int next = 0;
};

TEST_F(GameClientAppFilesTest, PortraitsLoadOnceFromTheLobbysFolderElseTheDefaultIcon) {
  const std::string folder = scratch.path() + "lobby/Share/Image/portrait/";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "5_0.bmp") << "BM";
  std::ofstream(folder + "7_0.bmp") << "not a picture";
  TestApp app;
  RecordingPortraitLists lists;
  app.SetPortraitImageLists(&lists);
  app.PlayerSlot(0) = Person(1, 0, "a", "");
  app.PlayerSlot(0).PortraitId = 5;
  app.PlayerSlot(4) = Person(2, 4, "b", "");
  app.PlayerSlot(4).PortraitId = 6;  // no file
  // The slot's user id is still 0, which marks it as free, so its portrait 9 must not be loaded.
  app.PlayerSlot(6).PortraitId = 9;  // a free slot
  app.LoadPlayerPortraits();
  app.LoadPortrait(7);  // a file that does not load
  app.LoadPortrait(6);  // known already: the disk is not tried again
  // Portrait 5 becomes image 0 from its bitmap. Portrait 6 has no file, so the default icon is
  // taken as image 1 without trying a bitmap. Portrait 7 is tried, fails and falls back to the
  // icon as image 2. Each large image is followed at once by its small copy, which keeps the two
  // lists in step.
  EXPECT_EQ(lists.calls, (std::vector<std::string>{"bitmap 5_0.bmp 8421376", "small 0", "icon", "small 1",
                                                    "bitmap 7_0.bmp 8421376", "icon", "small 2"}));
  EXPECT_EQ(app.GetPortraitImage(5), 0);
  EXPECT_EQ(app.GetPortraitImage(6), 1);
  EXPECT_EQ(app.GetPortraitImage(7), 2);
  EXPECT_EQ(app.GetPortraitImage(9), -1);
}

class GameClientAppStartupTest : public GameClientAppFilesTest {
 protected:
  // Runs whatever waits in the queue and returns the status texts in order; a message without a
  // payload hides the status. The handler stays set and refers to the local list, so set another
  // one before running the queue again.
  std::vector<std::string> StatusTexts() {
    std::vector<std::string> texts;
    queue.SetThreadHandler([&](platform::Message& m) -> intptr_t {
      if (m.code == WM_COMM_STATUS)
        texts.push_back(m.payload ? static_cast<CommStatusText*>(m.payload.get())->text : "<hide>");
      return 0;
    });
    queue.RunUntilIdle();
    return texts;
  }
  std::string CommandLine(uint16_t port) {
    return "8|127.0.0.1|2|0|4|500|6|2|0|0|title|" + std::to_string(port);
  }

  // The server's side of the start-up: the greeting, then version 4 accepted.
  static bool AcceptAndAnswerTheVersionCheck(nettest::LoopbackPeer& peer) {
    // The greeting is 23 raw bytes ahead of the first framed request, so it has to be read off
    // before NextRequest can find a frame.
    if (!peer.Accept() || peer.ReadRaw(23).size() != 23) return false;
    SourceRecord source;
    MessageRecord request;
    if (!peer.NextRequest(source, request)) return false;
    // The answer repeats the request's message id and starts with the version number, 4, that
    // TestApp was built with.
    std::vector<uint8_t> version(28);
    StoreLEInt32(version.data(), 4);
    peer.SendAnswer(source.messageId, 0, version);
    return true;
  }

  // A fixture member, so it outlives the apps in the test bodies that point to it.
  platform::ThreadQueue queue;
};

TEST_F(GameClientAppStartupTest, StartsConnectsAndChecksTheVersionInOrder) {
  nettest::LoopbackPeer peer(nettest::GameCodec());
  // InitInstance does not return before the version check is answered, so the peer needs a thread
  // of its own.
  std::thread server([&] { AcceptAndAnswerTheVersionCheck(peer); });
  TestApp app;
  app.queue = &queue;
  ScriptedBoxes boxes;
  EXPECT_TRUE(app.InitInstance(CommandLine(peer.port()), boxes));
  server.join();
  EXPECT_TRUE(app.connection.IsConnected());
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"正在连接游戏服务器......", "<hide>"}));
  // The result speaks for the lobby alone. The communication thread is told the window either way,
  // and its message arrives with 0x1234 as wparam.
  EXPECT_FALSE(app.RegisterGameWindow(0x1234));  // no lobby listens
  bool named = false;
  queue.SetThreadHandler([&](platform::Message& m) -> intptr_t {
    named = named || (m.code == WM_COMM_SETWND && m.wparam == 0x1234);
    return 0;
  });
  queue.RunUntilIdle();
  EXPECT_TRUE(named);
  app.ExitInstance();
  app.StopCommThread();  // the frame's close stops it as well
  // Two stops were asked for but one is logged: the second finds no thread and does nothing.
  EXPECT_EQ(app.log, (std::vector<std::string>{"start thread", "stop thread"}));
  EXPECT_TRUE(app.connection.IsConnected());  // exit leaves the connection
}

TEST_F(GameClientAppStartupTest, LeavingTheTableSendsTheLeaveResetsTheTableAndCloses) {
  nettest::LoopbackPeer peer(nettest::GameCodec());
  MessageRecord leave;
  // The peer's thread fills in the leave request, and the test reads it after join, so no lock is
  // needed.
  std::thread server([&] {
    SourceRecord source;
    if (AcceptAndAnswerTheVersionCheck(peer)) peer.NextRequest(source, leave);
  });
  // Supplies a notify handler bound to this app; leaving the table reaches the recording frame
  // through it.
  struct LeavingApp : TestApp {
    TableNotifyHandler* GetNotifyHandler() override { return &handler; }
    TableNotifyHandler handler{*this};
  } app;
  clienttest::RecordingTableFrame frame;
  app.handler.SetMainFrame(&frame);
  app.queue = &queue;
  ScriptedBoxes boxes;
  ASSERT_TRUE(app.InitInstance(CommandLine(peer.port()), boxes));
  app.LeaveTable();
  server.join();
  EXPECT_EQ(leave.header.code, REQ_LEAVE_TABLE);
  ASSERT_GE(leave.data.size(), 32u);
  EXPECT_EQ(LoadLEInt32(&leave.data[0]), 500);   // the own user
  EXPECT_EQ(LoadLEInt32(&leave.data[12]), 2);    // at the own chair
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"OnTableReset"}));
  EXPECT_FALSE(app.connection.IsConnected());
  app.ExitInstance();
}

TEST_F(GameClientAppStartupTest, AFailedConnectShowsWhyPausesAndEnds) {
  struct Case {
    const char* lobbyIni;
    std::string expected;
  };
  // A direct connect that fails blames the game server. With Need=1 the proxy is the first hop, so
  // the text names the proxy's host instead.
  const std::vector<Case> cases = {
      {"", "无法连接游戏服务器，请稍后再试。"},
      {"[PROXY]\r\nNeed=1\r\nHost=127.0.0.1\r\nPort=1\r\n",
       "无法连接代理服务器【127.0.0.1】，请检查设置是否正确。"},
  };
  for (const Case& c : cases) {
    std::ofstream(scratch.path() + "lobby/RuzaDeru.ini") << c.lobbyIni;
    nettest::LoopbackPeer peer(nettest::GameCodec());
    // With the listener closed nobody answers at this port, so the connect fails.
    peer.StopListening();
    TestApp app;
    app.queue = &queue;
    ScriptedBoxes boxes;
    EXPECT_FALSE(app.InitInstance(CommandLine(peer.port()), boxes));
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"正在连接游戏服务器......", c.expected}));
    EXPECT_EQ(app.log, (std::vector<std::string>{"start thread", "pause"}));
    // InitInstance leaves the thread running when it fails, as the log without a stop shows;
    // stopping it is up to ExitInstance.
    app.ExitInstance();
  }
}

TEST_F(GameClientAppStartupTest, WithoutACommunicationThreadStartUpEndsWithABox) {
  // The queue stays null, so no thread is created. With nothing to show a status text, the reason
  // has to come in a box.
  TestApp app;
  ScriptedBoxes boxes;
  EXPECT_FALSE(app.InitInstance(CommandLine(1), boxes));
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"通讯线程创建失败。"});
}

}  // namespace

namespace {

// The base's own lobby start, without the test app's stand-in.
class LobbyStartApp : public GameClientApp {
 public:
  // CreateCommThread is not replaced either, so this app runs its own communication thread in the
  // last test.
  LobbyStartApp() : GameClientApp("hook", 21327, 4, 0) {}
};

TEST_F(GameClientAppFilesTest, TheSignGoesOnlyToThePlatformsOwnPages) {
  TestApp app;
  ScriptedBoxes boxes;
  ASSERT_TRUE(app.ParseCommandLine("8|host|2|3|4|500|6|2|0", boxes));
  // Host names compare without regard to case, and a user name or port in the address does not
  // count: the address with both still gets the sign.
  WriteGameIni("[CLIENT]\r\nSiteAddress=http://Site.Example/\r\n");
  struct Case {
    const char* url;
    bool sign;
    const char* result;
  };
  // Without a lobby the sign is empty, but the query shows where it would go.
  const Case cases[] = {
      {"http://site.example/page", false, "http://site.example/page"},
      {"http://site.example/page", true, "http://site.example/page?uid=500&sign="},
      {"https://user@SITE.example:8080/p?x=1", true, "https://user@SITE.example:8080/p?x=1&uid=500&sign="},
      {"http://elsewhere.example/page", true, "http://elsewhere.example/page"},
      {"http://elsewhere.example\\.site.example/", true, "http://elsewhere.example\\.site.example/"},
      {"file:///etc/passwd", true, "file:///etc/passwd"},
  };
  // An address that already has a query gets an ampersand instead of a question mark. Browsers
  // read a backslash as a slash, so the address with one leads to the foreign host although its
  // text ends in the platform's name, and it must stay without a sign.
  for (const Case& c : cases) EXPECT_EQ(app.AddSignToUrl(c.url, c.sign), c.result) << c.url;
}

TEST_F(GameClientAppFilesTest, RelaunchRefusesFieldsThatWouldChangeTheLineAndTheLobbyMustBeAProgram) {
  TestApp app;
  ScriptedBoxes boxes;
  // A quote in the title would end the relaunched line's argument early.
  ASSERT_TRUE(app.ParseCommandLine("8|host|2|3|4|500|6|2|0|0|a\"b", boxes));
  // Parsing keeps the quote, so the refusal comes from Relaunch itself, which then leaves the
  // relaunched flag unset.
  ASSERT_EQ(app.GetWindowTitle(), "a\"b");
  EXPECT_FALSE(app.Relaunch());
  EXPECT_FALSE(app.IsRelaunched());

  // kbnr.ini names lobby/lobby.exe: missing, then present but not executable, then executable.
  LobbyStartApp lobbyApp;
  EXPECT_FALSE(lobbyApp.StartLobby());
  const std::string exe = scratch.path() + "lobby/lobby.exe";
  // A newly written file has no execute permission, so being there is not enough. The script exits
  // at once when it is finally started.
  std::ofstream(exe) << "#!/bin/sh\nexit 0\n";
  EXPECT_FALSE(lobbyApp.StartLobby());
  std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
  EXPECT_TRUE(lobbyApp.StartLobby());
}

}  // namespace

namespace {

// The communication thread writes the texts while the test's thread polls them, hence the lock.
class RecordingWaitDialog : public WaitDialogSink {
 public:
  void ShowStatus(const std::string& text) override {
    std::lock_guard lock(mutex_);
    texts_.push_back(text);
  }
  void HideStatus() override {
    std::lock_guard lock(mutex_);
    texts_.push_back("(hidden)");
  }
  // Returns a copy, so the caller can look through it after the lock is released.
  std::vector<std::string> Texts() {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> texts_;
};

class RecordingDesktop : public platform::Desktop {
 public:
  bool OpenUrl(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  bool SetClipboardText(std::string_view) override { return false; }
  bool IsControlKeyDown() const override { return false; }
  platform::HttpResponse HttpGet(std::string_view, const platform::HttpGetLimits&,
                                 const platform::HttpCancelFlag*) override {
    return {};
  }
  // Has no lock: the test expects OpenUrl to have filled it by the time the app's call returns.
  std::vector<std::string> opened;
};

TEST(GameClientAppWindowsTest, TheCommunicationThreadRunsTheWaitDialogAndAnOpenedAddressIsAnnounced) {
  platform::ThreadQueue ui;
  RecordingWaitDialog dialog;
  RecordingDesktop desktop;
  platform::InstallDesktop(&desktop);
  platform_test::RecordingTarget mainWindow(ui);
  {
    LobbyStartApp app;
    ScriptedBoxes startupBoxes;
    EXPECT_FALSE(app.StartCommThread(startupBoxes));  // no wait dialog named yet
    app.SetWaitDialog(&dialog);
    ASSERT_TRUE(app.StartCommThread(startupBoxes));
    app.RegisterGameWindow(mainWindow.handle());

    const std::string url = "http://localhost/a/very/long/address/of/the/results/page";
    app.OpenUrl(url, false);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{url});
    // The announcement waits in the queue of the window's thread, so nothing is received before
    // this runs.
    ui.RunUntilIdle();
    ASSERT_EQ(mainWindow.received.size(), 1u);
    EXPECT_EQ(mainWindow.received[0].code, UM_URL_OPENED);
    // The status appears on another thread, so it is polled 400 times at 5 ms, about two seconds
    // at most.
    for (int i = 0; i < 400 && dialog.Texts().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The status shows the address's first 32 characters.
    ASSERT_EQ(dialog.Texts().size(), 1u);
    EXPECT_EQ(dialog.Texts()[0], "正在打开" + url.substr(0, 32) + "...");

    // Stopping returns after the dialog has been hidden, so the next check needs no polling.
    app.StopCommThread();
    EXPECT_EQ(dialog.Texts().back(), "(hidden)");
    app.StopCommThread();

    // The boxes go over the main window's side; without one a question is a Cancel.
    CountdownBoxSettings question;
    question.type = 33;
    EXPECT_EQ(app.MessageBoxCountdown(question), kBoxCancel);
    struct Boxes : ClientBoxes {
      // The settings come by reference, so the box can hand its remaining seconds back: the
      // caller's 10 becomes 3.
      int MessageBoxCountdown(CountdownBoxSettings& s) override {
        s.seconds = 3;
        return kBoxOk;
      }
      void ShowNotice(const CountdownBoxSettings&) override { ++notices; }
      int notices = 0;
    } boxes;
    app.SetBoxes(&boxes);
    question.seconds = 10;
    EXPECT_EQ(app.MessageBoxCountdown(question), kBoxOk);
    EXPECT_EQ(question.seconds, 3u);
    app.ShowNotice(question);
    EXPECT_EQ(boxes.notices, 1);
    // The boxes are declared after the app and destroyed before it, so the app must let go of them
    // first.
    app.SetBoxes(nullptr);
  }
  // Takes back the global pointer before the local desktop goes away; the inner block has already
  // ended the app that used it.
  platform::InstallDesktop(nullptr);
}

}  // namespace
