/*
 * Turns the run-time choices of a draw into calls of template pixel loops, one worker for each
 * entry. A worker wraps its region in a source type, lets a helper pick the painter from the
 * coverage, and hands both to the unrotated or rotated loop. The painter is settled once per draw,
 * outside the pixel loops. Bilinear and invert workers skip that choice, and the plain 32-bit copy
 * does its own clipping. No state is kept between calls.
 */
#include "engine/render/blitter_workers.h"

#include <cstring>

#include "engine/render/blitter_loops.h"

namespace blit {

namespace {

// Sources with alpha: over the target or over the back colour.
template <class F>
void WithAlphaPainter(const Coverage& cov, F&& draw) {
  if (cov.hasBack) {
    draw(PaintOverBack{cov.k, cov.back});
  } else {
    draw(PaintOver{cov.k});
  }
}

// Makes the same choice as WithAlphaPainter, but with the painters for an opaque target. The
// caller picks the worker; nothing here checks that the target is opaque.
template <class F>
void WithOntoOpaquePainter(const Coverage& cov, F&& draw) {
  if (cov.hasBack) {
    draw(PaintOntoOpaqueBack{cov.k, cov.back});
  } else {
    draw(PaintOntoOpaque{cov.k});
  }
}

// Sources without alpha: copied at full opacity, else faded by k.
template <class F>
void WithPlainPainter(const Coverage& cov, F&& draw) {
  // Tested before hasBack: at full opacity nothing of the back colour would show, so a plain copy
  // serves both cases. Any other k has to be mixed with something.
  if (cov.k == 256) {
    draw(PaintCopy{});
  } else if (cov.hasBack) {
    draw(PaintFadeBack{cov.k, cov.back});
  } else {
    draw(PaintFade{cov.k});
  }
}

// The painter arrives with its concrete type, so each pairing of source and painter gets a pixel
// loop of its own.
template <class Source>
void Unrotated(const Placement& at, const Source& src, const auto& paint) {
  DrawUnrotated(at.target, at.clip, at.left, at.top, src, paint);
}

// Passes the angle as well; as in Unrotated, the clip goes on unchanged and the loop is left to
// apply it.
template <class Source>
void Rotated(const Placement& at, const Source& src, const auto& paint) {
  DrawRotatedNearest(at.target, at.clip, at.left, at.top, src, at.angle, paint);
}

}  // namespace

// The lambda is generic because the helper calls it with one of two unrelated painter types, so
// both versions are compiled and one runs.
void BlendImage32(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  WithAlphaPainter(cov, [&](const auto& paint) { Unrotated(at, Source32{src}, paint); });
}

void BlendImage32OntoOpaque(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  WithOntoOpaquePainter(cov, [&](const auto& paint) { Unrotated(at, Source32{src}, paint); });
}

void BlendImage32Rotated(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  WithAlphaPainter(cov, [&](const auto& paint) { Rotated(at, Source32{src}, paint); });
}

// Takes no painter: only k is passed on, so a back colour set in the coverage has no effect here.
void BlendImage32RotatedBilinear(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  DrawRotatedBilinear(at.target, at.clip, at.left, at.top, Source32{src}, at.angle, cov.k);
}

// The inverting painter has no parameters, so opacity and back colour do not matter. An upright
// invert takes this rotated path too.
void InvertImage32(const Placement& at, const SourceRegion& src, const Coverage& /*cov*/) {
  Rotated(at, Source32{src}, PaintInvert{});
}

void BlendImage32Keyed(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  WithPlainPainter(cov, [&](const auto& paint) { Unrotated(at, Source32{src}, paint); });
}

// Copies the visible rows byte for byte, including the fourth byte of each pixel, without reading
// opacity or back colour.
void CopyImage32(const Placement& at, const SourceRegion& src, const Coverage& /*cov*/) {
  // The overlap of image and clip, right and bottom exclusive. With left -3 and clip.left 0, x0 is
  // 0 and each row starts reading at source column 3, byte 12.
  int x0 = std::max(at.left, at.clip.left);
  int x1 = std::min(at.left + src.width, at.clip.right);
  int y0 = std::max(at.top, at.clip.top);
  int y1 = std::min(at.top + src.height, at.clip.bottom);
  // Must come before the copy: a negative x1 - x0 would turn into a huge size_t.
  if (x0 >= x1 || y0 >= y1) return;
  const Source32 source{src};
  for (int y = y0; y < y1; ++y) {
    std::memcpy(PixelAddress(at.target, x0, y), source.Row(y - at.top) + (x0 - at.left) * 4,
                static_cast<size_t>(x1 - x0) * 4);
  }
}

void BlendImage32RotatedNoAlpha(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  WithPlainPainter(cov, [&](const auto& paint) { Rotated(at, Source32{src}, paint); });
}

// Has no alpha to weigh, so it uses the plain painters: a straight copy at k 256, otherwise one
// fade factor for the whole draw.
void BlendIndexed(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  WithPlainPainter(cov, [&](const auto& paint) { Unrotated(at, SourceIndexed{src}, paint); });
}

void BlendIndexedRotated(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  WithPlainPainter(cov, [&](const auto& paint) { Rotated(at, SourceIndexed{src}, paint); });
}

void BlendIndexedRotatedBilinear(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  DrawRotatedBilinear(at.target, at.clip, at.left, at.top, SourceIndexed{src}, at.angle, cov.k);
}

void InvertIndexed(const Placement& at, const SourceRegion& src, const Coverage& /*cov*/) {
  Rotated(at, SourceIndexed{src}, PaintInvert{});
}

// Differs from BlendIndexed in the source type, which supplies alpha, and therefore takes the
// alpha painters even at full opacity.
void BlendIndexedAlpha(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  WithAlphaPainter(cov, [&](const auto& paint) { Unrotated(at, SourceIndexedAlpha{src}, paint); });
}

void BlendIndexedAlphaOntoOpaque(const Placement& at, const SourceRegion& src,
                                 const Coverage& cov) {
  WithOntoOpaquePainter(cov,
                        [&](const auto& paint) { Unrotated(at, SourceIndexedAlpha{src}, paint); });
}

void BlendIndexedAlphaRotated(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  WithAlphaPainter(cov, [&](const auto& paint) { Rotated(at, SourceIndexedAlpha{src}, paint); });
}

// Like the other bilinear workers, passes on k alone and ignores the back colour.
void BlendIndexedAlphaRotatedBilinear(const Placement& at, const SourceRegion& src, const Coverage& cov) {
  DrawRotatedBilinear(at.target, at.clip, at.left, at.top, SourceIndexedAlpha{src}, at.angle, cov.k);
}

void InvertIndexedAlpha(const Placement& at, const SourceRegion& src, const Coverage& /*cov*/) {
  Rotated(at, SourceIndexedAlpha{src}, PaintInvert{});
}

}  // namespace blit
