#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "client/lobby_link.h"
#include "client/lobby_messages.h"
#include "platform/message_target.h"
#include "platform/thread_queue.h"
#include "client/table_notify_handler.h"
#include "net/byte_order.h"
#include "tests/platform/scratch_dir.h"
#include "tests/tools/running_table_server.h"
#include "tests/tools/scripted_client.h"
#include "tools/lobby-standin/lobby_standin.h"
#include "tools/lobby-standin/table_enter_data.h"
#include "tools/lobby-standin/table_watch.h"

namespace {

// One client window's view of the lobby: the copy data it got, by kind.
class Window : public platform::MessageTarget {
 public:
  intptr_t HandleMessage(platform::Message& message) override {
    // Messages with another payload type give null here and are passed over. The data is copied
    // because the message owns its payload.
    auto* copy = dynamic_cast<LobbyCopyData*>(message.payload.get());
    if (message.code == WM_COPYDATA && copy) copies.push_back(*copy);
    return 1;
  }
  std::vector<LobbyCopyData> copies;
};

class LobbyStandinTableTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string path = scratch.path() + "table.ini";
    // Chair 1 has no section, so the table has two players and the one in chair 2 is at index 1 of
    // the list, not 2.
    std::ofstream(path, std::ios::binary) << "[Table]\r\nRoom=9\r\nTable=4\r\n"
                                             "[Chair0]\r\nUserId=5001\r\nName=a\r\n"
                                             "[Chair2]\r\nUserId=5003\r\nName=b\r\nGender=1\r\n"
                                             "[Looker0]\r\nUserId=5004\r\nName=c\r\nChair=2\r\n";
    std::string error;
    ASSERT_TRUE(ReadTableFile(platform::NativePath(path), table, error)) << error;
  }

  // Runs the queue until the window holds `count` copies or 1 s passed.
  bool Pump(Window& window, size_t count) {
    // The count is the total held since the start, not the number of new copies, so callers
    // waiting for one more pass size() + 1. Expecting false costs the full second, which gives an
    // unwanted message time to show up.
    for (int i = 0; i < 100 && window.copies.size() < count; ++i) {
      queue.RunUntilIdle();
      if (window.copies.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return window.copies.size() >= count;
  }

  // The client's side: connected, registered and given its first enter data.
  void Open(LobbyStandin& lobby) {
    // The order matters: the lobby must listen before the link is made, and must accept the link
    // before Register can be answered. The enter data that answers it is always copies[0].
    ASSERT_TRUE(lobby.Listen());
    link.emplace(lobbyWindow, kDefaultLobbyKey);
    ASSERT_TRUE(lobby.AcceptClient(2000));
    ASSERT_TRUE(link->Register(main.handle(), 4));
    ASSERT_TRUE(Pump(main, 1));
  }

  platform_test::ScratchDir scratch;
  TableFile table;
  platform::ThreadQueue queue;
  // The process id keeps test programs running side by side from sharing a lobby window; process
  // 1000 gets 1000 * 256 + 77 = 256077.
  const uint32_t lobbyWindow = static_cast<uint32_t>(getpid()) << 8 | 77;
  Window main;
  // Empty until Open, since the lobby must be listening first. Declared after the queue and the
  // window, it is destroyed before them.
  std::optional<LobbyLink> link;
};

TEST_F(LobbyStandinTableTest, EveryClientOfTheTableGetsItsSeatsDetailsAndSign) {
  LobbyStandin lobby(lobbyWindow, EnterDataFromTable(table), kDefaultLobbyKey);
  lobby.SetSignText("signed", 5003);
  Open(lobby);

  ASSERT_EQ(main.copies[0].kind, LOBBY_CD_ENTER);
  auto enter = ParseEnterData(main.copies[0].data);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->table.TableNo, 4);
  ASSERT_EQ(enter->players.size(), 2u);
  EXPECT_EQ(enter->players[1].UserId, 5003);
  EXPECT_EQ(enter->players[1].Chair, 2);
  EXPECT_EQ(enter->players[1].Gender, 1);
  EXPECT_EQ(RecordText(enter->players[1].UserName), "b");
  ASSERT_EQ(enter->lookers.size(), 1u);
  EXPECT_EQ(enter->lookers[0].Chair, 2);
  EXPECT_EQ(enter->lookers[0].LookerOn, 1);

  // Details for someone at the table, nothing for a stranger; the sign
  // answer names the stand-in's user.
  ASSERT_TRUE(link->PostUserInfo(main.handle(), 999));
  ASSERT_TRUE(link->PostUserInfo(main.handle(), 5004));
  ASSERT_TRUE(link->PostSign(main.handle(), 31));
  ASSERT_TRUE(Pump(main, 3));
  EXPECT_EQ(main.copies[1].kind, LOBBY_CD_USER_DETAILS);
  PlayerRecord details;
  ASSERT_TRUE(ReadLobbyRecord(main.copies[1].data, details));
  EXPECT_EQ(details.UserId, 5004);
  EXPECT_EQ(RecordText(details.UserName), "c");
  EXPECT_EQ(main.copies[2].kind, LOBBY_CD_SIGN_ANSWER);
  SignAnswer sign;
  ASSERT_TRUE(ReadLobbyRecord(main.copies[2].data, sign));
  EXPECT_EQ(sign.UserId, 5003);
  // The reference sent with the request comes back in the answer, so a client can match the two.
  EXPECT_EQ(sign.Reference, 31);
  EXPECT_FALSE(Pump(main, 4));
}

// The ids keep the order of the enter data. Data that does not parse gives an empty list, the same
// as a table without lookers-on.
std::vector<int32_t> LookerIds(const LobbyCopyData& copy) {
  std::vector<int32_t> ids;
  if (auto enter = ParseEnterData(copy.data)) {
    for (const PlayerRecord& looker : enter->lookers) ids.push_back(looker.UserId);
  }
  return ids;
}

TEST_F(LobbyStandinTableTest, ALookerOnWhoComesIsPassedOnAndOneWhoLeftIsNoLongerListed) {
  using tabletest::Seat;
  tabletest::RunningTableServer server;
  tabletest::NotificationHub hub;
  // The lobby has a record of 5005 from the start, though he enters the table only later. Being in
  // the table data must not be enough to list him.
  table.lookers.push_back({.chair = 0, .userId = 5005, .name = "d", .lookerOn = true});
  tabletest::ScriptedClient player(hub, Seat{.table = 4, .chair = 0, .userId = 5001});
  tabletest::ScriptedClient early(hub, Seat{.table = 4, .chair = 2, .userId = 5004, .lookerOn = true});
  tabletest::ScriptedClient late(hub, Seat{.table = 4, .chair = 0, .userId = 5005, .lookerOn = true});
  ASSERT_TRUE(player.Join(server.port()));
  ASSERT_TRUE(early.Connect(server.port()) && early.Enter());

  // The player's lobby: it learns who is there before its client registers.
  LobbyStandin lobby(lobbyWindow, EnterDataFromTable(table), kDefaultLobbyKey);
  lobby.TrackLookers(5001);
  // The callback runs on the watch's thread and holds the lobby by reference. The lobby is
  // declared first, so the watch is destroyed before it.
  TableWatch watch([&](bool joined, const LobbyLookerNotice& n) { lobby.OnLooker(joined, n); });
  // Room 9 and table 4 are those of the table file. Starting before Open lets the first enter data
  // already reflect who is there: 5004 but not 5005.
  ASSERT_TRUE(watch.Start(server.port(), 9, 4));
  Open(lobby);
  EXPECT_EQ(LookerIds(main.copies[0]), std::vector<int32_t>{5004}) << "5005 is not there yet";

  ASSERT_TRUE(late.Connect(server.port()) && late.Enter());
  ASSERT_TRUE(Pump(main, 2));
  ASSERT_EQ(main.copies[1].kind, LOBBY_CD_LOOKER_JOINED);
  PlayerRecord joined;
  ASSERT_TRUE(ReadLobbyRecord(main.copies[1].data, joined));
  EXPECT_EQ(joined.UserId, 5005);
  EXPECT_EQ(joined.Chair, 0);
  EXPECT_EQ(joined.LookerOn, 1);
  EXPECT_EQ(RecordText(joined.UserName), "d") << "the lobby's own record of the user";

  // The table's clients hear of a looker-on who goes; the lobby forgets it.
  early.Disconnect();
  auto left = player.WaitFor(NTF_LOOKER_LEFT);
  ASSERT_TRUE(left);
  ASSERT_GE(left->data.size(), 4u);
  EXPECT_EQ(LoadLEInt32(left->data.data()), 5004);
  // The watch hears of it on its own thread: the client asks again until it has.
  std::vector<int32_t> listed;
  // The first answers may still list 5004 beside 5005, so that is no failure yet. Each Register
  // brings a fresh enter data, and the loop ends at the first one listing 5005 alone, or after 100
  // tries.
  for (int i = 0; i < 100 && listed != std::vector<int32_t>{5005}; ++i) {
    ASSERT_TRUE(link->Register(main.handle(), 4));
    ASSERT_TRUE(Pump(main, main.copies.size() + 1));
    ASSERT_EQ(main.copies.back().kind, LOBBY_CD_ENTER);
    listed = LookerIds(main.copies.back());
  }
  EXPECT_EQ(listed, std::vector<int32_t>{5005});
  EXPECT_FALSE(Pump(main, main.copies.size() + 1)) << "no newcomer notice for anyone else";
}

TEST_F(LobbyStandinTableTest, TheProgramRefusesATableFileItCannotRead) {
  const std::string command = std::string(LOBBY_STANDIN_PROGRAM) + " --window 5 --table-file " +
                              scratch.path() + "none.ini 2>/dev/null";
  // The command runs through a shell, which passes on the program's exit status. The 2 expected
  // below differs from the shell's own 127 for a program it cannot find, so a missing program does
  // not pass for a refusal.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
