#pragma once
// Making one colour of a loaded picture transparent.

#include <cstdint>

#include "engine/resource/engine_image.h"

// A palette picture takes the key's palette index as its key (nothing
// happens when the palette lacks the colour); a true-colour picture takes the
// colour and gets an alpha channel. Pixels of the key get alpha 0 and the
// other pixels that had alpha 0 become opaque.
void ApplyImageKey(EngineImage& image, uint32_t keyColour);
