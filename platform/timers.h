#pragma once
// Timers of a target: they fire as WM_TIMER (wparam = id) through the target's
// own queue, every `periodMs` on the tick clock. Setting an id that runs
// restarts it; a period of 0 fires once per loop turn. Callable from any thread.

#include <cstdint>

#include "platform/message.h"

namespace platform {

// False for a dead handle.
bool SetTimer(TargetHandle target, uint32_t id, uint32_t periodMs);
// False when no such timer runs.
bool KillTimer(TargetHandle target, uint32_t id);

}  // namespace platform
