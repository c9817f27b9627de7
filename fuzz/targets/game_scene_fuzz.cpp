// What the server sends a running hook game, fed to a whole game on the game
// host the scene tests use (headless, fake clock, pictures drawn in code): the
// other seats' relayed game messages, new table states, round results, ready
// marks, leaves and resets, with time passing between them. The notification
// handler passes these on as they came (a table state or a round result only
// once it is whole), so the game alone stands between them and its tables.
//
// Input: byte 0 picks the own chair and whether the client looks on; then
// events one after another, each a byte that picks the event, a two-byte
// little-endian length and that many bytes (cut short at the end).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "game/game_log.h"
#include "game/game_message_codes.h"
#include "game/game_message_envelope.h"
#include "game/game_payloads.h"
#include "game/mineral_catalogue.h"
#include "game/record_io.h"
#include "game/round_result.h"
#include "tests/game/scene/round_fixture.h"

namespace {

enum Event : uint8_t {
  kTimePasses,    // 5 ms x (1 + byte 0)
  kGameMessage,   // the whole notification, envelope first
  kPlayMessage,   // byte 0 picks the code; the rest is the payload, put in an envelope
  kNewRound,      // a table state record
  kRoundResult,   // a round result record
  kPlayerReady,   // byte 0: the chair
  kUserLeft,      // byte 0: the chair
  kTableInfo,
  kTableReset,
  kEventCount
};

constexpr int32_t kCodes[] = {
    GM_PLAYER_RETURNED, GM_PLAYER_DROPPED, GM_CONNECTION_LOST, GM_PING,       GM_ALIVE,
    GM_ONLINE_QUERY,    GM_PONG,           GM_START_ROUND,     GM_READY,      GM_FIRE,
    GM_GRAB,            GM_SCORE,          GM_DYNAMITE,        GM_SPAWN,      GM_TIME_UP,
    GM_SEAT_RESET,      GM_ITEM_AWARD,     GM_HOOK_RESUME,     GM_ROPE_CUT,   GM_FREEZE_OVER,
    GM_BOSS_SYNC,       GM_ROPE_CUT_OVER,
};

size_t CodeIndex(int32_t code) { return static_cast<size_t>(std::find(std::begin(kCodes), std::end(kCodes), code) - kCodes); }

class FuzzedGame : public RoundTest {
 public:
  void TestBody() override {}

  void Play(std::span<const uint8_t> input) {
    if (input.empty()) return;
    scene.SetOwnChair(input[0] % 3);
    client.lookerOn = (input[0] & 4) != 0;
    client.players[1] = {"矿工乙", "", 1, false};
    client.players[2] = {"矿工丙", "", 2, false};
    Enter();
    for (size_t at = 1; at + 3 <= input.size();) {
      const size_t length = std::min<size_t>(input[at + 1] | size_t{input[at + 2]} << 8, input.size() - at - 3);
      // A copy of just this event, so that a read past it is seen.
      const std::vector<uint8_t> data(input.begin() + at + 3, input.begin() + at + 3 + length);
      Handle(static_cast<Event>(input[at] % kEventCount), data);
      at += 3 + length;
    }
  }

 private:
  void Handle(Event event, const std::vector<uint8_t>& data) {
    const int chair = data.empty() ? 0 : data[0] % 3;
    switch (event) {
      case kTimePasses:
        RunFor(5 * (1 + (data.empty() ? 0 : data[0])));
        break;
      case kGameMessage:
        game.OnGameMessage(data);
        break;
      case kPlayMessage: {
        if (data.empty()) break;
        GameMessageEnvelope header;
        header.Code = kCodes[data[0] % std::size(kCodes)];
        game.OnGameMessage(BuildGameMessage(header, std::span(data).subspan(1)));
        break;
      }
      case kNewRound:
        if (ReadRecord(data, state)) game.OnNewRound();
        break;
      case kRoundResult:
        game.OnRoundResult(data);
        break;
      case kPlayerReady:
        game.OnPlayerReady(chair);
        break;
      case kUserLeft:
        game.OnUserLeft(chair);
        break;
      case kTableInfo:
        game.OnTableInfo();
        break;
      case kTableReset:
        game.OnTableReset();
        break;
      case kEventCount:
        break;
    }
  }
};

void Put(std::string& out, Event event, std::span<const uint8_t> data) {
  out.push_back(static_cast<char>(event));
  out.push_back(static_cast<char>(data.size() & 0xFF));
  out.push_back(static_cast<char>(data.size() >> 8));
  out.append(reinterpret_cast<const char*>(data.data()), data.size());
}

void Wait(std::string& out, uint8_t steps) { Put(out, kTimePasses, std::vector<uint8_t>{steps}); }

template <class R>
void Relay(std::string& out, int32_t code, const R& record) {
  std::vector<uint8_t> data{static_cast<uint8_t>(CodeIndex(code))};
  const auto bytes = RecordBytes(record);
  data.insert(data.end(), bytes.begin(), bytes.end());
  Put(out, kPlayMessage, data);
}

FieldObject Nugget(int x, int y) { return FieldObject{0, x, y, MineralCatalogue[0].Radius, 0, 0, 0, 0, 1}; }

// A round the server dealt, as the scene tests deal it: four nuggets, every
// seat with one stick; `hero` plays the boss level.
TableStateRecord DealtRound(bool hero) {
  TableStateRecord state{};
  state.StatusFlags = 1;
  state.RoundNo = 3;
  GameStateRecord& g = state.Game;
  g.RoundLengthMs = 60000;
  g.SpawnPeriodS = 1000;
  g.LevelMode = hero ? 2 : 0;
  for (FieldObject& o : g.Objects) o = FieldObject{-1, 0, 0, 0, 0, 0, 0, 0, 1};
  g.Objects[0] = Nugget(250, 500);
  g.Objects[1] = Nugget(390, 600);
  g.Objects[2] = Nugget(530, 400);
  g.Objects[3] = Nugget(700, 650);
  g.ObjectCount = 4;
  for (int s = 0; s < 3; ++s) {
    state.Seats[s].SeatX = 250 + 140 * s;
    state.Seats[s].SeatY = 205;
    state.Seats[s].HookState = 1;
    state.Seats[s].CaughtKind = -1;
    state.Seats[s].Dynamite = 1;
  }
  return state;
}

// The dealt round, seat 1's shot, catch and score, a stick, a spawn, an
// item, a rope cut, then the round's end.
std::string Round(uint8_t setup, bool hero) {
  std::string out(1, static_cast<char>(setup));
  Put(out, kPlayerReady, std::vector<uint8_t>{1});
  Put(out, kNewRound, RecordBytes(DealtRound(hero)));
  Wait(out, 255);
  Wait(out, 255);
  Relay(out, GM_FIRE, FireRecord{1, 22, 10});
  Wait(out, 100);
  GrabRecord grab{};
  grab.Seat = 1;
  grab.Slot = 1;
  grab.PullSpeed = 6;
  grab.RopeLength = 300;
  Relay(out, GM_GRAB, grab);
  Wait(out, 60);
  ScoreRecord score{};
  score.Seat = 1;
  score.Phase = 40;
  score.Score = 100;
  Relay(out, GM_SCORE, score);
  DynamiteRecord dynamite{};
  dynamite.Seat = 2;
  dynamite.X = 250;
  dynamite.Y = 500;
  dynamite.RetractSpeed = -20;
  dynamite.Destroyed[0] = 1;
  Relay(out, GM_DYNAMITE, dynamite);
  SpawnRecord spawn{};
  for (int32_t& slot : spawn.Slots) slot = -1;
  spawn.Slots[0] = 5;
  spawn.Objects[0] = Nugget(100, 650);
  Relay(out, GM_SPAWN, spawn);
  ItemAwardRecord award{};
  award.Seat = 1;
  award.Kind = 14;
  Relay(out, GM_ITEM_AWARD, award);
  RopeCutRecord cut{};
  cut.Seats[0] = 1;
  cut.Seats[1] = 2;
  cut.Slots[0] = -1;
  cut.Slots[1] = 3;
  Relay(out, GM_ROPE_CUT, cut);
  Wait(out, 200);
  Relay(out, GM_ROPE_CUT_OVER, SeatRecord{1});
  Relay(out, GM_FREEZE_OVER, FreezeOverRecord{2, -1, 4});
  Relay(out, GM_BOSS_SYNC, SeatRecord{1});
  RoundResultRecord result{};
  result.RoundCounter = 3;
  result.Money[1] = 100;
  Put(out, kRoundResult, RecordBytes(result));
  Wait(out, 255);
  Put(out, kUserLeft, std::vector<uint8_t>{2});
  Put(out, kTableReset, {});
  Put(out, kTableInfo, {});
  return out;
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  return {Round(0, false), Round(1, true), Round(4 + 2, false)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The refusals' lines would be most of the run's time.
  SetGameLogSink([](const char*) {});
  FuzzedGame game;
  game.Play({data, size});
  return 0;
}
