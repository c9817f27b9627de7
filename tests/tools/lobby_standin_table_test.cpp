#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "client/lobby_link.h"
#include "client/lobby_messages.h"
#include "platform/message_target.h"
#include "platform/thread_queue.h"
#include "tests/platform/scratch_dir.h"
#include "tools/lobby-standin/lobby_standin.h"
#include "tools/lobby-standin/table_enter_data.h"

namespace {

// One client window's view of the lobby: the copy data it got, by kind.
class Window : public platform::MessageTarget {
 public:
  intptr_t HandleMessage(platform::Message& message) override {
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
    std::ofstream(path, std::ios::binary) << "[Table]\r\nRoom=9\r\nTable=4\r\n"
                                             "[Chair0]\r\nUserId=5001\r\nName=a\r\n"
                                             "[Chair2]\r\nUserId=5003\r\nName=b\r\nGender=1\r\n"
                                             "[Looker0]\r\nUserId=5004\r\nName=c\r\nChair=2\r\n";
    std::string error;
    ASSERT_TRUE(ReadTableFile(platform::NativePath(path), table, error)) << error;
  }

  // Runs the queue until the window holds `count` copies or 1 s passed.
  bool Pump(Window& window, size_t count) {
    for (int i = 0; i < 100 && window.copies.size() < count; ++i) {
      queue.RunUntilIdle();
      if (window.copies.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return window.copies.size() >= count;
  }

  platform_test::ScratchDir scratch;
  TableFile table;
  platform::ThreadQueue queue;
  const uint32_t lobbyWindow = static_cast<uint32_t>(getpid()) << 8 | 77;
};

TEST_F(LobbyStandinTableTest, EveryClientOfTheTableGetsItsSeatsDetailsAndSign) {
  LobbyStandin lobby(lobbyWindow, EnterDataFromTable(table), kDefaultLobbyKey);
  lobby.SetSignText("signed", 5003);
  ASSERT_TRUE(lobby.Listen());
  LobbyLink link(lobbyWindow, kDefaultLobbyKey);
  ASSERT_TRUE(lobby.AcceptClient(2000));
  Window main;
  ASSERT_TRUE(link.Register(main.handle(), 4));
  ASSERT_TRUE(Pump(main, 1));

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
  ASSERT_TRUE(link.PostUserInfo(main.handle(), 999));
  ASSERT_TRUE(link.PostUserInfo(main.handle(), 5004));
  ASSERT_TRUE(link.PostSign(main.handle(), 31));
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
  EXPECT_EQ(sign.Reference, 31);
  EXPECT_FALSE(Pump(main, 4));
}

TEST_F(LobbyStandinTableTest, TheProgramRefusesATableFileItCannotRead) {
  const std::string command = std::string(LOBBY_STANDIN_PROGRAM) + " --window 5 --table-file " +
                              scratch.path() + "none.ini 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
