#pragma once
// The game message codes and where a relayed one goes: the table messages to
// the scene's table handler, the play messages to its play handler.

#include <cstdint>

inline constexpr int32_t GM_PLAYER_RETURNED = 19840324;
inline constexpr int32_t GM_PLAYER_DROPPED = 19840325;
inline constexpr int32_t GM_CONNECTION_LOST = 19840326;
// 19840327 is not used.
inline constexpr int32_t GM_PING = 19840328;
inline constexpr int32_t GM_ALIVE = 19840329;
inline constexpr int32_t GM_ONLINE_QUERY = 19840330;
inline constexpr int32_t GM_PONG = 19840331;
inline constexpr int32_t GM_RESERVED_332 = 19840332;
inline constexpr int32_t GM_START_ROUND = 19840333;
inline constexpr int32_t GM_READY = 19840334;
inline constexpr int32_t GM_FIRE = 19840337;
inline constexpr int32_t GM_GRAB = 19840338;
inline constexpr int32_t GM_SCORE = 19840339;
inline constexpr int32_t GM_DYNAMITE = 19840340;
inline constexpr int32_t GM_SPAWN = 19840341;
inline constexpr int32_t GM_TIME_UP = 19840342;
inline constexpr int32_t GM_SEAT_RESET = 19840343;
inline constexpr int32_t GM_ITEM_AWARD = 19840344;
inline constexpr int32_t GM_HOOK_RESUME = 19840345;
inline constexpr int32_t GM_ROPE_CUT = 19840346;
inline constexpr int32_t GM_FREEZE_OVER = 19840347;
inline constexpr int32_t GM_BOSS_SYNC = 19840348;
inline constexpr int32_t GM_ROPE_CUT_OVER = 19840349;

enum class GameMessageRoute { Table, Play, Dropped };

// 19840327, 19840335 and 19840336 are not used and are dropped like any code
// outside the two ranges.
constexpr GameMessageRoute RouteGameMessage(int32_t code) {
  if (code >= GM_PLAYER_RETURNED && code <= GM_READY && code != 19840327) {
    return GameMessageRoute::Table;
  }
  if (code >= GM_FIRE && code <= GM_ROPE_CUT_OVER) return GameMessageRoute::Play;
  return GameMessageRoute::Dropped;
}
