/*
 * Turns a game message code into the spelling of its constant through one switch, with the decimal
 * number as the fallback, so that a log line can be written for codes that clients make up too.
 * The texts are typed by hand: a renamed constant needs its string changed as well.
 */
#include "tools/table-server/game_code_names.h"

#include "game/game_message_codes.h"

std::string GameCodeName(int32_t code) {
  switch (code) {
    case GM_PLAYER_RETURNED: return "GM_PLAYER_RETURNED";
    case GM_PLAYER_DROPPED: return "GM_PLAYER_DROPPED";
    case GM_CONNECTION_LOST: return "GM_CONNECTION_LOST";
    case GM_PING: return "GM_PING";
    case GM_ALIVE: return "GM_ALIVE";
    case GM_ONLINE_QUERY: return "GM_ONLINE_QUERY";
    case GM_PONG: return "GM_PONG";
    case GM_RESERVED_332: return "GM_RESERVED_332";
    case GM_START_ROUND: return "GM_START_ROUND";
    case GM_READY: return "GM_READY";
    case GM_FIRE: return "GM_FIRE";
    case GM_GRAB: return "GM_GRAB";
    case GM_SCORE: return "GM_SCORE";
    case GM_DYNAMITE: return "GM_DYNAMITE";
    case GM_SPAWN: return "GM_SPAWN";
    case GM_TIME_UP: return "GM_TIME_UP";
    case GM_SEAT_RESET: return "GM_SEAT_RESET";
    case GM_ITEM_AWARD: return "GM_ITEM_AWARD";
    case GM_HOOK_RESUME: return "GM_HOOK_RESUME";
    case GM_ROPE_CUT: return "GM_ROPE_CUT";
    case GM_FREEZE_OVER: return "GM_FREEZE_OVER";
    case GM_BOSS_SYNC: return "GM_BOSS_SYNC";
    case GM_ROPE_CUT_OVER: return "GM_ROPE_CUT_OVER";
    // A new code prints as its number until it gets a case above; -1 gives "-1".
    default: return std::to_string(code);
  }
}
