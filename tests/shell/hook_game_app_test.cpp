// The application's settings file, its deferred music switch, its recovery
// path and its closes.

#include "shell/hook_game_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/client_startup_services.h"
#include "client/game_frame.h"
#include "client/game_requests.h"
#include "game/game_message_codes.h"
#include "platform/clock.h"
#include "platform/message_target.h"
#include "platform/path.h"
#include "platform/thread_queue.h"
#include "tests/client/game_server_peer.h"
#include "tests/net/frame_test_util.h"
#include "tests/net/loopback_peer.h"
#include "tests/platform/scratch_dir.h"

namespace {

class SettingsFile : public ::testing::Test {
 protected:
  std::string Read() const {
    // Binary mode keeps the \r\n line ends, which the tests compare byte for byte.
    std::ifstream in(dir.path() + "mkvt.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the application reads it.
  void Write(const std::string& text) const { std::ofstream(dir.path() + "mkvt.ini", std::ios::binary) << text; }

  platform_test::ScratchDir dir;
  platform::ScopedProgramDir programDir{platform::NativePath(dir.path())};
};

class NoBoxes : public ClientStartupServices {
 public:
  bool AskYesNo(const std::string&) override { return false; }
  void ShowError(const std::string&) override {}
};

TEST_F(SettingsFile, ReadsEachKeyOfItsSectionAndZeroForWhatIsMissing) {
  Write("[GAMESET]\r\nSoundEffect=1\r\nMusic = 3\r\nFaceID=-7\r\n[OTHER]\r\nRejectKanPaiAsk=5\r\n");
  const HookGameApp app(true);
  const GameSettings read = ReadGameSettings(app.GetGameIniPath());
  // The fields are listed in the order of the struct. RejectKanPaiAsk stays 0 because its only
  // line is in another section, and the spaces around the 3 of Music do no harm.
  EXPECT_EQ(read, (GameSettings{1, 3, 0, 0, -7}));
  EXPECT_EQ(ReadGameSettings(dir.path() + "none.ini"), GameSettings{});
}

TEST_F(SettingsFile, AFailedStartStillWritesTheSettingsBackAsDecimals) {
  Write("; the player's file\r\n[CLIENT]\r\nSiteAddress=http://localhost/\r\n[GAMESET]\r\nMusic= 3 \r\nFaceID=2\r\n");
  HookGameApp app(true);
  NoBoxes boxes;
  // Without a wait dialog the communication thread cannot start.
  ASSERT_FALSE(app.InitInstance("", boxes));
  // The settings have been read although the start failed, which is what makes writing them back
  // on exit harmless to the file.
  EXPECT_EQ(app.Settings().FaceID, 2);
  app.Settings().SoundEffect = 1;
  app.Settings().RejectKanPaiAsk = 1;
  app.ExitInstance();
  // Existing keys are rewritten in their place, Music without its spaces, and new ones are added
  // at the end of the section. A setting that is still 0 and had no line gets none, and the
  // comment and the other section stay as they were.
  EXPECT_EQ(Read(),
            "; the player's file\r\n[CLIENT]\r\nSiteAddress=http://localhost/\r\n[GAMESET]\r\nMusic=3\r\nFaceID=2\r\n"
            "SoundEffect=1\r\nRejectKanPaiAsk=1\r\n");
}

// Records each message and answers 0 without acting on it, so a WM_CLOSE can be counted while
// nothing really closes.
class RecordingTarget : public platform::MessageTarget {
 public:
  intptr_t HandleMessage(platform::Message& message) override {
    codes.push_back(message.code);
    wparams.push_back(message.wparam);
    return 0;
  }
  std::vector<uint32_t> codes;
  std::vector<uintptr_t> wparams;
};

class BoxRecorder : public ClientBoxes {
 public:
  explicit BoxRecorder(HookGameApp& app) : app_(app) {}
  // Reports a second failure from inside the open box. Tests that expect exactly one text
  // therefore also prove that the nested failure opens no further box.
  int MessageBoxCountdown(CountdownBoxSettings& settings) override {
    texts.push_back(settings.text);
    seconds.push_back(settings.seconds);
    // A second failure while the box is open.
    app_.ResumeOrRelogin();
    return kBoxOk;
  }
  void ShowNotice(const CountdownBoxSettings&) override {}
  std::vector<std::string> texts;
  std::vector<uint32_t> seconds;

 private:
  HookGameApp& app_;
};

// An application whose main window and boxes are recorded.
struct WatchedApp {
  // boxes keeps a reference to app, so app has to be the earlier member. The window and the boxes
  // are connected before a test can trigger a recovery.
  explicit WatchedApp(bool standalone) : app(standalone), boxes(app) {
    app.SetMainWindow(window.handle());
    app.SetBoxes(&boxes);
  }
  // boxes is destroyed before app, so app has to let go of the pointer first.
  ~WatchedApp() { app.SetBoxes(nullptr); }
  HookGameApp app;
  RecordingTarget window;
  BoxRecorder boxes;
};

class AppOnQueue : public ::testing::Test {
 protected:
  // Moves in steps of 10 ms and runs the queue after each, so timers fire near their due time and
  // not all at the end.
  void RunFor(int ms) {
    for (int t = 0; t < ms; t += 10) {
      clock->Advance(10);
      queue.RunOnce();
    }
  }
  platform::ScopedFakeClock clock{5000};
  platform::ThreadQueue queue;
};

TEST_F(AppOnQueue, TheDeferredMusicSwitchAppliesTheSettingInForceWhenItFires) {
  HookGameApp app(true);
  GameSoundSettings& sound = app.Scene().SoundSettings();
  app.Settings().Music = 0;
  app.ApplyGameSettings();
  // 1100 ms is a little more than the one second by which the switch is deferred.
  RunFor(1100);
  EXPECT_FALSE(sound.music);
  // On, then off again within the second: the music ends off.
  app.Settings().Music = 1;
  app.ApplyGameSettings();
  RunFor(500);
  EXPECT_FALSE(sound.music) << "not before the second is over";
  app.Settings().Music = 0;
  app.ApplyGameSettings();
  app.Settings().Music = 1;
  app.ApplyGameSettings();
  // The last value applied is 1, set right after the 0, so the music is on when the switch fires.
  // 1100 ms is enough even when counted from the last call.
  RunFor(1100);
  EXPECT_TRUE(sound.music);
  // SoundEffect was never changed from 0, so effects stay off whatever the music does.
  EXPECT_EQ(sound.effects, false) << "effects follow SoundEffect at once";
}

TEST_F(AppOnQueue, AFailedResyncShowsOneBoxAndClosesTheWindowAsTheProgram) {
  WatchedApp watched(false);
  watched.app.ResumeOrRelogin();  // not connected: the resync fails
  // The close reaches the window as a queued message, so the queue runs before the recorded codes
  // are read.
  queue.RunOnce();
  EXPECT_EQ(watched.boxes.texts, std::vector<std::string>{"您的网络出现了异常，请重新登录大厅。"});
  EXPECT_EQ(watched.boxes.seconds, std::vector<uint32_t>{10});
  EXPECT_EQ(watched.window.codes, std::vector<uint32_t>{WM_CLOSE});
  // The wparam marks the close as coming from the program, which tells it apart from one the
  // player asked for.
  EXPECT_EQ(watched.window.wparams, std::vector<uintptr_t>{kCloseByProgram});
}

// The round asks for the table's state again: a refused resync asks the server
// once, not a second time before the player is told.
TEST_F(AppOnQueue, TheRoundsResyncAsksOnceAndARefusalEndsTheGame) {
  WatchedApp watched(false);
  nettest::LoopbackPeer peer(nettest::GameCodec());
  std::thread server;
  // Written on the server thread and read only after server.join(), so it needs no lock.
  int resyncs = 0;
  clienttest::ServeConnection(watched.app.Connection(), queue.id(), peer, server, [&](nettest::LoopbackPeer& p) {
    SourceRecord source;
    MessageRecord request;
    while (p.NextRequest(source, request)) {
      if (request.header.code == REQ_RESYNC_GAME) ++resyncs;
      // Code 0 with no data is the refusal. Requests that do not wait for a response are counted
      // but not answered.
      if (source.wantsResponse) p.SendAnswer(source.messageId, 0, {});
    }
  });
  HookGameClient client(watched.app);
  EXPECT_FALSE(client.ResumeOrRelogin());
  queue.RunOnce();
  // The script ends when NextRequest finds no further request, so the join returns only once the
  // connection has been closed.
  server.join();
  EXPECT_EQ(resyncs, 1);
  EXPECT_EQ(watched.boxes.texts, std::vector<std::string>{"您的网络出现了异常，请重新登录大厅。"});
  EXPECT_EQ(watched.window.codes, std::vector<uint32_t>{WM_CLOSE});
}

// The round's own 30 s guard ran out: the player is told why before the
// window closes.
TEST_F(AppOnQueue, ALostConnectionSaysSoInABoxAndClosesTheWindowAsTheProgram) {
  // Standalone on purpose: unlike ResumeOrRelogin, this ending shows its box and closes the window
  // without a lobby too.
  WatchedApp watched(true);
  HookGameClient client(watched.app);
  client.EndForLostConnection();
  queue.RunOnce();
  EXPECT_EQ(watched.boxes.texts, std::vector<std::string>{"网络连接中断，请重新登录大厅"});
  EXPECT_EQ(watched.window.codes, std::vector<uint32_t>{WM_CLOSE});
  EXPECT_EQ(watched.window.wparams, std::vector<uintptr_t>{kCloseByProgram});
}

// The sender gives the test nothing to inspect directly, so the recovery box serves as proof that
// the message reached the game's connection.
TEST_F(AppOnQueue, TheScenesGameMessagesGoThroughTheGamesConnection) {
  WatchedApp watched(false);
  // Not connected: the connection reports the failure and starts its recovery.
  watched.app.Scene().Sender().SendGameMessage(GM_READY, nullptr, 0);
  queue.RunOnce();
  EXPECT_EQ(watched.boxes.texts, std::vector<std::string>{"您的网络出现了异常，请重新登录大厅。"});
}

// With nothing to resume, a recovery must neither show a box nor close the window.
TEST_F(AppOnQueue, StandaloneThereIsNothingToResume) {
  WatchedApp watched(true);
  watched.app.ResumeOrRelogin();
  queue.RunOnce();
  EXPECT_TRUE(watched.boxes.texts.empty());
  EXPECT_TRUE(watched.window.codes.empty());
}

TEST(HookGameAppDelay, TheDelayEveryEnvelopeCarriesIsTheRoundsAverage) {
  HookGameApp app(true);
  EXPECT_EQ(app.GetAverageNetworkDelayMs(), 0);
  // The average is set on the scene and read through the application, so a copy kept in the
  // application would fail here.
  app.Scene().SetDelayAverage(140);
  EXPECT_EQ(app.GetAverageNetworkDelayMs(), 140);
}



// Keeps the link texts clicked and ignores the other events, which these tests do not look at.
class RecordingBoard : public ScoreBoardEvents {
 public:
  void AddRoundColumn(std::span<const uint8_t>) override {}
  void ClickAdvertLink(const std::string& text) override { clicks.push_back(text); }
  void OnAdvertNavigate(const std::string&) override {}
  std::vector<std::string> clicks;
};

// A new round's ranking refresh needs both the board and the advert page.
TEST(HookGameClientRequests, TheRankingRefreshClicksOnlyABoardWithAnAdvertPage) {
  // Tries all four combinations; a single click is expected when both are present and none in the
  // other three.
  for (bool board : {false, true}) {
    for (bool advert : {false, true}) {
      HookGameApp app(true);
      RecordingBoard recorder;
      if (board) app.SetScoreBoard(&recorder);
      if (advert) app.SetAdvertUrl("http://localhost/rank.html");
      HookGameClient client(app);
      client.RefreshScoreBoardRanking();
      EXPECT_EQ(recorder.clicks, board && advert ? std::vector<std::string>{"刷新排名"} : std::vector<std::string>{})
          << board << advert;
    }
  }
}

// Alone the own user has a record at chair 0, which the seat, the player
// list and the score board read; with a lobby every record is the lobby's.
TEST(HookGameAppOwnUser, StandaloneTheOwnUserSitsAtChairZeroWithARecord) {
  HookGameApp alone(true);
  HookGameClient seats(alone);
  // The same own user is checked by id, by chair and through the client's seat list, since all of
  // them have to agree.
  EXPECT_EQ(alone.GetUserId(), HookGameApp::kStandaloneUserId);
  EXPECT_EQ(alone.GetChairNo(), 0);
  EXPECT_EQ(alone.GetUserName(alone.GetUserId()), "我");
  ASSERT_TRUE(seats.PlayerAt(0).has_value());
  EXPECT_EQ(seats.PlayerAt(0)->name, "我");
  EXPECT_FALSE(seats.PlayerAt(1).has_value());

  // Before a lobby has supplied data the id is 0, the chair is -1, and chair 0 has no player.
  HookGameApp networked(false);
  HookGameClient lobbySeats(networked);
  EXPECT_EQ(networked.GetUserId(), 0);
  EXPECT_EQ(networked.GetChairNo(), -1);
  EXPECT_FALSE(lobbySeats.PlayerAt(0).has_value());
}

}  // namespace
