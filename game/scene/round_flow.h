#pragma once
// The life of a round at the table: waiting, getting ready, the intro with
// its countdown, the play with its one-second clock and the pacing of new
// objects, the time-up messages, the result with its chat lines and box, and
// the measured network delay. The state is the stored table record's running
// bit, its PlayedMs and what is shown. UI thread only.

#include <cstdint>

#include "game/round_result.h"
#include "game/scene/network_delay.h"
#include "game/scene/scene_parts.h"

class HookGame;

class RoundFlow : public RoundFlowPart {
 public:
  static constexpr int kLostAfterSeconds = 30;

  explicit RoundFlow(HookGame& game) : game_(game) {}

  // RoundFlowPart.
  void OnReadyButton() override;
  void ShowResultBox() override;
  void IntroCountdownStep(int step) override;
  void FieldTick() override;
  void BeginPlay() override;
  void StartRound() override;
  void OnLoopStarted() override;
  void OnGlobalInit() override;
  void ClearField() override;
  void OnTableMessage(const ReceivedGameMessage& message) override;
  void OnRoundClockTimer() override;
  uint32_t RoundNow() const override;

  void MarkSeatReady(int chair);
  // A new table state is stored (211040); stand-alone, the rules' new round.
  void BeginNewRound();
  void OnGameOver(const RoundResultRecord& result);
  void SendTimeUp();
  // Stand-alone: a round the rules call over (its target met, a hero field
  // cleared) is settled at once, as a server would.
  void SettleWhenOver();
  // "/check online": GM_PING now, GM_ONLINE_QUERY in 3 s.
  void CheckOnline();
  void SetAutoPlay(bool on) { autoPlay_ = on; }
  bool IsAutoPlay() const { return autoPlay_; }
  bool IsSpawnDue();
  // A spawn arrived at `now`: the regular spawn base moves on when due.
  void AdvanceSpawnBase(uint32_t now);
  // A relayed message of the own chair: a delay sample when it was the last one sent.
  void UpdateNetworkDelay(int seat, int32_t code);
  NetworkDelay& Delay() { return delay_; }
  int TimeUpCounter() const { return timeUpCounter_; }
  const RoundResultRecord& LastResult() const { return result_; }
  // The result of a flying-saucer round whose hero round is due: the result
  // box presses the start button by itself.
  bool NextRoundStartsByItself() const;

 private:
  // Spawn pacing and the field tick start; the field, seats and canvases are placed.
  void SetUpField();
  void PlayIntro();
  void DrawTargetAndTime();
  void StartFieldTick();
  void StopFieldTick();
  // A player's name as it may stand in chat markup: names come from outside.
  std::string ChatName(int chair) const;
  void ShowResultText(const RoundResultRecord& result);
  void ShowHitRate(const RoundResultRecord& result);
  bool SeatWon(int chair, const RoundResultRecord& result) const;
  void SpawnPacing();
  void AutoPlayStep();
  void ShowDelayText();
  void OnStandaloneReady();

  HookGame& game_;
  NetworkDelay delay_;
  uint32_t spawnBase_ = 0;
  uint32_t lastExtraSpawn_ = 0;
  uint32_t fieldTick_ = 0;
  int timeUpCounter_ = 0;
  bool timeUpSent_ = false;
  bool autoPlay_ = false;
  RoundResultRecord result_{};
};
