#pragma once
// The scene's play requests. Through a server they go out as game messages
// and the game acts on the server's echo. In the stand-alone game the table
// rules decide in place of the server, and an accepted request comes back to
// the hook as if the server had relayed it.

#include <cstdint>

#include "game/game_message.h"
#include "game/game_payloads.h"
#include "game/round_result.h"

class GameMessageSender;
class HookGameRules;
class HookPart;

inline constexpr int kPlayAnswerOk = 10;
inline constexpr int kPlayAnswerRefused = 10100;

class PlaySender {
 public:
  // Through the server's connection.
  void SetConnection(GameMessageSender* connection) { connection_ = connection; }
  // Non-null: the stand-alone game, decided by these rules.
  void SetStandaloneRules(HookGameRules* rules) { rules_ = rules; }
  bool IsStandalone() const { return rules_ != nullptr; }
  // Where stand-alone echoes go.
  void SetEchoTarget(HookPart* hook) { hook_ = hook; }

  // Stand-alone: fire and grab answer 10 whatever the rules decide; score
  // and dynamite answer 10100 when refused. Through the server: its answer.
  int SendFire(const FireRecord& request);
  int SendGrab(const GrabRecord& request);
  int SendScore(const ScoreRecord& request);
  int SendDynamite(const DynamiteRecord& request);
  // Stand-alone: the rules' answer always goes to the hook.
  int SendSpawn();
  // Stand-alone: the round is settled once its time is up; true with the
  // result when it was settled by this call.
  bool SendTimeUp(RoundResultRecord& result);
  int SendFreezeOver(const FreezeOverRecord& request);
  // Messages that only a server takes (GM_ALIVE, GM_ONLINE_QUERY, GM_ROPE_CUT_OVER,
  // GM_BOSS_SYNC ...); nothing in the stand-alone game.
  int SendToServer(int32_t code, const uint8_t* payload, size_t size);

 private:
  template <class R>
  int Relay(int32_t code, const R& record);
  void Echo(int32_t code, const GameMessagePayload& payload);

  GameMessageSender* connection_ = nullptr;
  HookGameRules* rules_ = nullptr;
  HookPart* hook_ = nullptr;
};
