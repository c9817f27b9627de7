#pragma once
// The pieces of the game that plug into the scene: the round flow, the
// seats, the hook and the field objects. The scene dispatches its events
// and the relayed game messages to them; while a piece is not plugged in,
// its events are logged and left alone.

#include <cstdint>
#include <string>

#include "game/game_message.h"
#include "game/game_payloads.h"

class Entity;

// Waiting, intro, play, time-up and result.
class RoundFlowPart {
 public:
  virtual ~RoundFlowPart() = default;
  virtual void OnReadyButton() = 0;                  // 210002
  virtual void ShowResultBox() = 0;                  // 210009
  virtual void IntroCountdownStep(int step) = 0;     // 210012
  virtual void FieldTick() = 0;                      // 210019
  virtual void BeginPlay() = 0;                      // 210021
  virtual void StartRound() = 0;                     // 210022
  virtual void OnLoopStarted() = 0;
  // Global initialisation: the round clock restarts, the counters are cleared.
  virtual void OnGlobalInit() = 0;
  // Empties the field; at global initialisation when no round runs.
  virtual void ClearField() = 0;
  // A relayed table message (GM_PLAYER_RETURNED ... GM_READY).
  virtual void OnTableMessage(const ReceivedGameMessage& message) = 0;
  // The round clock's one-second timer.
  virtual void OnRoundClockTimer() = 0;
  // Milliseconds on the round clock.
  virtual uint32_t RoundNow() const = 0;
};

// The three miners at their seats.
class SeatsPart {
 public:
  virtual ~SeatsPart() = default;
  // Builds the seat of the chair at its view position.
  virtual void CreateSeat(int chair, int viewPosition) = 0;
  virtual void MoveSeat(int chair, int x, int y) = 0;
  // The name of the chair's player (GBK), empty for a free chair.
  virtual std::string PlayerName(int chair) const = 0;
  // The seat takes its player's record from the table again.
  virtual void Refresh(int chair) = 0;
  // The chair's player left.
  virtual void ClearPlayer(int chair) = 0;
  virtual void HideReadySign(int chair) = 0;
  // The name label in this colour (COLORREF), redrawn.
  virtual void SetNameColour(int chair, uint32_t colour) = 0;
  // 210011: the seat whose hook is this entity pulls its rope.
  virtual void PlayRopeAnimation(uint32_t hookEntityId) = 0;
  // 210031: the own miner's next frame.
  virtual void StepOwnMiner() = 0;
};

// The own hook and the relayed moves of every hook.
class HookPart {
 public:
  virtual ~HookPart() = default;
  virtual void FireHook() = 0;                        // 210016, Down key
  virtual void UseDynamite() = 0;                     // 210020, Up key
  virtual void OnHookHit(const GrabRecord& grab) = 0; // 210017
  virtual void ClaimScore(int chair) = 0;             // 210018
  virtual void OnDynamiteArrived(const DynamiteRecord& record) = 0;  // 210008
  // 210036, 210037: a freeze or rope cut has lasted its time.
  virtual void OnFreezeTimeUp(int seat) = 0;
  virtual void OnRopeCutTimeUp(int seat) = 0;
  // A relayed play message (GM_FIRE ... GM_ROPE_CUT_OVER).
  virtual void OnPlayMessage(const ReceivedGameMessage& message) = 0;
};

// The field's objects and the hero-mode boss.
class FieldPart {
 public:
  virtual ~FieldPart() = default;
  // Places the 20 field sprites (and in hero mode the boss) at their objects.
  virtual void PlaceFieldSprites() = 0;
  // 210038: the boss sync goes out when one is pending.
  virtual void SendBossSyncWhenPending() = 0;
  virtual void BossFallStep() = 0;      // 210041
  virtual void BombStep() = 0;          // 210042
  virtual void BossApproachStep() = 0;  // 210043
};

// The application's chat view.
class ChatPart {
 public:
  virtual ~ChatPart() = default;
  // Chat markup, GBK.
  virtual void AppendChatText(const std::string& text) = 0;
};

struct SceneParts {
  RoundFlowPart* round = nullptr;
  SeatsPart* seats = nullptr;
  HookPart* hook = nullptr;
  FieldPart* field = nullptr;
  ChatPart* chat = nullptr;
};
