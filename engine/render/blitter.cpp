// DrawImage: clamps the source region, scales it to the sprite's size when
// needed and hands it to the worker for its format, rotation and draw flags.

#include "engine/render/blitter.h"

#include "engine/render/blitter_geometry.h"
#include "engine/render/blitter_pixel.h"
#include "engine/render/blitter_workers.h"
#include "engine/resource/engine_log.h"

namespace {

using blit::Coverage;
using blit::Placement;
using blit::SourceRegion;

void DrawIndexed(const Placement& at, const SourceRegion& src, const EntityTransform& t,
                 const Coverage& cov, bool alphaPlane) {
  const bool rotated = t.angle != 0;
  const bool bilinear = rotated && (t.drawFlags & kDrawBilinear);
  if (alphaPlane) {
    if (bilinear) {
      blit::BlendIndexedAlphaRotatedFlag20(at, src, cov.k);
    } else if (rotated) {
      blit::BlendIndexedAlphaRotated(at, src, cov);
    } else if (src.width == t.width && src.height == t.height) {
      if (t.drawFlags & kDrawOntoOpaque) {
        blit::BlendIndexedAlphaOntoOpaque(at, src, cov);
      } else {
        blit::BlendIndexedAlpha(at, src, cov);
      }
    }
  } else if (bilinear) {
    blit::BlendIndexedRotatedFlag20(at, src, cov.k);
  } else if (rotated) {
    blit::BlendIndexedRotated(at, src, cov);
  } else {
    blit::BlendIndexed(at, src, cov);
  }
}

void Draw32(const Placement& at, const SourceRegion& src, const EntityTransform& t,
            const Coverage& cov, bool alpha, bool keyed) {
  const bool rotated = t.angle != 0;
  if (rotated && (t.drawFlags & kDrawBilinear)) {
    blit::BlendImage32RotatedFlag20(at, src, cov.k);
  } else if (alpha) {
    if (rotated) {
      blit::BlendImage32Rotated(at, src, cov);
    } else if (t.drawFlags & kDrawOntoOpaque) {
      blit::BlendImage32OntoOpaque(at, src, cov);
    } else {
      blit::BlendImage32(at, src, cov);
    }
  } else if (rotated) {
    blit::BlendImage32RotatedNoAlpha(at, src, cov);
  } else if (keyed || cov.k != 256) {
    blit::BlendImage32Keyed(at, src, cov);
  } else {
    blit::CopyImage32(at, src);
  }
}

// The smallest alpha a drawn pixel may have. A back colour's top byte is a
// minimum coverage: 32-bit sources must exceed it, alpha planes reach it.
int MinAlpha(const EngineImage& image, uint32_t backColour, bool invert) {
  if (invert || backColour == kNoColour || !(image.flags & kImageAlpha)) return 1;
  int minimum = static_cast<int>(backColour >> 24);
  return image.IsIndexed() ? minimum : minimum + 1;
}

}  // namespace

void BlendPixel(uint8_t* target, const uint8_t* source, int k) {
  blit::PaintOver{k}(target, blit::Load(source));
}

void DrawImage(const PixelBuffer& target, EntityTransform& transform, const EngineImage& image,
               int sx, int sy, int sw, int sh, double opacity, uint32_t backColour) {
  if (!target.pixels || !image.pixels || transform.width <= 0 || transform.height <= 0) return;
  // Clamp the region to the image, the origin included (scripts may pass a negative one).
  const int64_t drawable =
      image.frameCount > 1 ? int64_t{image.frameCount} * image.height : int64_t{image.height};
  int x = sx;
  int y = sy;
  int w = sw;
  int h = sh;
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (drawable - y < h) h = static_cast<int>(drawable - y);
  if (image.width - x < w) w = image.width - x;
  if (w <= 0 || h <= 0) return;

  const bool indexed = image.IsIndexed();
  if (indexed && !image.palette) {
    EngineLog("256color pic without rgbquad!");
    return;
  }
  if (!(opacity > 0)) return;  // also refuses NaN

  Coverage cov;
  cov.k = opacity >= 1 ? 256 : static_cast<int>(opacity * 255);
  cov.hasBack = backColour != kNoColour;
  cov.back = blit::ColourRefToPixel(backColour);

  const int bytes = image.BytesPerPixel();
  SourceRegion src;
  src.pixels = image.pixels + (static_cast<size_t>(y) * image.width + x) * bytes;
  src.stride = image.width;
  src.width = w;
  src.height = h;
  src.palette = image.palette;
  src.colourKey = image.colourKey;
  const bool invert = (transform.drawFlags & kDrawInvert) && (image.flags & kImageColourKey);
  src.minAlpha = MinAlpha(image, backColour, invert);

  std::unique_ptr<uint8_t[]> scaled;
  if (transform.width != sw || transform.height != sh) {
    scaled = indexed ? ScaleImageIndexed(image.pixels, image.width, x, y, w, h, transform.width,
                                         transform.height, image.flags)
                     : ScaleImage32(image.pixels, image.width, x, y, w, h, transform.width,
                                    transform.height);
    src.pixels = scaled.get();
    src.stride = src.width = transform.width;
    src.height = transform.height;
  }

  const platform::Rect bounds = RotatedBounds(transform);
  Placement at{target,
               (transform.drawFlags & kDrawClipRect)
                   ? ClipToRect(target, transform)
                   : platform::Rect{0, 0, target.width, target.height},
               bounds.left, bounds.top, transform.angle};

  if (invert) {
    if (transform.angle == 0) {
      // The inverse mapping centres the square on the draw position.
      int r = static_cast<int>(RotatedRadius(src.width, src.height));
      at.left = transform.drawX - r;
      at.top = transform.drawY - r;
    }
    if (indexed) {
      blit::BlendIndexedFlag800(at, src, image.flags & kImageAlpha);
    } else {
      blit::InvertImage32(at, src);
    }
  } else if (indexed) {
    DrawIndexed(at, src, transform, cov, image.flags & kImageAlpha);
  } else {
    Draw32(at, src, transform, cov, image.flags & kImageAlpha, image.flags & kImageColourKey);
  }
}
