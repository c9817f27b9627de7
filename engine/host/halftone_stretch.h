#pragma once
// Stretches a 32-bit frame to another size with smoothing: each target pixel
// is the average of the source pixels its area touches, so a frame that is
// shrunk keeps thin lines and one that is enlarged has soft steps.

#include "engine/core/pixel_buffer.h"

// Both buffers are B, G, R, A; nothing happens when either is empty.
void HalftoneStretch(const PixelBuffer& source, PixelBuffer& target);
