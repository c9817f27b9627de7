// The frame timed action: loops, a number of frames, a time, or a jump.

#include "engine/core/apply_steps.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"

namespace {

enum FrameMode { kLoop = 0, kFrames = 1, kForTime = 2, kJump = 3 };

// A frame whose duration is unknown (0) is shown for one frame interval.
uint32_t StepFor(int duration, const EngineCore& world) {
  return duration > 0 ? static_cast<uint32_t>(duration) : world.GetFrameInterval();
}

void SelectByTime(Entity& entity, EntityFrames& frames, ActionRecord& a, const EngineCore& world,
                  uint32_t now) {
  if (now == a.ownStart) return;
  int duration = frames.SelectFrameByTime(entity, now - a.ownStart);
  a.step = StepFor(duration, world);
}

}  // namespace

int ApplyFrameStep(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now) {
  if (a.Word(1) == 0) a.ownStart = now;
  ++a.Word(1);
  EntityKindData* kind = target != nullptr ? target->GetKindData() : nullptr;
  EntityFrames* frames = kind != nullptr ? kind->Frames() : nullptr;
  if (frames == nullptr || frames->GetFrameCount() <= 0) return 1;  // no picture
  int count = frames->GetFrameCount();

  switch (a.Word(2)) {
    case kLoop: {
      // A limit that is not positive is no limit.
      if (a.value > 0 && now - a.ownStart > static_cast<uint32_t>(a.value)) {
        frames->SetFrame(*target, count - 1);
        return 1;
      }
      bool onLast = frames->GetFrame() == count - 1;
      // A picture that time never moves (one frame, or no durations) would never
      // reach or leave its last frame: each of its steps is a loop.
      const bool still = count == 1 || !frames->AdvancesByTime();
      if (!onLast || still) a.Word(4) = 0;
      if ((onLast || still) && a.Word(4) == 0 && a.Word(3) >= 0) {
        // Counted once per arrival at the last frame; 0 loops no further.
        a.Word(4) = 1;
        int loops = a.Word(3)--;
        if (loops <= 1) return 1;
      }
      SelectByTime(*target, *frames, a, world, now);
      return 0;
    }
    case kFrames: {
      if (a.Word(3) <= 0) return 1;
      --a.Word(3);
      a.step = StepFor(frames->NextFrame(*target), world);
      return a.Word(3) == 0 ? 1 : 0;
    }
    case kForTime: {
      a.value = static_cast<int32_t>(now - a.ownStart);
      if (a.Word(3) >= 0 && a.value > a.Word(3)) return 1;
      SelectByTime(*target, *frames, a, world, now);
      return 0;
    }
    case kJump:
      frames->SetFrame(*target, a.Word(3) % count);
      return 1;
    default:
      return 1;
  }
}
