#pragma once
// A table server in the test's process and scripted clients that join its
// tables, with the helpers the round tests share.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "game/game_message_codes.h"
#include "game/game_payloads.h"
#include "game/play_requests.h"
#include "game/round_result.h"
#include "game/table_state.h"
#include "tests/tools/running_table_server.h"
#include "tests/tools/scripted_client.h"
#include "shell/hook_game_notify_handler.h"

namespace tabletest {

using Clock = std::chrono::steady_clock;
// The rules hold every shot back for the round's intro.
constexpr auto kIntro = std::chrono::milliseconds(4000);

template <class R>
R ReadAs(const std::vector<uint8_t>& data) {
  R record{};
  EXPECT_TRUE(ReadRecord(std::span<const uint8_t>(data), record));
  return record;
}

// The field slots that hold an object at the round's start.
inline std::vector<int32_t> OccupiedSlots(const TableStateRecord& state) {
  std::vector<int32_t> slots;
  for (int32_t s = 0; s < kGameSlotCount; ++s) {
    if (state.Game.Objects[s].Kind >= 0) slots.push_back(s);
  }
  return slots;
}

class TableFixture : public testing::Test {
 protected:
  explicit TableFixture(const TableServerOptions& options = TestOptions()) : server(options) {}

  // Players at chairs 0..n-1 of `table`, users table * 100 + chair, joined in chair order.
  std::vector<ScriptedClient*> JoinTable(int32_t table, int players) {
    std::vector<ScriptedClient*> joined;
    for (int32_t chair = 0; chair < players; ++chair) {
      joined.push_back(Add(Seat{.table = table, .chair = chair, .userId = table * 100 + chair}));
      EXPECT_TRUE(joined.back()->Join(server.port()));
    }
    return joined;
  }
  ScriptedClient* Add(const Seat& seat) {
    clients.push_back(std::make_unique<ScriptedClient>(hub, seat));
    return clients.back().get();
  }
  // Every player presses start; the round's state as each got it.
  static TableStateRecord StartRound(const std::vector<ScriptedClient*>& players) {
    for (ScriptedClient* c : players) EXPECT_TRUE(c->Ready());
    TableStateRecord first{};
    for (size_t i = 0; i < players.size(); ++i) {
      auto round = players[i]->WaitFor(NTF_NEW_ROUND);
      EXPECT_TRUE(round.has_value());
      if (!round) continue;
      const auto state = ReadAs<TableStateRecord>(round->data);
      if (i == 0) first = state;
      EXPECT_EQ(RecordBytes(state), RecordBytes(first)) << "every client gets the same round";
    }
    return first;
  }
  // Each client's game messages of `code` not yet taken, taken.
  static std::vector<Received> Take(ScriptedClient& c, int32_t gameCode, int timeoutMs = 300) {
    std::vector<Received> found;
    while (auto r = c.WaitFor(NTF_GAME_MESSAGE, gameCode, timeoutMs)) found.push_back(std::move(*r));
    return found;
  }

  RunningTableServer server;
  NotificationHub hub;
  std::vector<std::unique_ptr<ScriptedClient>> clients;
};

}  // namespace tabletest
