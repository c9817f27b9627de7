#pragma once
// Inside the blitter: one worker per source format, rotation and draw mode.
// Each draws `src` with its top-left at (left, top) (the rotated workers: the
// top-left of the square they cover) and writes only inside `clip`, which lies
// inside the target.

#include <cstdint>

#include "engine/core/pixel_buffer.h"
#include "engine/render/blitter_pixel.h"
#include "platform/rect.h"

namespace blit {

struct Coverage {
  int k = 256;            // opacity factor 0..254, or 256 at full opacity
  bool hasBack = false;   // composite onto `back` instead of the target
  uint32_t back = 0;      // B, G, R
};

struct Placement {
  const PixelBuffer& target;
  platform::Rect clip;
  int left = 0;
  int top = 0;
  double angle = 0;
};

// Every worker has one shape, so that the blitter can choose from a table;
// the bilinear workers use only the coverage's k, the copy and the invert
// workers none of it.
using Worker = void (*)(const Placement& at, const SourceRegion& src, const Coverage& cov);

// 32-bit sources with alpha.
void BlendImage32(const Placement& at, const SourceRegion& src, const Coverage& cov);
void BlendImage32OntoOpaque(const Placement& at, const SourceRegion& src, const Coverage& cov);
void BlendImage32Rotated(const Placement& at, const SourceRegion& src, const Coverage& cov);
// 32-bit sources with or without alpha.
void BlendImage32RotatedBilinear(const Placement& at, const SourceRegion& src, const Coverage& cov);
void InvertImage32(const Placement& at, const SourceRegion& src, const Coverage& cov);
// 32-bit sources without alpha.
void BlendImage32Keyed(const Placement& at, const SourceRegion& src, const Coverage& cov);
void CopyImage32(const Placement& at, const SourceRegion& src, const Coverage& cov);
void BlendImage32RotatedNoAlpha(const Placement& at, const SourceRegion& src, const Coverage& cov);

// Palette sources without alpha plane.
void BlendIndexed(const Placement& at, const SourceRegion& src, const Coverage& cov);
void BlendIndexedRotated(const Placement& at, const SourceRegion& src, const Coverage& cov);
void BlendIndexedRotatedBilinear(const Placement& at, const SourceRegion& src, const Coverage& cov);
void InvertIndexed(const Placement& at, const SourceRegion& src, const Coverage& cov);
// Palette sources with alpha plane.
void BlendIndexedAlpha(const Placement& at, const SourceRegion& src, const Coverage& cov);
void BlendIndexedAlphaOntoOpaque(const Placement& at, const SourceRegion& src, const Coverage& cov);
void BlendIndexedAlphaRotated(const Placement& at, const SourceRegion& src, const Coverage& cov);
void BlendIndexedAlphaRotatedBilinear(const Placement& at, const SourceRegion& src, const Coverage& cov);
void InvertIndexedAlpha(const Placement& at, const SourceRegion& src, const Coverage& cov);

}  // namespace blit
