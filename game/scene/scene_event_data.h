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

// The own hook's hit (210017).
struct SceneGrabBlock : DataBlock {
  explicit SceneGrabBlock(const GrabRecord& g) : grab(g) {}
  GrabRecord grab;
};
