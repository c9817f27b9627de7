#pragma once
// The window messages between the client and the lobby, and the kinds of the
// copy-data records that carry the lobby's payloads.

#include <cstdint>

constexpr uint32_t WM_COPYDATA = 0x004A;

// Client to lobby window.
constexpr uint32_t UM_LOBBY_REGISTER = 0x9105;   // wparam main window, lparam table number
constexpr uint32_t UM_LOBBY_NOTIFY = 0x9107;     // wparam main window, lparam notice word
constexpr uint32_t UM_LOBBY_USER_INFO = 0x9108;  // wparam main window, lparam user id
constexpr uint32_t UM_LOBBY_SIGN = 0x910C;       // wparam wait dialog, lparam request reference

// How long the client waits for the lobby to take a sent message.
constexpr uint32_t kLobbySendTimeoutMs = 5000;

enum LobbyCopyKind : uint32_t {
  LOBBY_CD_ENTER = 1,           // lobby -> main window: EnterData
  LOBBY_CD_LEAVE = 2,           // client -> lobby: LobbyExitNotice, plain
  LOBBY_CD_LOOKER_JOINED = 4,   // lobby -> main window: one looker-on's PlayerRecord
  LOBBY_CD_LEAVE_PLAYING = 5,   // client -> lobby: LobbyExitNotice while a game runs
  LOBBY_CD_PLAYER_LEFT = 6,     // lobby -> main window: PlayerLeftNotice
  LOBBY_CD_USER_DETAILS = 7,    // lobby -> main window: the PlayerRecord asked for
  LOBBY_CD_RESERVED13 = 13,     // lobby -> main window: not acted upon
  LOBBY_CD_SIGN_ANSWER = 14,    // lobby -> wait dialog: SignAnswer
};

// Every kind the lobby sends comes enciphered; the client's own go plain.
constexpr bool IsEncipheredLobbyKind(uint32_t kind) {
  return kind == LOBBY_CD_ENTER || kind == LOBBY_CD_LOOKER_JOINED || kind == LOBBY_CD_PLAYER_LEFT ||
         kind == LOBBY_CD_USER_DETAILS || kind == LOBBY_CD_RESERVED13 ||
         kind == LOBBY_CD_SIGN_ANSWER;
}
