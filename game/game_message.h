#pragma once
// A relayed game message as the game scene takes it: where it goes, its code
// and its payload record, already checked.

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "game/game_message_codes.h"
#include "game/game_payloads.h"

// Codes whose receiver reads no payload.
struct NoPayload {};

using GameMessagePayload =
    std::variant<NoPayload, SeatRecord, HookResumeRecord, OnlineQueryRecord, ReadyRecord,
                 FireRecord, GrabRecord, ScoreRecord, DynamiteRecord, SpawnRecord,
                 ItemAwardRecord, RopeCutRecord, FreezeOverRecord, BossSyncRecord>;

struct ReceivedGameMessage {
  GameMessageRoute Route = GameMessageRoute::Dropped;  // Table or Play
  int32_t Code = 0;
  GameMessagePayload Payload;
};

// Reads the payload record that `code` carries in from the server. nullopt,
// with a log line, when the payload is shorter than the record or an index
// word is out of range. The payload may be longer than the record.
std::optional<GameMessagePayload> ReadGameMessagePayload(int32_t code,
                                                         std::span<const uint8_t> payload);

// Reads a game message notification: the envelope, the route of its code and
// the code's payload record. nullopt, with a log line, when any of them is
// refused or the code is dropped.
std::optional<ReceivedGameMessage> ReadGameMessage(std::span<const uint8_t> notification);
