#pragma once
// Inside the blitter: the alpha-over row of the most common draw, four pixels
// at a time where the machine allows.

#include <cstdint>

namespace blit {

// n 32-bit source pixels over n target pixels with blit::PaintOver{k};
// source pixels whose alpha is below minAlpha are skipped.
void BlendRowOver(uint8_t* dst, const uint8_t* src, int n, int k, int minAlpha);

}  // namespace blit
