/*
 * Passes both timer calls on to the single TargetRegistry and returns its answer unchanged,
 * holding no state here.
 */
#include "platform/timers.h"

#include "platform/target_registry.h"

namespace platform {

bool SetTimer(TargetHandle target, uint32_t id, uint32_t periodMs) {
  return TargetRegistry::Instance().SetTimer(target, id, periodMs);
}

bool KillTimer(TargetHandle target, uint32_t id) { return TargetRegistry::Instance().KillTimer(target, id); }

}  // namespace platform
