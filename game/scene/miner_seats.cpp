/*
 * Passes the scene's calls on to the seat of a chair. CreateSeat hands a new seat to the world,
 * which owns it, and keeps a plain pointer in seats_. The other calls that name a chair look it up
 * through Seat and do nothing, or return an empty name, when it is null, so they may come before
 * the seats exist.
 */
#include "game/scene/miner_seats.h"

#include <memory>

#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "game/game_limits.h"
#include "game/scene/hook_game.h"
#include "game/scene/miner_seat.h"

MinerSeat* MinerSeats::Seat(int chair) const { return IsSeat(chair) ? seats_[chair] : nullptr; }

void MinerSeats::CreateSeat(int chair, int viewPosition) {
  if (!IsSeat(chair)) return;
  GameScene& scene = game_.Scene();
  MinerSeat* seat = scene.World().RegisterObject(std::make_unique<MinerSeat>(game_));
  seats_[chair] = seat;
  seat->Init(chair, viewPosition, game_.Client().PlayerAt(chair));
  // Chairs 0, 1 and 2 start at x 250, 390 and 530.
  seat->MoveSeat(250 + 140 * chair, 205);
  seat->ShowArrow(chair == scene.GetOwnChair());
}

void MinerSeats::MoveSeat(int chair, int x, int y) {
  if (MinerSeat* seat = Seat(chair)) seat->MoveSeat(x, y);
}

std::string MinerSeats::PlayerName(int chair) const {
  const MinerSeat* seat = Seat(chair);
  return seat != nullptr ? seat->Name() : std::string();
}

void MinerSeats::Refresh(int chair) {
  if (MinerSeat* seat = Seat(chair)) seat->Refresh(game_.Client().PlayerAt(chair), game_.Scene().ChairToView(chair));
}

void MinerSeats::SetPlayer(int chair, const SeatPlayer& player) {
  if (MinerSeat* seat = Seat(chair)) seat->SetPlayer(player, chair, game_.Scene().ChairToView(chair));
}

void MinerSeats::ClearPlayer(int chair) {
  if (MinerSeat* seat = Seat(chair)) seat->ClearPlayer();
}

void MinerSeats::HideReadySign(int chair) {
  if (MinerSeat* seat = Seat(chair)) seat->ShowReadySign(false);
}

void MinerSeats::SetNameColour(int chair, uint32_t colour) {
  if (MinerSeat* seat = Seat(chair)) seat->SetNameColour(colour);
}

// The caller knows just the hook's entity, so the seat is found by comparing ids.
void MinerSeats::PlayRopeAnimation(uint32_t hookEntityId) {
  for (MinerSeat* seat : seats_) {
    if (seat != nullptr && seat->Hook() != nullptr && seat->Hook()->GetEntityId() == hookEntityId) {
      seat->PlayPulling();
    }
  }
}

void MinerSeats::StepOwnMiner() {
  MinerSeat* seat = Seat(game_.OwnChair());
  Entity* miner = seat != nullptr ? seat->Character() : nullptr;
  if (miner == nullptr) return;
  // Frame 17 is followed by 1, so frame 0 is not part of the cycle.
  const int next = AnimEntity::GetFrame(*miner) + 1;
  AnimEntity::SetFrame(*miner, next > 17 ? 1 : next);
  miner->Refresh();
}
