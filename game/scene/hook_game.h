#pragma once
// The hook game put together on its scene: the round clock, the three
// seats, the field, the round flow and the play messages, plugged into the
// GameScene. It is what the hook and the seats read the game through, and
// where the client's notification handler hands the table's news (see
// docs/architecture.md). UI thread only.

#include <cstdint>
#include <memory>
#include <span>

#include "game/scene/field_objects.h"
#include "game/scene/game_scene.h"
#include "game/scene/miner_seat.h"
#include "game/scene/miner_seats.h"
#include "game/scene/play_messages.h"
#include "game/scene/round_clock.h"
#include "game/scene/round_flow.h"
#include "game/scene/table_client.h"

#include "game/rules/table_model.h"

class HookGameRules;

class HookGame : public MinerSeatHost {
 public:
  // `clock` is the round clock's time source (null: the clock in force).
  HookGame(GameScene& scene, TableClient& client, platform::Clock* clock = nullptr);
  ~HookGame() override;
  HookGame(const HookGame&) = delete;
  HookGame& operator=(const HookGame&) = delete;

  // Stand-alone play: the table rules decide in place of a server, and the
  // own player takes the scene's own chair at their table.
  void PlayStandalone(HookGameRules& rules, int32_t userKey, const RoundParameters& parameters);
  bool IsStandalone() const { return scene_.Sender().IsStandalone(); }
  HookGameRules* StandaloneRules() const { return rules_; }
  const RoundParameters& StandaloneParameters() const { return parameters_; }

  // ---- What the client's notification handler calls. ----
  // 229500: a relayed game message (the whole notification, envelope first).
  void OnGameMessage(std::span<const uint8_t> notification) { scene_.OnGameMessage(notification); }
  // 211040: the new table state is stored; the round begins.
  void OnNewRound() { round_.BeginNewRound(); }
  // 211080: the round's 624-byte result, read whole; a shorter one is
  // refused with a log line.
  void OnRoundResult(std::span<const uint8_t> result);
  // 201160: another player is ready.
  void OnPlayerReady(int chair) { round_.MarkSeatReady(chair); }
  // 211011: a player sat down at the chair.
  void OnPlayerSatDown(int chair, const SeatPlayer& player);
  // 211010: the chair's player left.
  void OnUserLeft(int chair) { scene_.OnUserLeft(chair); }
  // 211028: the table's players again.
  void OnTableInfo() { scene_.OnTableInfo(); }
  // 211300: the table was reset.
  void OnTableReset() { scene_.ClearReadyMarks(); }

  // ---- The pieces. ----
  GameScene& Scene() const { return scene_; }
  TableClient& Client() const { return client_; }
  RoundClock& Clock() { return clock_; }
  MinerSeats& Seats() { return seats_; }
  FieldObjects& Field() { return field_; }
  RoundFlow& Round() { return round_; }
  PlayMessages& Plays() { return plays_; }
  bool IsLookerOn() const { return client_.IsLookerOn(); }

  // ---- SwingHookHost and MinerSeatHost. ----
  uint32_t RoundNow() const override { return clock_.Now(); }
  int SwingSpeedFactor() const override { return client_.SwingSpeedFactor(); }
  int OwnChair() const override { return scene_.GetOwnChair(); }
  const GameStateRecord& GameState() const override { return scene_.GetGameState(); }
  PlayAreaOffset Offset() const override { return scene_.Offset(); }
  Entity* FieldSprite(int slot) const override { return scene_.FieldSprite(slot); }
  PictureRef FieldObjectPicture(int slot) const override;
  PictureRef KindPicture(int kind) const override;
  const SeatStateRecord* SeatState(int chair) const override { return scene_.GetSeatState(chair); }
  bool HasGemSlotOption() const override { return client_.HasGemSlotOption(); }

 private:
  GameScene& scene_;
  TableClient& client_;
  mutable RoundClock clock_;
  MinerSeats seats_;
  FieldObjects field_;
  RoundFlow round_;
  PlayMessages plays_;
  HookGameRules* rules_ = nullptr;
  RoundParameters parameters_;
};
