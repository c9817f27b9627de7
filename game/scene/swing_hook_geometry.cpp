/*
 * Turns a swing phase into an angle, an angle and a rope length into a pixel, and a tip pixel into
 * the field slot it touches. The units chain: SwingAngle gives the degrees PointOnRope takes, and
 * PointOnRope gives a HookPoint such as HitSlot tests. No state is kept between calls.
 */
#include "game/scene/swing_hook_geometry.h"

#include <cmath>

#include "game/mineral_catalogue.h"

const double SwingAngleTable[45] = {
    -72,   -71, -69.5, -67.5, -65, -62.5, -60, -57, -54, -51,  -48,  -44.5, -41,  -37.5, -34,
    -30,   -26, -22,   -18,   -13.5, -9,  -4.5, 0,  4.5, 9,    13.5, 18,    22,   26,    30,
    34,    37.5, 41,   44.5,  48,  51,    54,  57,  60,  62.5, 65,   67.5,  69.5, 71,    72,
};

double SwingAngle(int phase) {
  int p = phase % kSwingPhaseCount;
  // The remainder keeps the sign of a negative phase: -1 becomes 89, the last step of the way
  // back.
  if (p < 0) p += kSwingPhaseCount;
  // Both ends are held for two phases: 44 and 45 give 72 degrees, 89 and 0 give -72.
  return SwingAngleTable[p <= 44 ? p : 89 - p];
}

int RoundHalfAway(double value) { return static_cast<int>(value >= 0 ? value + 0.5 : value - 0.5); }

HookPoint PointOnRope(int originX, int originY, double degrees, double length) {
  const double a = degrees * kDegreesToRadians;
  return {originX + RoundHalfAway(std::sin(a) * length), originY + RoundHalfAway(std::cos(a) * length)};
}

int HitSlot(const GameStateRecord& game, uint32_t now, HookPoint tip, const SlotCentre& heroCentre,
            int slotCount) {
  const bool hero = game.LevelMode == 2;
  for (int slot = 0; slot < slotCount && slot < kFieldSlotCount; ++slot) {
    const FieldObject& object = game.Objects[slot];
    // A kind outside the catalogue comes from a broken record: no radius to test.
    if (!IsMineralKind(object.Kind) || object.Catchable == 0) continue;
    if (now - static_cast<uint32_t>(object.AppearMs) <= 1000u) continue;
    HookPoint centre{object.X, object.Y};
    // The result is not looked at, so a callback that returns false must leave the centre as it
    // was.
    if (hero && heroCentre) heroCentre(slot, centre);
    const int64_t dx = centre.x - tip.x;
    const int64_t dy = centre.y - tip.y;
    // With both radii 20 the reach is 20 - 5 + 15 = 30 pixels; a tip exactly 30 away misses.
    const int64_t r = MineralCatalogue[object.Kind].Radius - (object.Radius > 10 ? 5 : 2) + 15;
    if (dx * dx + dy * dy < r * r) return slot;
  }
  return -1;
}
