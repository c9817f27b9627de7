#pragma once
// The step callbacks of timed actions. Each returns 1 when the Apply is
// finished, 0 otherwise. Kind words as the callbacks use them (numbered from 1):
//   ApplyMoveStep     target x/y; 2 speed in hundredths of a pixel per step,
//                     3 speed cap (0 = none), 4 linear acceleration, 5 growth in thousandths
//   ApplyWait         value = ms; 1 started; 2 start time
//   ApplyPostMessage  value = remaining count; the completion message is sent
//                     count + 1 times. An owned block is lent to the repeats and
//                     handed over with the last one; when the Apply is dropped
//                     instead, the repeats still queued go with the block.
//   ApplyFrameStep    value = time limit (mode 0) or elapsed time (mode 2);
//                     1 step counter; 2 mode; 3 count, time or frame; 4 last frame counted
//   ApplySetVisible   2 visible
//   ApplyFadeStep     2 alpha step, 3 target alpha, both in hundredths
//   ApplyResizeStep   2 target width, 3 target height, 4 width step, 5 height step
//   ApplyPlaySound    2 onward: the file name, at most 40 bytes, zero-terminated
//   ApplyScreenShake  2 base x, 3 base y, 4 range x, 5 range y, 6 remaining count

#include <cstdint>

#include "engine/core/apply.h"

int ApplyMoveStep(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);
int ApplyWait(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);
int ApplyPostMessage(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);
int ApplyFrameStep(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);
int ApplySetVisible(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);
int ApplyFadeStep(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);
int ApplyResizeStep(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);
int ApplyPlaySound(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);
int ApplyScreenShake(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);
int ApplyFinishAtOnce(Entity* target, ActionRecord& a, EngineCore& world, uint32_t now);

constexpr int kMaxSoundName = 40;
// Stores the name in the kind words; false (nothing stored) above 40 bytes.
bool SetSoundName(ActionRecord& a, const char* name);
const char* GetSoundName(const ActionRecord& a);
