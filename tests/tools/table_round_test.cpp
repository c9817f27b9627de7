// Scripted clients on the client's own connection play rounds through the
// table server: each move goes through the rules and comes back to every
// client of the table.

#include <algorithm>

#include "client/table_notify_handler.h"
#include "net/byte_order.h"
#include "tests/tools/table_fixture.h"

namespace tabletest {
namespace {

using RoundTest = TableFixture;

TEST_F(RoundTest, ThreePlayersPlayARoundThatSettlesOnceThenASecondStarts) {
  const std::vector<ScriptedClient*> p = JoinTable(1, 3);

  // The last to come learns who is ready from the echo of its GM_READY.
  auto echo = p[2]->WaitFor(NTF_GAME_MESSAGE, GM_READY);
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo->As<ReadyRecord>().Chair, 2);

  const TableStateRecord state = StartRound(p);
  EXPECT_EQ(state.StatusFlags & 1, 1);
  EXPECT_EQ(state.RoundNo, 1);
  EXPECT_EQ(state.Game.RoundLengthMs, 1000);
  // Each player heard of the two others' start, never of its own.
  for (int32_t chair = 0; chair < 3; ++chair) {
    std::vector<int32_t> heard;
    while (auto ready = p[chair]->WaitFor(NTF_PLAYER_READY, 0, 200)) heard.push_back(LoadLEInt32(&ready->data[12]));
    std::sort(heard.begin(), heard.end());
    std::vector<int32_t> others;
    for (int32_t c = 0; c < 3; ++c) {
      if (c != chair) others.push_back(c);
    }
    EXPECT_EQ(heard, others) << "chair " << chair;
  }

  const auto started = Clock::now();
  std::this_thread::sleep_until(started + kIntro + std::chrono::milliseconds(100));
  const int32_t slot = OccupiedSlots(state).at(0);
  const int32_t kind = state.Game.Objects[slot].Kind;
  ASSERT_TRUE(p[0]->Play(GM_FIRE, FireRequest(0, 22)));
  ASSERT_TRUE(p[0]->Play(GM_GRAB, GrabRequest(0, slot, 30)));
  ASSERT_TRUE(p[0]->Play(GM_SCORE, ScoreRequest(0, 22, kind)));

  int32_t scored = 0;
  for (ScriptedClient* c : p) {
    auto fire = c->WaitFor(NTF_GAME_MESSAGE, GM_FIRE);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->As<FireRecord>().Phase, 22);
    EXPECT_EQ(fire->As<FireRecord>().FireSpeed, 10);
    auto grab = c->WaitFor(NTF_GAME_MESSAGE, GM_GRAB);
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->As<GrabRecord>().Slot, slot);
    auto score = c->WaitFor(NTF_GAME_MESSAGE, GM_SCORE);
    ASSERT_TRUE(score);
    EXPECT_EQ(score->As<ScoreRecord>().Seat, 0);
    scored = score->As<ScoreRecord>().Score + score->As<ScoreRecord>().ComboBonus;
  }

  // Every client sends its time-up; the round settles once.
  std::this_thread::sleep_until(started + kIntro + std::chrono::milliseconds(1100));
  for (ScriptedClient* c : p) ASSERT_TRUE(c->Play(GM_TIME_UP));
  for (ScriptedClient* c : p) {
    auto result = c->WaitFor(NTF_ROUND_RESULT);
    ASSERT_TRUE(result);
    const auto r = ReadAs<RoundResultRecord>(result->data);
    EXPECT_EQ(r.SeatScore[0], scored);
    EXPECT_EQ(r.SeatTries[0], 1);
    EXPECT_EQ(r.SeatHits[0], 1);
    EXPECT_EQ(r.SeatTries[1], 0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (ScriptedClient* c : p) EXPECT_FALSE(c->WaitFor(NTF_ROUND_RESULT, 0, 0)) << "one result only";
  // The server's deadline came first; the late time-ups find the round settled.
  EXPECT_EQ(server.LogLines("settled (").size(), 1u);
  EXPECT_EQ(server.LogLines("settled already").size(), 3u);

  EXPECT_EQ(StartRound(p).RoundNo, 2);
}

TEST_F(RoundTest, RefusedMovesAreAnsweredSoTheSeatMovesOn) {
  ScriptedClient* c = JoinTable(2, 1).at(0);
  ASSERT_TRUE(c->WaitFor(NTF_GAME_MESSAGE, GM_READY));
  const TableStateRecord state = StartRound({c});
  const int32_t slot = OccupiedSlots(state).at(0);

  ASSERT_TRUE(c->Play(GM_FIRE, FireRequest(0, 10)));         // in the intro
  ASSERT_TRUE(c->Play(GM_SCORE, ScoreRequest(0, 10, -1)));   // the hook swings
  ASSERT_TRUE(c->Play(GM_GRAB, GrabRequest(0, slot, 30)));   // it was never shot
  ASSERT_TRUE(c->Play(GM_FIRE, FireRequest(1, 10)));         // not the sender's seat
  ASSERT_TRUE(c->Play(GM_CONNECTION_LOST));                  // never relayed
  ASSERT_TRUE(c->Play(GM_ITEM_AWARD, ItemAwardRecord{.Kind = 14}));  // the server's own
  ASSERT_TRUE(c->Play(GM_ONLINE_QUERY));

  for (int i = 0; i < 2; ++i) {
    auto reset = c->WaitFor(NTF_GAME_MESSAGE, GM_SEAT_RESET);
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->As<SeatRecord>().Seat, 0);
  }
  auto resume = c->WaitFor(NTF_GAME_MESSAGE, GM_HOOK_RESUME);
  ASSERT_TRUE(resume);
  EXPECT_EQ(resume->As<HookResumeRecord>().Slot, slot);
  auto online = c->WaitFor(NTF_GAME_MESSAGE, GM_ONLINE_QUERY);
  ASSERT_TRUE(online);
  EXPECT_EQ(online->As<OnlineQueryRecord>().Online[0], 1);
  EXPECT_EQ(online->As<OnlineQueryRecord>().Online[1], 0);
  // The answers came in order, and nothing else was sent.
  EXPECT_TRUE(c->TakeAll().empty());
  EXPECT_EQ(server.LogLines("refuse").size(), 6u);
  EXPECT_EQ(server.LogLines("the intro still runs").size(), 1u);
  EXPECT_EQ(server.LogLines("not the sender's seat").size(), 1u);

  // After the reset the seat swings again: its shot is taken.
  std::this_thread::sleep_for(kIntro);
  ASSERT_TRUE(c->Play(GM_FIRE, FireRequest(0, 10)));
  EXPECT_TRUE(c->WaitFor(NTF_GAME_MESSAGE, GM_FIRE));
}

TEST_F(RoundTest, StaggeredDuplicatesAreTakenOnce) {
  const std::vector<ScriptedClient*> p = JoinTable(3, 3);
  StartRound(p);
  for (ScriptedClient* c : p) ASSERT_TRUE(c->Play(GM_ROPE_CUT_OVER, SeatRecord{.Seat = 1}));
  for (ScriptedClient* c : p) {
    EXPECT_EQ(Take(*c, GM_ROPE_CUT_OVER).size(), 1u);
  }
  // The intro: no regular spawn is due, so every request is refused alike.
  for (ScriptedClient* c : p) ASSERT_TRUE(c->Play(GM_SPAWN));
  for (ScriptedClient* c : p) EXPECT_LE(Take(*c, GM_SPAWN).size(), 1u);
}

TEST_F(RoundTest, AVanishedPlayerKeepsItsSeatUntilTheRoundSettles) {
  const std::vector<ScriptedClient*> p = JoinTable(4, 3);
  StartRound(p);
  p[2]->Disconnect();
  for (int chair = 0; chair < 2; ++chair) {
    auto dropped = p[chair]->WaitFor(NTF_GAME_MESSAGE, GM_PLAYER_DROPPED);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->As<SeatRecord>().Seat, 2);
  }
  // Nobody sends a time-up: the server's deadline settles the round.
  for (int chair = 0; chair < 2; ++chair) {
    auto result = p[chair]->WaitFor(NTF_ROUND_RESULT, 0, 8000);
    ASSERT_TRUE(result);
    auto left = p[chair]->WaitFor(NTF_USER_LEFT);
    ASSERT_TRUE(left);
    EXPECT_EQ(LoadLEInt32(&left->data[0]), 402);
    EXPECT_EQ(LoadLEInt32(&left->data[4]), 2);
    EXPECT_EQ(LoadLEInt32(&left->data[28]), 4);
    EXPECT_TRUE(p[chair]->WaitFor(NTF_TABLE_RESET));
  }
  EXPECT_EQ(server.LogLines("settled (deadline)").size(), 1u);
  // The two who stay play on without the empty chair.
  EXPECT_EQ(StartRound({p[0], p[1]}).RoundNo, 2);
}

TEST_F(RoundTest, APlayerWhoVanishedReturnsToItsSeatWithTheRoundsState) {
  const std::vector<ScriptedClient*> p = JoinTable(5, 3);
  StartRound(p);
  p[1]->Disconnect();
  ASSERT_TRUE(p[0]->WaitFor(NTF_GAME_MESSAGE, GM_PLAYER_DROPPED));

  ScriptedClient* back = Add(p[1]->seat());
  ASSERT_TRUE(back->Connect(server.port()));
  std::vector<uint8_t> state;
  ASSERT_TRUE(back->Enter(&state));
  ASSERT_EQ(state.size(), 1960u);
  EXPECT_EQ(ReadAs<LocalTableStateRecord>(state).Table.StatusFlags & 1, 1);
  auto returned = p[0]->WaitFor(NTF_GAME_MESSAGE, GM_PLAYER_RETURNED);
  ASSERT_TRUE(returned);
  EXPECT_EQ(returned->As<SeatRecord>().Seat, 1);

  // Someone else cannot take a seat in use.
  ScriptedClient* intruder = Add(Seat{.table = 5, .chair = 0, .userId = 999});
  ASSERT_TRUE(intruder->Connect(server.port()));
  EXPECT_FALSE(intruder->Enter());
  EXPECT_EQ(server.LogLines("chair 0 is taken").size(), 1u);
}

TEST_F(RoundTest, AChatLineComesBackToItsSenderUnlessTheSenderShowsItItself) {
  const std::vector<ScriptedClient*> p = JoinTable(8, 2);
  const auto text = [](const std::optional<Received>& r) {
    return r ? std::string(ReadAs<ChatRequest>(r->data).Text) : std::string("(none)");
  };
  ASSERT_TRUE(p[0]->Connection().SendChatNoEcho("from the input"));
  EXPECT_EQ(text(p[1]->WaitFor(NTF_CHAT)), "from the input");
  EXPECT_EQ(text(p[0]->WaitFor(NTF_CHAT)), "from the input") << "shown only when it comes back";
  ASSERT_TRUE(p[0]->Connection().SendChat("echoed"));
  EXPECT_EQ(text(p[1]->WaitFor(NTF_CHAT)), "echoed");
  EXPECT_FALSE(p[0]->WaitFor(NTF_CHAT, 0, 300)) << "its sender showed it already";
}

TEST_F(RoundTest, ThePlatformsQuestionsAreAnsweredFromTheTable) {
  ScriptedClient* c = JoinTable(7, 1).at(0);
  HookGameConnection& connection = c->Connection();
  std::string text;
  EXPECT_FALSE(connection.QueryGameRunning());
  EXPECT_FALSE(connection.AskToLeave(text, 700, 0)) << "free to go between rounds";
  StartRound({c});
  EXPECT_TRUE(connection.QueryGameRunning());
  EXPECT_TRUE(connection.AskToLeave(text, 700, 0)) << "asked to stay while playing";
  ASSERT_TRUE(connection.ResyncGameData());
  EXPECT_EQ(c->Store().GetTableRecord().StatusFlags & 1, 1);
  EXPECT_EQ(c->Store().GetTableRecord().Game.RoundLengthMs, 1000);
  // Leaving mid-round keeps the seat for the round, as a vanished player's.
  ASSERT_TRUE(connection.LeaveTable(700, 0));
  EXPECT_TRUE(server.WaitForLog("user 700 dropped from chair 0"));
}

TEST_F(RoundTest, ALookerOnSeesTheTableButCannotPlay) {
  const std::vector<ScriptedClient*> p = JoinTable(6, 1);
  ScriptedClient* looker = Add(Seat{.table = 6, .chair = 0, .userId = 650, .lookerOn = true});
  ASSERT_TRUE(looker->Connect(server.port()));
  ASSERT_TRUE(looker->Enter());
  StartRound(p);
  EXPECT_TRUE(looker->WaitFor(NTF_NEW_ROUND));
  ASSERT_TRUE(looker->Play(GM_FIRE, FireRequest(0, 10)));
  ASSERT_TRUE(looker->Connection().SendChat("hello"));
  auto chat = p[0]->WaitFor(NTF_CHAT);
  ASSERT_TRUE(chat);
  EXPECT_EQ(LoadLEInt32(chat->data.data()), 650) << "the sender as the server knows it";
  EXPECT_TRUE(Take(*p[0], GM_FIRE, 100).empty());
  EXPECT_EQ(server.LogLines("a looker-on does not play").size(), 1u);
  // A ping goes to the others, who answer it themselves.
  ASSERT_TRUE(looker->Play(GM_PING));
  EXPECT_TRUE(p[0]->WaitFor(NTF_GAME_MESSAGE, GM_PING));
  EXPECT_TRUE(Take(*looker, GM_PING, 100).empty());
}

}  // namespace
}  // namespace tabletest
