// The receiving side of the relayed game messages: each code, as it arrives
// in its envelope, and the seat, hook, field and round calls it causes; bad
// indices are dropped with one log line. Also what a looker-on never sends.

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "engine/ui/number_display.h"
#include "game/game_message_envelope.h"
#include "game/record_io.h"
#include "game/scene/scene_event_data.h"
#include "game/scene/scene_events.h"
#include "tests/game/log_capture.h"
#include "tests/game/scene/recording_connection.h"
#include "tests/game/scene/round_fixture.h"

namespace {

// An object of kind 0, with the radius the catalogue gives that kind.
FieldObject Nugget(int x, int y) { return FieldObject{0, x, y, MineralCatalogue[0].Radius, 0, 0, 0, 0, 1}; }

class RelayedMessages : public RoundTest {
 protected:
  // Chair 0 already holds the own player from the client's defaults. Chair 1 gets a second player,
  // whose name the notice tests look for, and chair 2 stays empty.
  RelayedMessages() {
    client.players[1] = {"矿工乙", "", 1, false};
    scene.Sender().SetConnection(&connection);
  }

  // A round the server dealt: four nuggets, every seat with one stick.
  void PlayRound() {
    // The game must be attached and entered first; the table state is then filled by hand, and
    // OnNewRound starts the round from it.
    Enter();
    state.StatusFlags = 1;
    state.RoundNo = 3;
    GameStateRecord& g = state.Game;
    g.RoundLengthMs = 60000;
    g.SpawnPeriodS = 1000;
    // Kind -1 marks an empty slot. All slots are emptied before four are filled, and ObjectCount
    // has to agree with them because the tests follow it up and down from 4.
    for (FieldObject& o : g.Objects) o = FieldObject{-1, 0, 0, 0, 0, 0, 0, 0, 1};
    g.Objects[0] = Nugget(250, 500);
    g.Objects[1] = Nugget(390, 600);
    g.Objects[2] = Nugget(530, 400);
    g.Objects[3] = Nugget(700, 650);
    g.ObjectCount = 4;
    for (int s = 0; s < 3; ++s) {
      state.Seats[s] = SeatStateRecord{};
      // Gives x positions 250, 390 and 530, the same as nuggets 0, 1 and 2, so each seat has a
      // nugget straight below it.
      state.Seats[s].SeatX = 250 + 140 * s;
      state.Seats[s].SeatY = 205;
      // The hook state follows the shot through these tests: 1 while swinging, 2 once fired, 3
      // after a catch, and 1 again after the score or a reset.
      state.Seats[s].HookState = 1;
      state.Seats[s].CaughtKind = -1;
      state.Seats[s].Dynamite = 1;
    }
    g.Objects[0].AppearMs = 0;
    game.OnNewRound();
    // The clock appears only when the intro is over. Whatever was sent until then is dropped
    // below, so a test counts messages from an empty record.
    ASSERT_TRUE(RunUntil([&] { return scene.RoundClock()->GetAnchor()->IsVisible(); }, 6000));
    connection.sent.clear();
  }

  // Turns the record into payload bytes and wraps them in an envelope, so the game has to unpack
  // and check the message as it would one from the server. Only the code is set in the header.
  template <class R>
  void Relay(int32_t code, const R& record) {
    GameMessageEnvelope header;
    header.Code = code;
    const auto payload = RecordBytes(record);
    game.OnGameMessage(BuildGameMessage(header, payload));
  }
  void Relay(int32_t code) { game.OnGameMessage(BuildGameMessage(GameMessageEnvelope{.Code = code}, {})); }

  MinerSeat& Seat(int chair) { return *game.Seats().Seat(chair); }
  RecordingConnection connection;
};

TEST_F(RelayedMessages, AnotherSeatsShotCatchAndScore) {
  PlayRound();
  EXPECT_EQ(client.lookNoticesCleared, 0) << "a player has no look notice";
  EXPECT_EQ(client.rankingRefreshes, 1) << "the new round refreshes the score board's ranking";
  // Chair 1 fires at phase 22 with speed 10.
  Relay(GM_FIRE, FireRecord{1, 22, 10});
  EXPECT_EQ(state.Seats[1].Tries, 1);
  EXPECT_EQ(state.Seats[1].HookState, 2);
  EXPECT_TRUE(Seat(1).Hook()->IsMoving());
  // Its own copy of the hook stops at the nugget below it, and only chair 1's client claims it.
  ASSERT_TRUE(RunUntil([&] { return !Seat(1).Hook()->IsMoving(); }, 2000, 1));
  EXPECT_TRUE(connection.sent.empty());

  GrabRecord grab{};
  grab.Seat = 1;
  grab.Slot = 1;
  grab.PullSpeed = 6;
  // Uses the length at which the local hook stopped, cut to whole units, so the relayed catch
  // agrees with what this client already shows.
  grab.RopeLength = static_cast<int32_t>(Seat(1).Hook()->RopeLength());
  Relay(GM_GRAB, grab);
  // The nugget moves from the field to the hook: slot 1 becomes empty, the count goes from 4 to 3,
  // the sprite disappears, and kind 0 shows up both in the seat's record and on the hook.
  EXPECT_EQ(state.Seats[1].Hits, 1);
  EXPECT_EQ(state.Seats[1].HookState, 3);
  EXPECT_EQ(state.Seats[1].CaughtKind, 0);
  EXPECT_EQ(state.Game.Objects[1].Kind, -1);
  EXPECT_EQ(state.Game.ObjectCount, 3);
  EXPECT_FALSE(scene.FieldSprite(1)->IsVisible());
  EXPECT_EQ(Seat(1).Hook()->CaughtKind(), 0);

  ScoreRecord score{};
  score.Seat = 1;
  // Differs from the shot's phase 22, so the check below proves that the hook resumes at the phase
  // the message carries.
  score.Phase = 40;
  score.Kind = 0;
  score.Score = 100;
  Relay(GM_SCORE, score);
  EXPECT_EQ(state.Seats[1].Score, 100);
  EXPECT_EQ(state.Seats[1].HookState, 1);
  EXPECT_TRUE(Seat(1).Hook()->IsSwinging());
  EXPECT_EQ(Seat(1).Hook()->Phase(), 40);
  EXPECT_EQ(Seat(1).ShownScore(), 100);
}

TEST_F(RelayedMessages, DynamiteSpawnsAndItems) {
  PlayRound();
  DynamiteRecord dynamite{};
  dynamite.Seat = 0;
  dynamite.X = 250;
  dynamite.Y = 500;
  dynamite.RetractSpeed = -20;
  // Destroyed is indexed by slot: the flag at index 0 removes the object in slot 0.
  dynamite.Destroyed[0] = 1;
  // Put there by hand, so that the blast has a catch to clear.
  state.Seats[0].CaughtKind = 3;
  Relay(GM_DYNAMITE, dynamite);
  EXPECT_EQ(state.Game.Objects[0].Kind, -1);
  EXPECT_EQ(state.Game.ObjectCount, 3);
  EXPECT_EQ(state.Seats[0].Dynamite, 0);
  EXPECT_EQ(state.Seats[0].CaughtKind, -1);
  EXPECT_EQ(Seat(0).DynamiteCount(), 0);

  SpawnRecord spawn{};
  // A zeroed entry would name slot 0, which is a real slot, so unused entries have to be set to
  // -1.
  for (int32_t& slot : spawn.Slots) slot = -1;
  // Entry and slot are different numbers: entry 0 of the message fills field slot 5, and the count
  // rises from 3 back to 4.
  spawn.Slots[0] = 5;
  spawn.Objects[0] = Nugget(100, 650);
  spawn.Trailer[0] = 77;
  Relay(GM_SPAWN, spawn);
  EXPECT_EQ(state.Game.Objects[5].Kind, 0);
  EXPECT_EQ(state.Game.ObjectCount, 4);
  EXPECT_EQ(state.Game.SpawnTrailer[0], 77);
  EXPECT_TRUE(scene.FieldSprite(5)->IsVisible());
  EXPECT_LT(scene.FieldSprite(5)->GetAlpha(), 1.0) << "a new object fades in";

  // A stick is still paid for when the seat has all three.
  ItemAwardRecord award{};
  award.Seat = 1;
  award.Kind = 14;
  award.Costs[0] = 30;
  state.Seats[1].Score = 200;
  state.Seats[1].Dynamite = 3;
  Relay(GM_ITEM_AWARD, award);
  EXPECT_EQ(state.Seats[1].Dynamite, 3);
  EXPECT_EQ(state.Seats[1].Score, 170);
  EXPECT_EQ(Seat(1).ShownScore(), 170);
  award.Kind = 16;
  // The price depends on the kind. Kind 16 takes Costs[2], so 170 becomes 120; Costs[0] still
  // holds 30 and is not charged again.
  award.Costs[2] = 50;
  Relay(GM_ITEM_AWARD, award);
  EXPECT_EQ(state.Seats[1].Buff, 2);
  EXPECT_EQ(state.Seats[1].BuffState, 3);
  EXPECT_EQ(state.Seats[1].Score, 120);
}

TEST_F(RelayedMessages, ResetsResumesFreezesAndRopeCuts) {
  PlayRound();
  Relay(GM_FIRE, FireRecord{1, 22, 10});
  ASSERT_TRUE(RunUntil([&] { return !Seat(1).Hook()->IsMoving(); }, 2000, 1));
  // Seat 1 may not keep slot 1: the object stays on the field but is marked uncatchable, and the
  // hook travels on.
  Relay(GM_HOOK_RESUME, HookResumeRecord{1, 1});
  EXPECT_EQ(state.Game.Objects[1].Catchable, 0);
  EXPECT_TRUE(Seat(1).Hook()->IsMoving()) << "the refused grab lets the hook extend on";
  Relay(GM_SEAT_RESET, SeatRecord{1});
  EXPECT_EQ(state.Seats[1].HookState, 1);
  EXPECT_TRUE(Seat(1).Hook()->IsSwinging());

  RopeCutRecord cut{};
  // The arrays are read side by side. Seat 1 comes with slot -1 and so has no catch to give back;
  // seat 2 comes with slot 7 and the nugget that returns there. No grab was relayed in this test,
  // so the count goes from 4 to 5.
  cut.Seats[0] = 1;
  cut.Seats[1] = 2;
  cut.Slots[0] = -1;
  cut.Slots[1] = 7;
  cut.Objects[1] = Nugget(0, 0);
  Relay(GM_ROPE_CUT, cut);
  EXPECT_TRUE(Seat(1).IsRopeCut());
  EXPECT_TRUE(Seat(2).IsRopeCut());
  EXPECT_EQ(state.Game.Objects[7].Kind, 0) << "the second seat's catch is back on the field";
  EXPECT_EQ(state.Game.ObjectCount, 5);
  PressKey(0x28);
  Relay(GM_ROPE_CUT_OVER, SeatRecord{1});
  EXPECT_FALSE(Seat(1).IsRopeCut());

  // A freeze item hangs on the hook at pull speed 0 until its freeze is over.
  Relay(GM_FIRE, FireRecord{0, 22, 10});
  ASSERT_TRUE(RunUntil([&] { return !Seat(0).Hook()->IsMoving(); }, 2000, 1));
  // PullSpeed keeps its zero, which is why the rope length must not change during the 500 ms that
  // follow.
  GrabRecord grab{};
  grab.Seat = 0;
  grab.Slot = 0;
  grab.RopeLength = static_cast<int32_t>(Seat(0).Hook()->RopeLength());
  Relay(GM_GRAB, grab);
  Seat(0).SetFrozen();
  RunFor(500);
  EXPECT_DOUBLE_EQ(Seat(0).Hook()->RopeLength(), grab.RopeLength);
  // The record carries seat 0, kind 35 and pull speed 4. The hook's speed becomes -4, as pulling
  // in counts as negative.
  Relay(GM_FREEZE_OVER, FreezeOverRecord{0, 35, 4});
  EXPECT_FALSE(Seat(0).IsFrozen());
  EXPECT_DOUBLE_EQ(Seat(0).Hook()->Speed(), -4.0);
  EXPECT_TRUE(Seat(0).Hook()->IsMoving());
}

TEST_F(RelayedMessages, TableMessages) {
  PlayRound();
  ReadyRecord ready{};
  // The message names chair 1, but the marks of all three chairs are taken from the flags, which
  // is why chair 2 shows as ready too.
  ready.Chair = 1;
  ready.ReadyFlags[1] = 1;
  ready.ReadyFlags[2] = 1;
  Relay(GM_READY, ready);
  EXPECT_EQ(scene.ReadyMark(0), 0);
  EXPECT_EQ(scene.ReadyMark(1), 1);
  EXPECT_EQ(scene.ReadyMark(2), 1);
  Relay(GM_PING);
  EXPECT_EQ(connection.Codes(), std::vector<int32_t>{GM_PONG});
  Relay(GM_CONNECTION_LOST);
  EXPECT_EQ(client.lost, 0) << "another client's guard does not end this one";
  Relay(GM_PLAYER_DROPPED, SeatRecord{1});
  ASSERT_EQ(client.notices.size(), 1u);
  EXPECT_NE(client.notices[0].find("矿工乙掉线了"), std::string::npos);
  // One flag for each chair; the 0 for chair 1 is what puts the offline mark into the notice.
  Relay(GM_ONLINE_QUERY, OnlineQueryRecord{{1, 0, 1}});
  EXPECT_NE(client.notices.back().find("[离线]"), std::string::npos);
}

// A name is the player's own choice: in the chat notices it stays text, so it
// can neither colour the line nor become a link or a download.
TEST_F(RelayedMessages, NamesInTheNoticesAreText) {
  client.players[1].name = "<url_load=http://127.0.0.1:9/a.gif>#r乙";
  PlayRound();
  // Each angle bracket and each # of the name gets a # in front, which makes it plain text to the
  // chat.
  const std::string shown = "#<url_load=http://127.0.0.1:9/a.gif#>##r乙";
  Relay(GM_PLAYER_DROPPED, SeatRecord{1});
  Relay(GM_PLAYER_RETURNED, SeatRecord{1});
  Relay(GM_ONLINE_QUERY, OnlineQueryRecord{{1, 1, 1}});
  // One notice for each of the three messages; without this count the loop below could pass on an
  // empty list.
  ASSERT_EQ(client.notices.size(), 3u);
  for (const std::string& notice : client.notices) {
    EXPECT_NE(notice.find(shown), std::string::npos) << notice;
  }
}

TEST_F(RelayedMessages, BadIndicesAreDroppedWithOneLogLine) {
  PlayRound();
  // Taken after the round has begun, so the comparison at the end covers only what the bad
  // messages might have changed.
  const TableStateRecord before = state;
  struct Case {
    int32_t code;
    std::vector<uint8_t> payload;
  };
  GrabRecord grab{};
  grab.Seat = 1;
  grab.Slot = 25;
  ItemAwardRecord award{};
  award.Seat = 0;
  award.Kind = 19;
  // Chair 3 is one past the last chair. The other cases use slot 25, item kind 19, slot -1 and a
  // score message of only four bytes.
  const auto fire = RecordBytes(FireRecord{3, 22, 10});
  const auto grabBytes = RecordBytes(grab);
  const auto awardBytes = RecordBytes(award);
  const auto resume = RecordBytes(HookResumeRecord{0, -1});
  const Case cases[] = {
      {GM_FIRE, {fire.begin(), fire.end()}},
      {GM_GRAB, {grabBytes.begin(), grabBytes.end()}},
      {GM_ITEM_AWARD, {awardBytes.begin(), awardBytes.end()}},
      {GM_HOOK_RESUME, {resume.begin(), resume.end()}},
      {GM_SCORE, {1, 0, 0, 0}},  // shorter than its record
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so that a message logged twice cannot make up for one that
    // was not logged.
    LogCapture log;
    game.OnGameMessage(BuildGameMessage(GameMessageEnvelope{.Code = c.code}, c.payload));
    EXPECT_EQ(LogCapture::Lines().size(), 1u) << c.code;
  }
  EXPECT_EQ(std::memcmp(&before, &state, sizeof state), 0) << "nothing changed";
}

TEST_F(RelayedMessages, ALookerOnNeverSendsAPlayMessage) {
  // Set before the round begins, since clearing the look notices is part of starting it.
  client.lookerOn = true;
  PlayRound();
  EXPECT_GT(client.lookNoticesCleared, 0) << "its field was cleared for the new round";
  PressKey(0x28);  // fire
  PressKey(0x26);  // dynamite
  GrabRecord grab{};
  grab.Seat = 0;
  // The hit, the hook's return and the end of a freeze are posted directly, so the test need not
  // bring about a real catch to reach the handlers that send for a player.
  scene.World().PostMessage(kEvHookHit, MessageData::Own(std::make_unique<SceneGrabBlock>(grab)));
  scene.World().PostMessage(kEvHookBack, MessageData::Own(std::make_unique<SceneSeatBlock>(0)));
  Seat(0).SetFrozen();
  scene.World().PostMessage(kEvFreezeOver, MessageData::Own(std::make_unique<SceneSeatBlock>(0)));
  RunFor(100);
  // Past the clock's end and its 30 s guard: no time-up, no spawn, no lost connection.
  RunFor(100000, 100);
  // The 100100 ms cover the 60000 ms round and the 30000 ms guard with about ten seconds to spare.
  EXPECT_TRUE(connection.sent.empty());
  EXPECT_EQ(client.lost, 0);
}

TEST_F(RelayedMessages, AnOwnShotWithoutEchoSwingsOnAfterThreeSeconds) {
  PlayRound();
  // A shot needs a swinging hook, so the key has to wait for one.
  ASSERT_TRUE(RunUntil([&] { return Seat(0).Hook()->IsSwinging(); }, 1000));
  PressKey(0x28);
  EXPECT_EQ(connection.Codes(), std::vector<int32_t>{GM_FIRE});
  EXPECT_FALSE(Seat(0).Hook()->IsSwinging()) << "it waits for the echo";
  PressKey(0x28);
  EXPECT_EQ(connection.sent.size(), 1u) << "a second press does nothing";
  // Each key press also runs 5 ms, so about 2910 ms have passed at the first check and 3210 ms at
  // the second, on either side of the three seconds.
  RunFor(2900);
  EXPECT_FALSE(Seat(0).Hook()->IsSwinging());
  RunFor(300);
  EXPECT_TRUE(Seat(0).Hook()->IsSwinging());
}

// The echo of the last stamped message for the own chair is a delay sample;
// messages without the stamp (the ping) leave it alone, stamped ones take it.
TEST_F(RelayedMessages, TheOwnEchoOfTheLastStampedMessageMeasuresTheDelay) {
  PlayRound();
  ASSERT_TRUE(RunUntil([&] { return Seat(0).Hook()->IsSwinging(); }, 1000));
  PressKey(0x28);
  RunFor(120);
  // Sends an unstamped message between the shot and its echo; the shot must remain the one being
  // timed.
  game.Round().CheckOnline();
  Relay(GM_FIRE, FireRecord{0, Seat(0).Hook()->Phase(), 10});
  // Only the 120 ms count, not the 5 ms that PressKey runs itself. As the first sample it is also
  // the average.
  EXPECT_EQ(state.Seats[0].DelayMs, 120);
  EXPECT_EQ(scene.DelayAverage(), 120);

  // A freeze end sent after the shot: the shot's echo is no sample any more.
  Relay(GM_SEAT_RESET, SeatRecord{.Seat = 0});
  ASSERT_TRUE(RunUntil([&] { return Seat(0).Hook()->IsSwinging(); }, 1000));
  PressKey(0x28);
  Seat(0).SetFrozen();
  scene.World().PostMessage(kEvFreezeOver, MessageData::Own(std::make_unique<SceneSeatBlock>(0)));
  // Long enough that a wrongly taken sample would be at least 400 and could not pass for the
  // earlier 120.
  RunFor(400);
  ASSERT_EQ(connection.Codes().back(), GM_FREEZE_OVER);
  Relay(GM_FIRE, FireRecord{0, Seat(0).Hook()->Phase(), 10});
  EXPECT_EQ(state.Seats[0].DelayMs, 120);
}

}  // namespace
