/*
 * Each request takes one of two ways, chosen by whether rules_ is set. Without rules, the record
 * is turned into bytes and passes through SendGameMessage, which stamps it, and SendToServer,
 * which hands it to the connection and returns its answer. With rules, a copy of the request is
 * judged on the spot and Echo passes the accepted copy to the hook. That echo runs inside the Send
 * call, so the hook's handler has finished before the caller gets its answer.
 */
#include "game/scene/play_sender.h"

#include <memory>
#include <span>

#include "game/game_log.h"
#include "game/game_message.h"
#include "game/game_message_codes.h"
#include "game/record_io.h"
#include "game/rules/hook_game_rules.h"
#include "game/rules/player_entry.h"
#include "game/scene/game_message_sender.h"
#include "game/scene/scene_parts.h"

template <class R>
int PlaySender::Relay(int32_t code, const R& record) {
  const auto bytes = RecordBytes(record);
  return SendGameMessage(code, bytes.data(), bytes.size());
}

int PlaySender::SendGameMessage(int32_t code, const uint8_t* payload, size_t size) {
  // Leaves before the stamp: with no server there is no relay whose delay could be measured. The
  // stamp itself is set before the send, so a quick relay cannot arrive ahead of it.
  if (rules_ != nullptr) return 0;
  if (stamp_) stamp_(code);
  return SendToServer(code, payload, size);
}

int PlaySender::SendToServer(int32_t code, const uint8_t* payload, size_t size) {
  if (rules_ != nullptr) return 0;
  if (connection_ == nullptr) {
    GameLog("game message %d not sent: no connection", code);
    return kPlayAnswerRefused;
  }
  return connection_->SendGameMessage(code, std::span<const uint8_t>(payload, size));
}

void PlaySender::Echo(int32_t code, const GameMessagePayload& payload) {
  if (hook_ == nullptr) {
    GameLog("stand-alone echo %d: no hook to take it", code);
    return;
  }
  hook_->OnPlayMessage(ReceivedGameMessage{GameMessageRoute::Play, code, payload});
}

bool PlaySender::SeatOwnPlayer(int chair, int32_t userKey) {
  if (rules_ == nullptr) return false;
  auto entry = std::make_unique<PlayerEntry>();
  entry->userKey = userKey;
  return rules_->SeatPlayer(chair, std::move(entry));
}

int PlaySender::StartOwnRound(const RoundParameters& params) {
  if (rules_ == nullptr) return 0;
  // Stays -1 in the log when the rules name no chair.
  int refusedChair = -1;
  const int code = rules_->StartWithSeatedChairs(refusedChair, params);
  if (code != kStartOk) GameLog("stand-alone round not started: %d (chair %d)", code, refusedChair);
  return code;
}

// A refused shot or claim would leave the own hook waiting for an echo that
// never comes: the seat is reset, or a refused grab lets the hook extend on.
void PlaySender::AnswerRefusal(RuleVerdict verdict, int32_t code, int32_t seat, int32_t slot) {
  // These two verdicts echo nothing: a bad seat cannot be reset, and outside a round no hook is
  // waiting.
  if (verdict == RuleVerdict::BadSeat || verdict == RuleVerdict::NotPlaying) return;
  if (code == GM_HOOK_RESUME) {
    Echo(code, HookResumeRecord{.Seat = seat, .Slot = slot});
  } else {
    Echo(code, SeatRecord{.Seat = seat});
  }
}

int PlaySender::SendFire(const FireRecord& request) {
  if (rules_ == nullptr) return Relay(GM_FIRE, request);
  // The rules judge this copy, and the echo carries it as they leave it, not the caller's request.
  FireRecord record = request;
  const RuleVerdict verdict = rules_->Fire(record);
  if (verdict == RuleVerdict::Accepted) {
    Echo(GM_FIRE, record);
  } else {
    AnswerRefusal(verdict, GM_SEAT_RESET, record.Seat, 0);
  }
  return kPlayAnswerOk;
}

int PlaySender::SendGrab(const GrabRecord& request) {
  if (rules_ == nullptr) return Relay(GM_GRAB, request);
  GrabRecord record = request;
  const RuleVerdict verdict = rules_->Grab(record);
  if (verdict == RuleVerdict::Accepted) {
    Echo(GM_GRAB, record);
  } else {
    // Only GM_HOOK_RESUME carries a slot, so the grab's slot is passed on here while the seat
    // resets pass 0.
    AnswerRefusal(verdict, GM_HOOK_RESUME, record.Seat, record.Slot);
  }
  return kPlayAnswerOk;
}

int PlaySender::SendScore(const ScoreRecord& request) {
  if (rules_ == nullptr) return Relay(GM_SCORE, request);
  ScoreRecord record = request;
  const RuleVerdict verdict = rules_->ScoreCatch(record);
  if (verdict != RuleVerdict::Accepted) {
    AnswerRefusal(verdict, GM_SEAT_RESET, record.Seat, 0);
    return kPlayAnswerRefused;
  }
  Echo(GM_SCORE, record);
  return kPlayAnswerOk;
}

int PlaySender::SendDynamite(const DynamiteRecord& request) {
  if (rules_ == nullptr) return Relay(GM_DYNAMITE, request);
  DynamiteRecord record = request;
  // A refusal echoes nothing here, so the answer code is the caller's only sign of it.
  if (rules_->UseDynamite(record) != RuleVerdict::Accepted) return kPlayAnswerRefused;
  Echo(GM_DYNAMITE, record);
  return kPlayAnswerOk;
}

int PlaySender::SendSpawn() {
  if (rules_ == nullptr) return SendGameMessage(GM_SPAWN, nullptr, 0);
  // While no round is played the answer is empty: nothing to place.
  SpawnRecord record;
  if (rules_->Spawn(record, 0)) Echo(GM_SPAWN, record);
  return kPlayAnswerOk;
}

bool PlaySender::SendTimeUp(RoundResultRecord& result) {
  if (rules_ == nullptr) {
    SendGameMessage(GM_TIME_UP, nullptr, 0);
    // With a server, false means only that nothing was settled in this call; result is left
    // untouched.
    return false;
  }
  return rules_->SettleRound(result);
}

int PlaySender::SendBossSync(const BossSyncRecord& request) {
  if (rules_ == nullptr) return Relay(GM_BOSS_SYNC, request);
  // The boss moves before the record is read, so the echoed directions are those after the step.
  // Position, angle and wall flags come back as the client sent them.
  rules_->MoveBoss(true);
  const GameStateRecord& game = rules_->Game();
  Echo(GM_BOSS_SYNC, BossSyncRecord{request.WallFlags, request.X, request.Y, game.BossDirection, request.Angle,
                                    game.BossNextDirection});
  return kPlayAnswerOk;
}

int PlaySender::SendFreezeOver(const FreezeOverRecord& request) {
  if (rules_ == nullptr) {
    // Out it carries {seat, kind} only.
    const auto bytes = RecordBytes(request);
    // The whole record is turned into bytes, but the size passed cuts it to its leading request
    // part.
    return SendGameMessage(GM_FREEZE_OVER, bytes.data(), kFreezeOverRequestSize);
  }
  FreezeOverRecord record = request;
  if (rules_->FreezeOver(record) != RuleVerdict::Accepted) return kPlayAnswerRefused;
  Echo(GM_FREEZE_OVER, record);
  return kPlayAnswerOk;
}
