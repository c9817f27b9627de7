#pragma once
// A world whose timed actions are driven by the fake clock, with the scene's
// queue read back as (code, time) pairs.

#include <utility>
#include <vector>

#include "engine/core/apply_steps.h"
#include "engine/core/engine_clock.h"
#include "world_fixture.h"

using Seen = std::vector<std::pair<uint32_t, uint32_t>>;

class ApplyTest : public WorldTest {
 protected:
  ApplyTest() { ResetEngineClock(); }
  ~ApplyTest() override { ResetEngineClock(); }

  static ActionRecord Action(uint32_t step, uint32_t code = 0, MessageData data = {},
                             uint32_t target = 0) {
    ActionRecord a;
    InitActionRecord(a, step, code, std::move(data), target);
    return a;
  }
  uint32_t Add(ActionRecord a, ApplyCallback cb, uint32_t target = 0, uint32_t chain = 0,
               uint32_t flags = 0, uint32_t trigger = 0) {
    return world->AddApply(target, std::move(a), cb, chain, flags, trigger, 2);
  }
  void Command(uint32_t code, CommandArgs args = {}) { world->PostApplyRecord(MakeCommand(code, args)); }
  // Advances the clock and runs one pass; what reached the scene's queue is
  // collected with the pass time.
  void Tick(uint32_t ms) {
    clock->Advance(ms);
    world->RunApplies();
    while (world->GetMessageCount() != 0) seen.emplace_back(world->PopMessage().code, world->GetNow());
  }
  void Ticks(int count, uint32_t every) {
    for (int i = 0; i < count; ++i) Tick(every);
  }

  Seen seen;
};
