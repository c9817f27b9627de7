#pragma once
// Canvases made in code for the canvas tests, and reads of their pixels.

#include <cstring>
#include <memory>

#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"

inline std::unique_ptr<Entity> MakeCanvas(int w, int h, uint32_t fill) {
  auto e = std::make_unique<Entity>();
  e->Init(kEntityCanvas);
  e->SetId(1);
  e->SetInitialState("", 50, 50, 1, 1, 0.0, 1, 1, 1.0);
  CanvasEntity::Create(*e, w, h, 0, fill);
  return e;
}

// The pixel as the blitter stores it (B in the low byte).
inline uint32_t PixelOf(const Entity& e, int x, int y) {
  const PixelBuffer& b = CanvasEntity::Data(e)->buffer;
  uint32_t p;
  std::memcpy(&p, b.pixels + (size_t(y) * b.width + x) * 4, 4);
  return p;
}
