#pragma once
// Inside the blitter: the row steps that run several pixels at a time where
// the machine allows.

#include <cstdint>

namespace blit {

// n 32-bit source pixels over n target pixels with blit::PaintOver{k};
// source pixels whose alpha is below minAlpha are skipped.
void BlendRowOver(uint8_t* dst, const uint8_t* src, int n, int k, int minAlpha);

// Reads n 32-bit pixels along a rotated run: pixel m comes from column
// ((u + m cf) >> 10) + hw and row hh - ((-(v + m sf)) >> 10) of the region at
// `pixels` (stride in pixels). Every one of them must lie inside the region.
void GatherRotated32(uint32_t* out, int n, const uint8_t* pixels, int stride, int height,
                     int64_t u, int64_t v, int64_t cf, int64_t sf, int64_t hw, int64_t hh);

// The bilinear mix of n inner pixels along a rotated run (16-bit fixed point,
// pixel m at fx + m cf, fy + m sf), several at a time where the machine
// allows; returns how many leading pixels it wrote (0 when it cannot help).
int BilinearRun32(uint32_t* out, int n, const uint8_t* pixels, int stride, int height, int64_t fx,
                  int64_t fy, int64_t cf, int64_t sf);

// Whether the AVX2 rows run: the machine has AVX2 and HG_BLIT_SSE2_ONLY is not "1".
bool UsesAvx2Rows();

}  // namespace blit
