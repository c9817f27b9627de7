// The server under many clients: a client that never reads is dropped
// before it grows the server's memory, and a hundred tables play a round at
// once without a message lost or doubled.

#include <map>

#include "client/game_requests.h"
#include "client/table_notify_handler.h"
#include "tests/tools/raw_client.h"
#include "tests/tools/table_fixture.h"

namespace tabletest {
namespace {

constexpr size_t kQueueCap = 64 * 1024;

TableServerOptions SmallQueueOptions() {
  TableServerOptions options = TestOptions();
  options.limits.maxQueuedBytes = kQueueCap;
  return options;
}

class NonReaderTest : public TableFixture {
 protected:
  NonReaderTest() : TableFixture(SmallQueueOptions()) {}
};

TEST_F(NonReaderTest, AClientThatNeverReadsIsDroppedAndTheTablePlaysOn) {
  ScriptedClient* talker = JoinTable(1, 1).at(0);
  // A player at the same table that takes its enter answer, then reads nothing more.
  RawClient mute(server.port(), 4096);
  ASSERT_TRUE(server.WaitForLog(" open 127.0.0.1:" + std::to_string(mute.LocalPort())));
  const std::string conn = server.ConnectionOf(mute.LocalPort());
  mute.SendGreeting();
  const auto enter = RecordBytes(EnterRequest{.UserId = 101, .RoomId = 9, .TableNo = 1, .Chair = 1});
  mute.SendRequest(REQ_ENTER_TABLE, {enter.begin(), enter.end()}, true);
  auto entered = mute.ReadAnswer();
  ASSERT_TRUE(entered);
  ASSERT_EQ(entered->header.code, ANS_ENTER_OK);

  // Every chat goes to both; the mute one's share piles up until it is dropped.
  int sent = 0;
  while (server.LogLines(conn + " closed").empty() && sent < 200000) {
    ASSERT_TRUE(talker->Connection().SendChatNoEcho("chatter"));
    ++sent;
  }
  ASSERT_TRUE(server.WaitForLog(conn + " closed: not reading"));
  EXPECT_TRUE(server.WaitForClients(1));
  EXPECT_EQ(server.Query([](TableServer& s) { return s.Server().QueuedBytes(); }), 0u);
  EXPECT_LE(server.Query([](TableServer& s) { return s.Server().PeakQueuedBytes(); }), kQueueCap);

  // The table is the talker's alone now, and still answers.
  while (talker->WaitFor(NTF_CHAT, 0, 50)) {
  }
  ASSERT_TRUE(talker->Connection().SendChatNoEcho("alone"));
  EXPECT_TRUE(talker->WaitFor(NTF_CHAT));
}

// Counts of the play messages one client saw, by code and seat.
using PlayCounts = std::map<std::pair<int32_t, int32_t>, int>;

int32_t SeatOf(const Received& r) {
  switch (r.GameCode()) {
    case GM_FIRE: return r.As<FireRecord>().Seat;
    case GM_GRAB: return r.As<GrabRecord>().Seat;
    case GM_HOOK_RESUME: return r.As<HookResumeRecord>().Seat;
    case GM_SCORE: return r.As<ScoreRecord>().Seat;
    case GM_SEAT_RESET: return r.As<SeatRecord>().Seat;
    default: return -1;
  }
}

TEST(LoadTest, AHundredTablesOfThreePlayARoundAtOnce) {
  constexpr int kTables = 100;
  RunningTableServer server(TestOptions(2000));
  NotificationHub hub;
  std::vector<std::unique_ptr<ScriptedClient>> clients;
  for (int32_t table = 1; table <= kTables; ++table) {
    for (int32_t chair = 0; chair < 3; ++chair) {
      clients.push_back(
          std::make_unique<ScriptedClient>(hub, Seat{.table = table, .chair = chair, .userId = table * 10 + chair}));
      ASSERT_TRUE(clients.back()->Join(server.port())) << "table " << table << " chair " << chair;
    }
  }
  auto player = [&](int table, int chair) -> ScriptedClient& { return *clients[(table - 1) * 3 + chair]; };
  for (auto& c : clients) ASSERT_TRUE(c->Ready());

  std::vector<Clock::time_point> started(kTables + 1);
  std::vector<TableStateRecord> fields(kTables + 1);
  for (int table = 1; table <= kTables; ++table) {
    for (int chair = 0; chair < 3; ++chair) {
      auto round = player(table, chair).WaitFor(NTF_NEW_ROUND, 0, 10000);
      ASSERT_TRUE(round) << "table " << table;
      if (chair == 0) {
        started[table] = Clock::now();
        fields[table] = ReadAs<TableStateRecord>(round->data);
      }
    }
  }
  // Past each table's intro every player shoots, grabs a slot of its own and claims it.
  for (int table = 1; table <= kTables; ++table) {
    std::this_thread::sleep_until(started[table] + kIntro + std::chrono::milliseconds(100));
    const std::vector<int32_t> slots = OccupiedSlots(fields[table]);
    ASSERT_GE(slots.size(), 3u);
    for (int32_t chair = 0; chair < 3; ++chair) {
      ScriptedClient& c = player(table, chair);
      ASSERT_TRUE(c.Play(GM_FIRE, FireRequest(chair, 30)));
      ASSERT_TRUE(c.Play(GM_GRAB, GrabRequest(chair, slots[chair], 30)));
      ASSERT_TRUE(c.Play(GM_SCORE, ScoreRequest(chair, 30, fields[table].Game.Objects[slots[chair]].Kind)));
    }
  }
  for (int table = 1; table <= kTables; ++table) {
    for (int chair = 0; chair < 3; ++chair) {
      auto result = player(table, chair).WaitFor(NTF_ROUND_RESULT, 0, 10000);
      ASSERT_TRUE(result) << "table " << table;
      const auto r = ReadAs<RoundResultRecord>(result->data);
      for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(r.SeatTries[seat], 1) << "table " << table;
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (auto& c : clients) {
    PlayCounts counts;
    int results = 0;
    for (const Received& r : c->TakeAll()) {
      if (r.code == NTF_ROUND_RESULT) ++results;
      const int32_t seat = SeatOf(r);
      if (seat >= 0) ++counts[{r.GameCode(), seat}];
    }
    EXPECT_EQ(results, 0) << "a second result";
    for (int32_t seat = 0; seat < 3; ++seat) {
      SCOPED_TRACE("table " + std::to_string(c->seat().table) + " seat " + std::to_string(seat));
      auto count = [&](int32_t code) { return counts[std::make_pair(code, seat)]; };
      EXPECT_EQ(count(GM_FIRE), 1);
      EXPECT_EQ(count(GM_GRAB) + count(GM_HOOK_RESUME), 1);
      EXPECT_EQ(count(GM_SCORE) + count(GM_SEAT_RESET), 1);
    }
  }
  EXPECT_EQ(server.LogLines("settled (").size(), static_cast<size_t>(kTables));
  // Nobody ever had more than a few messages waiting; and everything goes with its clients.
  EXPECT_LT(server.Query([](TableServer& s) { return s.Server().PeakQueuedBytes(); }), 64u * 1024);
  clients.clear();
  EXPECT_TRUE(server.WaitForClients(0, 10000));
  EXPECT_EQ(server.Tables(), 0u);
  EXPECT_EQ(server.Query([](TableServer& s) { return s.Server().QueuedBytes(); }), 0u);
}

}  // namespace
}  // namespace tabletest
