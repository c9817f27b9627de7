// The screen shake: a canvas over the view, refilled with the scene and moved
// by a random offset each step.

#include <cstdlib>

#include "engine/core/apply_steps.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"

int ApplyScreenShake(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now) {
  if (target == nullptr) return 1;
  if (a.Word(6)-- == 0) {
    world.DestroyEntity(target->GetId());
    return 1;
  }
  // A range below 1 would divide by zero.
  int rx = a.Word(4) > 0 ? a.Word(4) : 1;
  int ry = a.Word(5) > 0 ? a.Word(5) : 1;
  std::srand(now);
  int ox = std::rand() % (2 * rx);
  int oy = std::rand() % (2 * ry);
  EntityKindData* kind = target->GetKindData();
  EntityCanvas* canvas = kind != nullptr ? kind->Canvas() : nullptr;
  if (canvas != nullptr && world.GetScreen() != nullptr) {
    canvas->Clear();
    world.GetScreen()->CaptureFrame(canvas->Pixels());
  }
  target->MoveTo(a.Word(2) + ox - rx, a.Word(3) + oy - ry);
  target->Refresh();
  return 0;
}
