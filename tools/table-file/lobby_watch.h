#pragma once
// What the table server tells the lobby stand-ins, which play the lobby's
// part of the platform: a real lobby hears from its own server who comes to
// watch a table, and passes each newcomer on to the game client. A stand-in
// connects to the table server like a client, sends one watch request
// naming its table, and from then on gets a notice for every looker-on who
// enters or leaves it. Codes above the game's
// own, so a game client never confuses them.

#include <cstdint>

#include "game/record_io.h"

// Request: a LobbyWatchRequest; answered with 0 and a LobbyLookerNotice for
// each looker-on already at the table.
constexpr int32_t REQ_LOBBY_WATCH = 290100;
// Notifications: a LobbyLookerNotice.
constexpr int32_t NTF_LOBBY_LOOKER_JOINED = 290110;
constexpr int32_t NTF_LOBBY_LOOKER_LEFT = 290111;

struct LobbyWatchRequest {
  static constexpr char kWireName[] = "LobbyWatchRequest";

  int32_t RoomId = 0;
  int32_t TableNo = 0;
};

constexpr void Transfer(auto& io, RecordRef<LobbyWatchRequest> auto& r) { io(r.RoomId), io(r.TableNo); }

struct LobbyLookerNotice {
  static constexpr char kWireName[] = "LobbyLookerNotice";

  int32_t UserId = 0;
  int32_t Chair = 0;  // the chair watched
};

constexpr void Transfer(auto& io, RecordRef<LobbyLookerNotice> auto& r) { io(r.UserId), io(r.Chair); }

static_assert(WireSize<LobbyWatchRequest>() == 8 && WireSize<LobbyLookerNotice>() == 8);
