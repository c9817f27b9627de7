/*
 * Runs a LobbyLink against a LobbyStandin, first inside the test process and at the end as a
 * separate program. The link sends registrations, sign requests and exit notices to the lobby's
 * window number; what the lobby posts back reaches a Window through the test thread's queue and is
 * logged as an Arrival. Nothing is logged until Pump runs that queue. The lobby must be listening
 * before the link is constructed, because the link is used right away without a retry.
 */
#include "client/lobby_link.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "client/lobby_messages.h"
#include "platform/message_target.h"
#include "platform/thread_queue.h"
#include "tools/lobby-standin/lobby_standin.h"

// POSIX leaves this declaration to the program. It is passed on so that the spawned child gets the
// test's environment.
extern char** environ;

namespace {

// The process id keeps test processes running at the same time apart, and the serial keeps the
// windows of one process apart. Process 1000 gives 256001, then 256002.
uint32_t FreshWindow() {
  static uint32_t serial = 0;
  return static_cast<uint32_t>(getpid()) << 8 | ++serial;
}

// One logged message. The copy data is held by value, so it can be read after the message and its
// payload are gone.
struct Arrival {
  platform::TargetHandle to;
  uintptr_t sender;
  LobbyCopyData copy;
};

// A client window that keeps the lobby's copy data it gets.
class Window : public platform::MessageTarget {
 public:
  explicit Window(std::vector<Arrival>& log) : log_(log) {}
  intptr_t HandleMessage(platform::Message& message) override {
    // The cast gives null for a missing payload or one of another type, so such messages are not
    // logged.
    auto* copy = dynamic_cast<LobbyCopyData*>(message.payload.get());
    if (message.code == WM_COPYDATA && copy) log_.push_back({handle(), message.wparam, *copy});
    return 1;
  }

 private:
  std::vector<Arrival>& log_;
};

class LobbyLinkTest : public testing::Test {
 protected:
  // Runs the test thread's queue until `count` copies arrived or 2 s passed.
  bool Pump(size_t count) {
    // At most 200 rounds of 10 ms. The handlers run inside RunUntilIdle on this same thread, so
    // the log needs no lock. The wait ends as soon as enough copies are there, and more than
    // `count` may have arrived by then.
    for (int i = 0; i < 200 && arrivals.size() < count; ++i) {
      queue.RunUntilIdle();
      if (arrivals.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return arrivals.size() >= count;
  }

  static PlayerRecord Player(int32_t userId, int32_t chair, bool lookerOn = false) {
    PlayerRecord p;
    p.UserId = userId;
    p.Chair = chair;
    p.LookerOn = lookerOn;
    SetRecordText(p.UserName, "玩家");
    return p;
  }

  EnterData Table() {
    EnterData enter;
    enter.table.TableNo = 3;
    enter.players = {Player(1001, 1), Player(1002, 0)};
    enter.lookers = {Player(2001, 1, true)};
    enter.room.LevelNameFlag = 1;
    enter.levelNames = {"新手", "高手"};
    return enter;
  }

  platform::ThreadQueue queue;
  std::vector<Arrival> arrivals;
  // Holds a reference to `arrivals`, so it must be declared after it: members are built in this
  // order and destroyed in reverse.
  Window mainWindow{arrivals};
  uint32_t lobbyWindow = FreshWindow();
};

TEST_F(LobbyLinkTest, RegistrationIsAnsweredWithTheEnterData) {
  LobbyStandin lobby(lobbyWindow, Table(), kDefaultLobbyKey);
  ASSERT_TRUE(lobby.Listen());
  LobbyLink link(lobbyWindow, kDefaultLobbyKey);
  // The standin takes the connection only here, after the link was constructed; the waiting time
  // is in milliseconds.
  ASSERT_TRUE(lobby.AcceptClient(2000));
  ASSERT_TRUE(link.IsLobbyWindow());

  ASSERT_TRUE(link.Register(mainWindow.handle(), 3));
  // Checked before any pumping: once Register has returned true, the standin already knows the
  // window.
  EXPECT_EQ(lobby.RegisteredWindow(), mainWindow.handle());
  ASSERT_TRUE(Pump(1));
  EXPECT_EQ(arrivals[0].to, mainWindow.handle());
  EXPECT_EQ(arrivals[0].sender, lobbyWindow);
  EXPECT_EQ(arrivals[0].copy.kind, LOBBY_CD_ENTER);
  auto enter = ParseEnterData(arrivals[0].copy.data);  // deciphered on the way
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->table.TableNo, 3);
  ASSERT_EQ(enter->players.size(), 2u);
  EXPECT_EQ(enter->players[0].UserId, 1001);
  EXPECT_EQ(enter->players[0].Chair, 1);
  ASSERT_EQ(enter->lookers.size(), 1u);
  EXPECT_EQ(enter->levelNames, (std::vector<std::string>{"新手", "高手"}));
}

TEST_F(LobbyLinkTest, OnlyTheLobbysKindsForNamedWindowsArrive) {
  LobbyStandin lobby(lobbyWindow, Table(), kDefaultLobbyKey);
  ASSERT_TRUE(lobby.Listen());
  LobbyLink link(lobbyWindow, kDefaultLobbyKey);
  ASSERT_TRUE(lobby.AcceptClient(2000));
  ASSERT_TRUE(link.Register(mainWindow.handle(), 3));
  std::vector<Arrival> otherLog;
  Window other(otherLog);  // alive, but never named to the lobby
  Window waitDialog(arrivals);
  // Posting a sign request names the dialog to the lobby, which makes it a permitted receiver
  // beside the registered main window.
  ASSERT_TRUE(link.PostSign(waitDialog.handle(), 0xABCD));

  const auto looker = RecordBytes(Player(2002, 0, true));
  SignAnswer answer;
  answer.Reference = static_cast<int32_t>(0xABCD);
  const auto sign = RecordBytes(answer);
  // Of these four posts the first is dropped for its window and the second for its kind. The other
  // two arrive in the order sent.
  ASSERT_TRUE(lobby.PostCopyData(other.handle(), LOBBY_CD_LOOKER_JOINED, looker));
  ASSERT_TRUE(lobby.PostCopyData(mainWindow.handle(), LOBBY_CD_LEAVE, looker));  // the client's kind
  ASSERT_TRUE(lobby.PostCopyData(mainWindow.handle(), LOBBY_CD_LOOKER_JOINED, looker));
  ASSERT_TRUE(lobby.PostCopyData(waitDialog.handle(), LOBBY_CD_SIGN_ANSWER, sign));

  // The enter data, the looker-on, the sign answer; frames are handled in
  // order, so the dropped ones were decided before the last one arrived.
  ASSERT_TRUE(Pump(3));
  // Pump stops at the third arrival. One more run brings out anything still queued, so that the
  // exact count below means something.
  queue.RunUntilIdle();
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_TRUE(otherLog.empty());
  EXPECT_EQ(arrivals[1].copy.kind, LOBBY_CD_LOOKER_JOINED);
  PlayerRecord joined;
  ASSERT_TRUE(ReadLobbyRecord(arrivals[1].copy.data, joined));
  EXPECT_EQ(joined.UserId, 2002);
  EXPECT_EQ(arrivals[2].to, waitDialog.handle());
  SignAnswer got;
  ASSERT_TRUE(ReadLobbyRecord(arrivals[2].copy.data, got));
  EXPECT_EQ(static_cast<uint32_t>(got.Reference), 0xABCDu);
}

TEST_F(LobbyLinkTest, ExitNoticeKindFollowsTheGameRunningFlag) {
  for (int32_t running : {0, 1}) {
    // Each pass needs a window number of its own, because each sets up a new standin and link.
    const uint32_t window = FreshWindow();
    LobbyStandin lobby(window, Table(), kDefaultLobbyKey);
    ASSERT_TRUE(lobby.Listen());
    LobbyLink link(window, kDefaultLobbyKey);
    ASSERT_TRUE(lobby.AcceptClient(2000));
    LobbyExitNotice notice;  // window 0: the client ends before it has one
    notice.UserId = 1001;
    notice.TableNo = 3;
    notice.GameRunning = running;
    ASSERT_TRUE(link.SendExitNotice(notice));
    auto exit = lobby.WaitExitNotice(2000);
    ASSERT_TRUE(exit);
    // The kind is chosen from GameRunning in the notice; the caller does not pass it.
    EXPECT_EQ(exit->kind, running ? LOBBY_CD_LEAVE_PLAYING : LOBBY_CD_LEAVE);
    EXPECT_EQ(exit->notice.MainWindow, 0);
    EXPECT_EQ(exit->notice.UserId, 1001);
  }
}

TEST_F(LobbyLinkTest, WithoutALobbyEverythingIsSkippedAtOnce) {
  LobbyLink link(lobbyWindow, kDefaultLobbyKey);
  EXPECT_FALSE(link.IsLobbyWindow());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(link.Register(mainWindow.handle(), 1));
  EXPECT_FALSE(link.SendExitNotice({}));
  EXPECT_FALSE(link.PostUserInfo(mainWindow.handle(), 5));
  EXPECT_FALSE(link.PostSign(mainWindow.handle(), 1));
  // The four calls together must end within a second, so none of them may sit waiting for a lobby
  // that is not there.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(LobbyLinkTest, TheStandinProgramPlaysTheLobby) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, which lets the test read what the
  // program prints.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string window = std::to_string(lobbyWindow);
  // Arguments are UTF-8, as a shell gives them: the name 玩家.
  const char* player = "2:1001:\xe7\x8e\xa9\xe5\xae\xb6";
  const char* argv[] = {LOBBY_STANDIN_PATH, "--window", window.c_str(), "--table", "4",
                        "--player", player, "--timeout", "10000", nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, LOBBY_STANDIN_PATH, &actions, nullptr, const_cast<char**>(argv),
                        environ),
            0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own write end. Otherwise a read would never see the end of the
  // pipe if the child quits early, and fgets would hang.
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  char line[256] = {};
  // Waiting for this line ensures the program is listening before the link below tries to reach
  // it.
  ASSERT_TRUE(fgets(line, sizeof(line), lines));
  EXPECT_EQ(std::string(line), "listening " + window + "\n");

  {
    // The link lives only in this block, so it is gone before the exit line is read.
    LobbyLink link(lobbyWindow, kDefaultLobbyKey);
    ASSERT_TRUE(link.Register(mainWindow.handle(), 4));
    ASSERT_TRUE(Pump(1));
    auto enter = ParseEnterData(arrivals[0].copy.data);
    ASSERT_TRUE(enter);
    ASSERT_EQ(enter->players.size(), 1u);
    EXPECT_EQ(enter->players[0].Chair, 2);
    EXPECT_EQ(RecordText(enter->players[0].UserName), "玩家");
    LobbyExitNotice notice;
    notice.MainWindow = static_cast<int32_t>(mainWindow.handle());
    notice.UserId = 1001;
    notice.TableNo = 4;
    notice.Chair = 2;
    ASSERT_TRUE(link.SendExitNotice(notice));
  }
  // The program reports the notice it received. GameRunning was left at its default, hence
  // running=0 and the kind for leaving without a running game.
  ASSERT_TRUE(fgets(line, sizeof(line), lines));
  EXPECT_EQ(std::string(line), "exit kind=2 window=" + std::to_string(mainWindow.handle()) +
                                   " user=1001 table=4 chair=2 running=0\n");
  fclose(lines);
  int status = 0;
  // Reaps the child and makes sure it ended by itself with code 0, not by a signal.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
