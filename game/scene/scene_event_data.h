#pragma once
// Data blocks that the game's scene events carry.

#include <cstdint>

#include "engine/core/data_block.h"
#include "game/game_payloads.h"

// A chair or seat (210018, 210036, 210037, 210008).
struct SceneSeatBlock : DataBlock {
  explicit SceneSeatBlock(int32_t s) : seat(s) {}
  int32_t seat;
};

// One word: the countdown's step (210012).
struct SceneWordBlock : DataBlock {
  explicit SceneWordBlock(int32_t v) : value(v) {}
  int32_t value;
};

// A thrown stick on its way (210008).
struct SceneDynamiteBlock : DataBlock {
  explicit SceneDynamiteBlock(const DynamiteRecord& r) : record(r) {}
  DynamiteRecord record;
};

// The own hook's hit (210017).
struct SceneGrabBlock : DataBlock {
  explicit SceneGrabBlock(const GrabRecord& g) : grab(g) {}
  GrabRecord grab;
};
