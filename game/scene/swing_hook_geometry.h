#pragma once
// The hook's pendulum and reach: the angle of a swing phase, the tip on the
// rope, and which field object the tip touches.

#include <cstdint>
#include <functional>

#include "game/game_payloads.h"
#include "game/table_state.h"

inline constexpr double kDegreesToRadians = 0.017453292222222222;

// The angle in degrees for the folded phases 0-44, from straight down,
// positive to the right; it slows at both ends.
extern const double SwingAngleTable[45];

// The angle of phase 0-89: out over 0-44 and back over 45-89. A phase outside
// that range is taken modulo 90.
double SwingAngle(int phase);

// Half away from zero, the fraction dropped.
int RoundHalfAway(double value);

struct HookPoint {
  int x = 0;
  int y = 0;
};

// The point `length` along the rope at `degrees` from the origin, y downwards.
HookPoint PointOnRope(int originX, int originY, double degrees, double length);

// In hero mode the objects turn with the boss: the centre of a slot then comes
// from its field sprite (play-area pixels); without a sprite (false) the
// object's own position stands.
using SlotCentre = std::function<bool(int slot, HookPoint& centre)>;

// The lowest of the first `slotCount` field slots whose object the tip touches at `now` (round clock),
// -1 for none. An object can be hit once it is more than 1000 ms old and
// while it is catchable.
int HitSlot(const GameStateRecord& game, uint32_t now, HookPoint tip, const SlotCentre& heroCentre,
            int slotCount);
