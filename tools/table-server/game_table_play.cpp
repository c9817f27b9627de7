// The game messages of a table's clients: each through the rules, what
// they accept relayed to every client of the table (the sender acts on the
// echo too), what they refuse answered so that the seat moves on.

#include <algorithm>
#include <array>

#include "game/game_message_codes.h"
#include "game/game_payloads.h"
#include "tools/table-server/game_table.h"
#include "shell/hook_game_notify_handler.h"

namespace {

// Clients send some messages staggered by chair (up to a few seconds
// apart); the first within these windows is the one taken.
constexpr int32_t kRopeCutOverWindowMs = 6000;
constexpr int32_t kBossSyncWindowMs = 4000;
// Spawn requests: the regular one is due a spawn period after the last;
// an extra one when the field runs low, at most one a second (hero levels:
// one in 7 s while fewer than 8 objects lie there).
constexpr int32_t kSpawnSlackMs = 500;
constexpr int32_t kExtraSpawnGapMs = 1000;
constexpr int32_t kHeroSpawnGapMs = 7000;

const char* VerdictText(RuleVerdict verdict) {
  switch (verdict) {
    case RuleVerdict::Accepted: return "accepted";
    case RuleVerdict::NotPlaying: return "no round runs";
    case RuleVerdict::BadSeat: return "no such seat or slot";
    case RuleVerdict::WrongHookState: return "the hook is elsewhere";
    case RuleVerdict::TooEarly: return "the intro still runs";
    case RuleVerdict::Frozen: return "frozen";
    case RuleVerdict::RopeCut: return "rope cut";
    case RuleVerdict::EmptySlot: return "the slot is empty";
    case RuleVerdict::Implausible: return "the rope length does not fit the time";
    case RuleVerdict::NoDynamite: return "no dynamite or nothing on the hook";
  }
  return "refused";
}

// The out form of a record, which may be shorter than the in form (the rest
// reads as zero); refused with the game library's log line when shorter
// than `outSize` or out of range.
template <class R>
bool ReadOut(std::span<const uint8_t> payload, size_t outSize, R& out) {
  if (payload.size() < outSize) return ReadRecord(payload, out);  // logs the short record
  std::array<uint8_t, sizeof(R)> block{};
  std::copy_n(payload.begin(), std::min(payload.size(), block.size()), block.begin());
  return ReadRecord(std::span<const uint8_t>(block), out);
}

// What a client names of its own move; everything else is the rules' answer.
FireRecord FireClaim(const FireRecord& sent) { return {.Seat = sent.Seat, .Phase = sent.Phase}; }
GrabRecord GrabClaim(const GrabRecord& sent) {
  return {.Seat = sent.Seat, .Slot = sent.Slot, .RopeLength = sent.RopeLength};
}
ScoreRecord ScoreClaim(const ScoreRecord& sent) {
  return {.Seat = sent.Seat, .Phase = sent.Phase, .Kind = sent.Kind};
}
DynamiteRecord DynamiteClaim(const DynamiteRecord& sent) {
  return {.Seat = sent.Seat, .X = sent.X, .Y = sent.Y};
}

}  // namespace

bool GameTable::OnGameMessage(TableClient& from, const GameMessageEnvelope& envelope) {
  const int32_t code = envelope.Code;
  const std::span<const uint8_t> payload(envelope.Payload, envelope.PayloadLength);
  const int32_t delay = envelope.AverageDelayMs;
  switch (code) {
    case GM_PING:  // the others answer with GM_PONG
      RelayGame(&from, code, payload, delay, &from);
      return true;
    case GM_PONG:
    case GM_ALIVE:
      return true;
    case GM_ONLINE_QUERY:
      return OnOnlineQuery(from);
    default:
      break;
  }
  if (from.lookerOn) {
    Refuse(from, code, "a looker-on does not play");
    return false;
  }
  switch (code) {
    case GM_READY: return OnReady(from);
    case GM_FIRE: return PlayOwnSeat(from, code, payload, delay, &FireClaim, &HookGameRules::Fire);
    case GM_GRAB: return PlayOwnSeat(from, code, payload, delay, &GrabClaim, &HookGameRules::Grab);
    case GM_SCORE: return PlayOwnSeat(from, code, payload, delay, &ScoreClaim, &HookGameRules::ScoreCatch);
    case GM_DYNAMITE:
      return PlayOwnSeat(from, code, payload, delay, &DynamiteClaim, &HookGameRules::UseDynamite);
    case GM_SPAWN: return OnSpawn(from);
    case GM_FREEZE_OVER: return OnFreezeOver(from, payload, delay);
    case GM_ROPE_CUT_OVER: return OnRopeCutOver(from, payload, delay);
    case GM_BOSS_SYNC: return OnBossSync(from, payload, delay);
    // A relayed connection loss would end every client: the server settles instead.
    case GM_TIME_UP:
    case GM_CONNECTION_LOST: return OnTimeUp(from, code);
    default:
      Refuse(from, code, "not a message a client sends");
      return false;
  }
}

bool GameTable::OnReady(TableClient& from) {
  ReadyRecord record;
  record.Chair = from.chair;
  for (int c = 0; c < kChairs; ++c) record.ReadyFlags[c] = chairs_[c].ready ? 1 : 0;
  RelayGameRecord(&from, GM_READY, record);
  return true;
}

void GameTable::ResetSeat(int seat) {
  SeatStateRecord& state = rules_.SeatState(seat);
  state.ShotPhase = 0;
  state.GrabRopeLength = 0;
  state.HookState = 1;
  state.CaughtKind = -1;
}

// A refused shot or claim would leave the seat's hook waiting for an echo
// that never comes, on every client: the seat is reset (the server's copy
// too), or a refused grab lets the hook extend on. Nothing waits for a
// refused dynamite: the hook pulls on as it did.
void GameTable::AnswerRefusal(RuleVerdict verdict, const TableClient& from, int32_t code, int32_t seat,
                              int32_t slot) {
  Refuse(from, code, VerdictText(verdict));
  if (verdict == RuleVerdict::BadSeat || verdict == RuleVerdict::NotPlaying || code == GM_DYNAMITE) return;
  if (code == GM_GRAB) {
    RelayGameRecord(nullptr, GM_HOOK_RESUME, HookResumeRecord{.Seat = seat, .Slot = slot});
  } else {
    ResetSeat(seat);
    RelayGameRecord(nullptr, GM_SEAT_RESET, SeatRecord{.Seat = seat});
  }
}

template <class R>
bool GameTable::PlayOwnSeat(TableClient& from, int32_t code, std::span<const uint8_t> payload,
                            int32_t delayMs, R (*claim)(const R&), RuleVerdict (HookGameRules::*rule)(R&)) {
  R sent;
  if (!ReadRecord(payload, sent)) return false;
  if (sent.Seat != from.chair) {
    Refuse(from, code, "not the sender's seat");
    return false;
  }
  R record = claim(sent);
  const RuleVerdict verdict = (rules_.*rule)(record);
  if (verdict != RuleVerdict::Accepted) {
    int32_t slot = 0;
    if constexpr (requires { record.Slot; }) slot = record.Slot;
    AnswerRefusal(verdict, from, code, record.Seat, slot);
    return false;
  }
  RelayGameRecord(&from, code, record, delayMs);
  return true;
}

bool GameTable::IsSpawnDue() {
  const GameStateRecord& game = rules_.Game();
  const int32_t since = rules_.NowMs() - game.LastSpawnMs;
  if (game.LevelMode == 2) {
    return game.ObjectCount < 8 && rules_.HeroObjectsLeft() > 0 && since >= kHeroSpawnGapMs;
  }
  if (int64_t{since} >= int64_t{game.SpawnPeriodS} * 1000 - kSpawnSlackMs) return true;
  return game.ObjectCount < 4 && since >= kExtraSpawnGapMs;
}

bool GameTable::OnSpawn(TableClient& from) {
  if (!IsRoundRunning()) {
    Refuse(from, GM_SPAWN, "no round runs");
    return false;
  }
  if (!IsSpawnDue()) {
    Refuse(from, GM_SPAWN, "taken already");
    return false;
  }
  SpawnRecord record;
  if (!rules_.Spawn(record, 0)) return false;
  RelayGameRecord(&from, GM_SPAWN, record);
  return true;
}

bool GameTable::OnFreezeOver(TableClient& from, std::span<const uint8_t> payload, int32_t delayMs) {
  FreezeOverRecord record;
  if (!ReadOut(payload, kFreezeOverRequestSize, record)) return false;
  record.PullSpeed = 0;
  // Every client sends it; the rules take the first and refuse the rest.
  const RuleVerdict verdict = rules_.FreezeOver(record);
  if (verdict != RuleVerdict::Accepted) {
    Refuse(from, GM_FREEZE_OVER, verdict == RuleVerdict::WrongHookState ? "taken already" : VerdictText(verdict));
    return false;
  }
  RelayGameRecord(&from, GM_FREEZE_OVER, record, delayMs);
  return true;
}

bool GameTable::TakeOnce(int32_t code, int32_t seat, int32_t windowMs) {
  const int32_t now = rules_.NowMs();
  auto [it, fresh] = takenAtMs_.try_emplace({code, seat}, now);
  if (!fresh) {
    if (now - it->second < windowMs) return false;
    it->second = now;
  }
  return true;
}

bool GameTable::OnRopeCutOver(TableClient& from, std::span<const uint8_t> payload, int32_t delayMs) {
  SeatRecord record;
  if (!ReadRecord(payload, record)) return false;
  if (!IsRoundRunning()) {
    Refuse(from, GM_ROPE_CUT_OVER, "no round runs");
    return false;
  }
  if (!TakeOnce(GM_ROPE_CUT_OVER, record.Seat, kRopeCutOverWindowMs)) {
    Refuse(from, GM_ROPE_CUT_OVER, "taken already");
    return false;
  }
  ResetSeat(record.Seat);
  RelayGameRecord(&from, GM_ROPE_CUT_OVER, record, delayMs);
  return true;
}

bool GameTable::OnBossSync(TableClient& from, std::span<const uint8_t> payload, int32_t delayMs) {
  BossSyncRecord record;
  if (!ReadRecord(payload, record)) return false;
  if (!IsRoundRunning() || rules_.Game().LevelMode != 2) {
    Refuse(from, GM_BOSS_SYNC, "no hero round runs");
    return false;
  }
  if (!TakeOnce(GM_BOSS_SYNC, -1, kBossSyncWindowMs)) {
    Refuse(from, GM_BOSS_SYNC, "taken already");
    return false;
  }
  // The boss turned at the reporter's wall: every client takes its place
  // and the rules' next direction.
  rules_.MoveBoss(true);
  record.Direction = rules_.Game().BossDirection;
  record.NextDirection = rules_.Game().BossNextDirection;
  RelayGameRecord(&from, GM_BOSS_SYNC, record, delayMs);
  return true;
}

bool GameTable::OnTimeUp(TableClient& from, int32_t code) {
  if (!IsRoundRunning()) {
    Refuse(from, code, "settled already");
    return false;
  }
  if (!Settle(code == GM_TIME_UP ? "time-up" : "connection-lost")) {
    Refuse(from, code, "the round's time is not up");
    return false;
  }
  return true;
}

bool GameTable::OnOnlineQuery(TableClient& from) {
  OnlineQueryRecord record;
  for (int c = 0; c < kChairs; ++c) record.Online[c] = chairs_[c].client != nullptr ? 1 : 0;
  Send(from, NTF_GAME_MESSAGE, GameBody(nullptr, GM_ONLINE_QUERY, RecordBytes(record), 0));
  return true;
}
