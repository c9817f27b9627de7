/*
 * Turns a notification into a routed, typed message in three stages: the envelope, the route of
 * its code, then the record that the code selects. A failure at any stage ends the read, so the
 * caller gets a complete message or nothing.
 */
#include "game/game_message.h"

#include "game/game_message_envelope.h"

namespace {

// R must be one of the variant's alternatives, because the filled record converts to
// GameMessagePayload on return.
template <class R>
std::optional<GameMessagePayload> Read(std::span<const uint8_t> payload) {
  R record;
  if (!ReadRecord(payload, record)) return std::nullopt;
  return record;
}

}  // namespace

std::optional<GameMessagePayload> ReadGameMessagePayload(int32_t code,
                                                         std::span<const uint8_t> payload) {
  switch (code) {
    // These four share one record type, so the variant alone cannot tell them apart; the receiver
    // needs Code as well.
    case GM_PLAYER_RETURNED:
    case GM_PLAYER_DROPPED:
    case GM_SEAT_RESET:
    case GM_ROPE_CUT_OVER:
      return Read<SeatRecord>(payload);
    case GM_ONLINE_QUERY:
      return Read<OnlineQueryRecord>(payload);
    case GM_READY:
      return Read<ReadyRecord>(payload);
    case GM_FIRE:
      return Read<FireRecord>(payload);
    case GM_GRAB:
      return Read<GrabRecord>(payload);
    case GM_SCORE:
      return Read<ScoreRecord>(payload);
    case GM_DYNAMITE:
      return Read<DynamiteRecord>(payload);
    case GM_SPAWN:
      return Read<SpawnRecord>(payload);
    case GM_ITEM_AWARD:
      return Read<ItemAwardRecord>(payload);
    case GM_HOOK_RESUME:
      return Read<HookResumeRecord>(payload);
    case GM_ROPE_CUT:
      return Read<RopeCutRecord>(payload);
    case GM_FREEZE_OVER:
      return Read<FreezeOverRecord>(payload);
    case GM_BOSS_SYNC:
      return Read<BossSyncRecord>(payload);
    // Succeeds whatever the payload holds: GM_PING, for instance, yields NoPayload even when bytes
    // came with it.
    default:
      return NoPayload{};
  }
}

std::optional<ReceivedGameMessage> ReadGameMessage(std::span<const uint8_t> notification) {
  const std::optional<GameMessageEnvelope> envelope = ReadGameMessageEnvelope(notification);
  if (!envelope) return std::nullopt;
  const GameMessageRoute route = RouteGameMessage(envelope->Code);
  // Must come before the payload is read, as an unrouted code would otherwise pass through the
  // default case as a valid NoPayload.
  if (route == GameMessageRoute::Dropped) {
    GameLog("game message code %d dropped", envelope->Code);
    return std::nullopt;
  }
  // The span covers PayloadLength bytes, not the whole array, so the zero fill behind a short
  // payload cannot pass for record data.
  std::optional<GameMessagePayload> payload = ReadGameMessagePayload(
      envelope->Code, std::span(envelope->Payload, envelope->PayloadLength));
  if (!payload) return std::nullopt;  // the record's reader logged why
  return ReceivedGameMessage{route, envelope->Code, std::move(*payload)};
}
