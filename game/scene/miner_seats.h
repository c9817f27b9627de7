#pragma once
// The table's three seats, one per chair, as the scene drives them.

#include <array>
#include <cstdint>
#include <string>

#include "game/scene/scene_parts.h"

class HookGame;
class MinerSeat;
struct SeatPlayer;

class MinerSeats : public SeatsPart {
 public:
  explicit MinerSeats(HookGame& game) : game_(game) {}

  void CreateSeat(int chair, int viewPosition) override;
  void MoveSeat(int chair, int x, int y) override;
  std::string PlayerName(int chair) const override;
  void Refresh(int chair) override;
  void ClearPlayer(int chair) override;
  void HideReadySign(int chair) override;
  void SetNameColour(int chair, uint32_t colour) override;
  void PlayRopeAnimation(uint32_t hookEntityId) override;
  void StepOwnMiner() override;

  void SetPlayer(int chair, const SeatPlayer& player);
  // Null for a chair outside 0-2 or before the seats exist.
  MinerSeat* Seat(int chair) const;

 private:
  HookGame& game_;
  std::array<MinerSeat*, 3> seats_{};  // owned by the world
};
