#pragma once
// The judge of the blitter's tests: DrawImage written pixel by pixel straight
// from the drawing rules, with no fixed-point stepping, no spans and no
// per-mode functions, slow on purpose.

#include <cstdint>

#include "engine/core/entity_transform.h"
#include "engine/core/pixel_buffer.h"
#include "engine/resource/engine_image.h"

void ReferenceDrawImage(const PixelBuffer& target, EntityTransform& transform,
                        const EngineImage& image, int sx, int sy, int sw, int sh, double opacity,
                        uint32_t backColour);
