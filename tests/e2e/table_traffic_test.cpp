// The network runs: three real clients, their lobby stand-ins and the table
// server, driven through each client's test-control socket as players would.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/net_table.h"

namespace e2e {
namespace {

constexpr int kEnterMs = 60000;
constexpr int kRoundMs = 8000;
// The round's intro, its play time and the result's arrival, with room for a loaded machine.
constexpr int kRoundEndMs = 4000 + kRoundMs + 30000;
// The leave must fall within the round: the screenshots, the two boxes and the
// client's end can take longer than a short round on a loaded machine.
constexpr int kLeaveRoundMs = 30000;
// The chat's flood guard lets one line through every two seconds.
constexpr auto kChatGap = std::chrono::milliseconds(2200);

using namespace std::chrono_literals;

// UTF-8, as the control socket gives the program's texts, whatever the execution charset.
std::string Utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

bool HasItem(const ControlState& state, const std::string& key, const std::string& part) {
  const auto it = state.find(key);
  if (it == state.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const std::string& item) { return item.find(part) != std::string::npos; });
}

// Entered: the chat's welcome, which comes with the enter answer.
::testing::AssertionResult Entered(NetTable& table, int seat) {
  if (table.Control(seat).WaitFor([](const ControlState& s) { return HasItem(s, "chat", Utf8(u8"欢迎来到")); }, kEnterMs)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "seat " << seat << " never entered: " << table.Control(seat).LastStateLine();
}

::testing::AssertionResult InPhase(NetTable& table, int seat, const std::string& phase, int timeoutMs) {
  if (table.Control(seat).WaitFor([&](const ControlState& s) { return First(s, "phase") == phase; }, timeoutMs)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "seat " << seat << " not in " << phase << ": "
                                       << table.Control(seat).LastStateLine();
}

::testing::AssertionResult Shows(NetTable& table, int seat, const std::string& key, const std::string& part,
                                 int timeoutMs = 20000) {
  if (table.Control(seat).WaitFor([&](const ControlState& s) { return HasItem(s, key, part); }, timeoutMs)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "seat " << seat << " shows no " << key << " with \"" << part
                                       << "\": " << table.Control(seat).LastStateLine();
}

// Every player entered, pressed start and the round's play began.
void PlayRound(NetTable& table) {
  for (int seat = 0; seat < NetTable::kPlayers; ++seat) ASSERT_TRUE(Entered(table, seat));
  for (int seat = 0; seat < NetTable::kPlayers; ++seat) ASSERT_EQ(table.Control(seat).Send("click start"), "ok");
  for (int seat = 0; seat < NetTable::kPlayers; ++seat) ASSERT_TRUE(InPhase(table, seat, "playing", 30000));
}

// A loopback port where nothing should ever knock.
class SilentWebServer {
 public:
  SilentWebServer() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 8) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~SilentWebServer() { close(fd_); }
  int Port() const { return port_; }
  // Whether any connection came (the kernel completes them without an accept).
  bool WasAsked() const {
    const int accepted = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) return false;
    close(accepted);
    return true;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(TableTraffic, AChatLineReachesTheOthersAndAHostileOneStaysPlainText) {
  SilentWebServer web;
  ASSERT_NE(web.Port(), 0);
  NetTable table("chat", 0, kRoundMs, 180s);
  ASSERT_TRUE(table.StartPlayers());
  for (int seat = 0; seat < NetTable::kPlayers; ++seat) ASSERT_TRUE(Entered(table, seat));

  ASSERT_EQ(table.Control(0).Send("chat good luck, miners"), "ok");
  for (int seat : {1, 2}) EXPECT_TRUE(Shows(table, seat, "chat", "good luck, miners"));

  // Each at most 61 bytes, the longest line a client sends.
  const std::string address = "http://127.0.0.1:" + std::to_string(web.Port());
  const std::string download = "<url_load=" + address + "/p.gif,p.gif,1>";
  const std::string link = "<url=" + address + "/a><s=300,c=255,e=b>big";
  for (const std::string& line : {download, link}) {
    std::this_thread::sleep_for(kChatGap);
    ASSERT_EQ(table.Control(0).Send("chat " + line), "ok");
  }
  for (int seat = 0; seat < NetTable::kPlayers; ++seat) {
    EXPECT_TRUE(Shows(table, seat, "chat", download)) << "the download shows as the characters typed";
    EXPECT_TRUE(Shows(table, seat, "chat", link)) << "the link and the sizes show as the characters typed";
  }
  table.Shots("chat");
  EXPECT_FALSE(web.WasAsked()) << "no client fetched anything a peer named";
}

TEST(TableTraffic, APlayerLeavesMidRoundTheOthersFinishItAndItsLobbyIsTold) {
  NetTable table("leave", 0, kLeaveRoundMs, 200s);
  ASSERT_TRUE(table.StartPlayers());
  ASSERT_NO_FATAL_FAILURE(PlayRound(table));
  table.Shots("playing");

  // The close box, then the box that asks whether to leave a running game.
  ASSERT_EQ(table.Control(2).Send("close"), "ok");
  ASSERT_TRUE(Shows(table, 2, "box", Utf8(u8"游戏还没有结束"), 10000));
  ASSERT_EQ(table.Control(2).Send("box ok"), "ok");
  EXPECT_EQ(table.WaitClientEnd(2, 20s), 0);
  const std::string exit = table.WaitLobbyExit(2, 5s);
  // The plain leave notice: only a lost connection marks the game as running for the lobby.
  EXPECT_TRUE(exit.starts_with("exit kind=2 ")) << exit;
  EXPECT_NE(exit.find(" user=" + std::to_string(table.UserId(2)) + " table=1 chair=2 "), std::string::npos) << exit;

  for (int seat : {0, 1}) EXPECT_TRUE(Shows(table, seat, "chat", table.Name(2) + Utf8(u8"掉线了")));
  for (int seat : {0, 1}) EXPECT_TRUE(InPhase(table, seat, "result", kRoundEndMs - kRoundMs + kLeaveRoundMs));
  table.Shots("result");
  // Once the round is settled the seat is freed and the others are told.
  for (int seat : {0, 1}) {
    EXPECT_TRUE(Shows(table, seat, "chat", table.Name(2) + Utf8(u8"离开第")));
    EXPECT_TRUE(table.Control(seat).WaitFor([](const ControlState& s) { return s.at("score").size() > 2 && s.at("score")[2].empty(); }, 10000))
        << table.Control(seat).LastStateLine();
  }
}

TEST(TableTraffic, TheServerDiesMidRoundAndEveryClientSaysSoAndClosesWithItsLobbyTold) {
  NetTable table("server-gone", 0, kRoundMs, 180s);
  ASSERT_TRUE(table.StartPlayers());
  ASSERT_NO_FATAL_FAILURE(PlayRound(table));
  table.KillServer();
  for (int seat = 0; seat < NetTable::kPlayers; ++seat) EXPECT_TRUE(Shows(table, seat, "box", Utf8(u8"断线了")));
  table.Shots("notice");
  for (int seat = 0; seat < NetTable::kPlayers; ++seat) {
    ASSERT_EQ(table.Control(seat).Send("box ok"), "ok");
    EXPECT_EQ(table.WaitClientEnd(seat, 20s), 0) << "seat " << seat;
    const std::string exit = table.WaitLobbyExit(seat, 5s);
    EXPECT_TRUE(exit.starts_with("exit kind=")) << "seat " << seat << ": " << exit;
  }
}

TEST(TableTraffic, ALookerOnJoinsARunningRoundAndSeesIt) {
  NetTable table("looker", 1, 20000, 200s);
  ASSERT_TRUE(table.StartPlayers());
  ASSERT_NO_FATAL_FAILURE(PlayRound(table));
  constexpr int kLooker = NetTable::kPlayers;
  ASSERT_TRUE(table.StartSeat(kLooker));
  ASSERT_TRUE(Entered(table, kLooker));
  EXPECT_TRUE(table.Control(kLooker).WaitFor([](const ControlState& s) { return First(s, "looker") == "1"; }, 5000));
  EXPECT_TRUE(InPhase(table, kLooker, "playing", 20000)) << "the running round, from the enter answer";
  for (int seat = 0; seat < NetTable::kPlayers; ++seat) EXPECT_TRUE(Shows(table, seat, "people", table.Name(kLooker)));
  table.Shots("joined");
  EXPECT_TRUE(InPhase(table, kLooker, "result", 20000 + kRoundEndMs));
  table.Shots("result");
}

}  // namespace
}  // namespace e2e
