#pragma once
// The scene's play requests. Through a server they go out as game messages
// and the game acts on the server's echo. In the stand-alone game the table
// rules decide in place of the server, and an accepted request comes back to
// the hook as if the server had relayed it.

#include <cstdint>
#include <functional>

#include "game/game_message.h"
#include "game/game_payloads.h"
#include "game/round_result.h"
#include "game/rules/hook_game_rules.h"
#include "game/rules/table_model.h"

class GameMessageSender;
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
  // Stand-alone: the own player takes its chair at the rules' table, and
  // its round starts over the seated chairs. The start answers the rules'
  // start code (1 when started); 0 when the game is not stand-alone.
  bool SeatOwnPlayer(int chair, int32_t userKey);
  int StartOwnRound(const RoundParameters& params);
  // Where stand-alone echoes go.
  void SetEchoTarget(HookPart* hook) { hook_ = hook; }
  // Told the code of each game message that goes to the server stamped,
  // for the delay of its relay.
  void SetSendStamp(std::function<void(int32_t code)> stamp) { stamp_ = std::move(stamp); }

  // Stand-alone: fire and grab answer 10 whatever the rules decide; score
  // and dynamite answer 10100 when refused. A refused fire or score claim
  // comes back as GM_SEAT_RESET, a refused grab as GM_HOOK_RESUME, as a
  // server answers them. Through the server: its answer.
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
  // Stand-alone: the rules walk their boss on at once and answer with its
  // directions where the client's boss stands, as a server's sync would.
  int SendBossSync(const BossSyncRecord& request);
  // A game message that only a server takes (GM_READY, GM_ROPE_CUT_OVER ...),
  // stamped; nothing in the stand-alone game.
  int SendGameMessage(int32_t code, const uint8_t* payload, size_t size);
  // The same without the stamp: GM_PING, GM_PONG, GM_ALIVE, GM_ONLINE_QUERY
  // and GM_CONNECTION_LOST.
  int SendToServer(int32_t code, const uint8_t* payload, size_t size);

 private:
  template <class R>
  int Relay(int32_t code, const R& record);
  void Echo(int32_t code, const GameMessagePayload& payload);
  void AnswerRefusal(RuleVerdict verdict, int32_t code, int32_t seat, int32_t slot);

  GameMessageSender* connection_ = nullptr;
  HookGameRules* rules_ = nullptr;
  HookPart* hook_ = nullptr;
  std::function<void(int32_t)> stamp_;
};
