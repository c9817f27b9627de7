#pragma once
// The hook game's own notifications, which only its client and this server
// know; the platform's requests and notifications are in client/.

#include <cstdint>

constexpr int32_t NTF_PLAYER_READY = 201160;  // the sender's SeatIds, 32 bytes
constexpr int32_t NTF_NEW_ROUND = 211040;     // TableStateRecord, 1920 bytes
constexpr int32_t NTF_ROUND_RESULT = 211080;  // RoundResultRecord, 624 bytes
constexpr int32_t NTF_TABLE_RESET = 211300;   // no data
constexpr int32_t NTF_GAME_MESSAGE = 229500;  // GameMessageEnvelope and payload

// The version this server speaks; the client must be the same.
constexpr int32_t kServerVersionMajor = 4;
constexpr int32_t kServerVersionMinor = 0;
// The game's default port.
constexpr uint16_t kDefaultTablePort = 21327;
