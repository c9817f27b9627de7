#pragma once
// The envelope every game message travels in, client to server (relay
// request) and server to client (notification): a 42-byte header, at most
// 256 bytes of payload and two zero bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/record_io.h"

inline constexpr size_t kGameMessageHeaderSize = 42;
inline constexpr size_t kMaxGamePayload = 256;

struct GameMessageEnvelope {
  static constexpr char kWireName[] = "GameMessageEnvelope";

  int32_t SenderUserId = 0;
  int32_t RoomId = 0;
  int32_t TableNo = 0;
  int32_t SenderChair = 0;
  int32_t MinusOne = -1;
  int32_t GameId = 0;
  int32_t Code = 0;
  int32_t Reserved28 = 0;
  int32_t RelayFlag = 0;       // the game always sends 0
  int32_t AverageDelayMs = 0;  // the sender's average network delay
  uint16_t PayloadLength = 0;
  uint8_t Payload[kMaxGamePayload] = {};
  uint8_t Trailer[2] = {};
};

constexpr void Transfer(auto& io, RecordRef<GameMessageEnvelope> auto& r) {
  io(r.SenderUserId), io(r.RoomId), io(r.TableNo), io(r.SenderChair), io(r.MinusOne),
      io(r.GameId), io(r.Code), io(r.Reserved28), io(r.RelayFlag), io(r.AverageDelayMs),
      io(r.PayloadLength), io(r.Payload), io(r.Trailer);
}

// The whole envelope is the 300-byte block the relay request is built in.
static_assert(sizeof(GameMessageEnvelope) == 300 && WireSize<GameMessageEnvelope>() == 300);
static_assert(offsetof(GameMessageEnvelope, SenderUserId) == 0);
static_assert(offsetof(GameMessageEnvelope, RoomId) == 4);
static_assert(offsetof(GameMessageEnvelope, TableNo) == 8);
static_assert(offsetof(GameMessageEnvelope, SenderChair) == 12);
static_assert(offsetof(GameMessageEnvelope, MinusOne) == 16);
static_assert(offsetof(GameMessageEnvelope, GameId) == 20);
static_assert(offsetof(GameMessageEnvelope, Code) == 24);
static_assert(offsetof(GameMessageEnvelope, Reserved28) == 28);
static_assert(offsetof(GameMessageEnvelope, RelayFlag) == 32);
static_assert(offsetof(GameMessageEnvelope, AverageDelayMs) == 36);
static_assert(offsetof(GameMessageEnvelope, PayloadLength) == 40);
static_assert(offsetof(GameMessageEnvelope, Payload) == kGameMessageHeaderSize);
static_assert(offsetof(GameMessageEnvelope, Trailer) == kGameMessageHeaderSize + kMaxGamePayload);

// The relay request's body: the header words of `header` (its payload fields
// are ignored), then `payload`, then two zero bytes: payload length + 44
// bytes. A payload over 256 bytes is cut to 256, with a log line.
std::vector<uint8_t> BuildGameMessage(const GameMessageEnvelope& header,
                                      std::span<const uint8_t> payload);

// Reads a relayed envelope from what arrived. Refused (nullopt, with a log
// line) when the header is incomplete, or its payload length is over 256 or
// more than arrived. The payload bytes past that length are zero.
std::optional<GameMessageEnvelope> ReadGameMessageEnvelope(std::span<const uint8_t> arrived);
