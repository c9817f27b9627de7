/*
 * Draws a region of an image into a BGRA pixel buffer by walking the target pixels inside the clip
 * and working back to the source texel that lands on each. ReferenceDrawImage first settles the
 * region, the placement and the mode flags, and the loop then fetches a texel and applies one
 * writing rule. Region hides cropping, scaling and palette lookup, so the rules see plain channel
 * values. The transform is more than input: a missing radius is computed and stored in it.
 */
#include "blitter_reference.h"

#include <algorithm>
#include <cmath>

namespace {

struct Texel {
  int b = 0, g = 0, r = 0, a = 0;
  int index = -1;  // palette pictures only
};

// A view of four target bytes in B, G, R, A order. Set narrows to a byte, so callers must pass
// values in 0..255.
struct Pixel {
  uint8_t* p;
  int b() const { return p[0]; }
  int g() const { return p[1]; }
  int r() const { return p[2]; }
  int a() const { return p[3]; }
  void Set(int b, int g, int r, int a) {
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
    p[3] = static_cast<uint8_t>(a);
  }
};

// The weights add up to 255 but the shift divides by 256, so results come out slightly dark: white
// over white gives 255 * 255 >> 8 = 254.
int Mix(int src, int other, int a) { return (src * a + other * (255 - a)) >> 8; }

// The region as the workers see it: clamped, then scaled to the transform's
// size when that differs from the requested size.
struct Region {
  const EngineImage* image;
  int x, y, w, h;   // clamped region of the image
  int width, height;  // the size the workers see
  bool scaled;

  Texel At(int col, int row) const {
    int ix = col;
    int iy = row;
    if (scaled) {
      // Steps are in 1/1024 of a texel and rounded down. Shrinking w = 10 to width = 3 gives step
      // 3413, so columns 0, 1, 2 read texels 0, 3, 6.
      int64_t stepX = (int64_t{w} << 10) / width;
      int64_t stepY = (int64_t{h} << 10) / height;
      ix = static_cast<int>(std::min<int64_t>((col * stepX) >> 10, w - 1));
      iy = static_cast<int>(std::min<int64_t>((row * stepY) >> 10, h - 1));
    }
    ix += x;
    iy += y;
    const EngineImage& im = *image;
    size_t at = static_cast<size_t>(iy) * im.width + ix;
    Texel t;
    if (im.IsIndexed()) {
      // With an alpha plane a palette picture holds two bytes per pixel, index then alpha; without
      // one it holds the index alone and counts as opaque.
      bool plane = im.flags & kImageAlpha;
      t.index = im.pixels[at * (plane ? 2 : 1)];
      t.a = plane ? im.pixels[at * 2 + 1] : 255;
      t.r = im.palette[t.index * 3];
      t.g = im.palette[t.index * 3 + 1];
      t.b = im.palette[t.index * 3 + 2];
    } else {
      const uint8_t* p = im.pixels + at * 4;
      t.b = p[0];
      t.g = p[1];
      t.r = p[2];
      t.a = p[3];
    }
    return t;
  }
};

// Takes 16.16 coordinates already known to lie inside the region. Texels on the region's border
// are returned unfiltered, which also keeps col + 1 and row + 1 in range. Elsewhere the four
// weights sum to 256: with both fractions at 128 each weight is 64.
Texel Bilinear(const Region& region, int64_t fx, int64_t fy) {
  int col = static_cast<int>(fx >> 16);
  int row = static_cast<int>(fy >> 16);
  if (col == 0 || row == 0 || col == region.width - 1 || row == region.height - 1) {
    return region.At(col, row);
  }
  int fxf = static_cast<int>((fx >> 8) & 0xFF);
  int fyf = static_cast<int>((fy >> 8) & 0xFF);
  int w11 = fyf * fxf >> 8;
  int w10 = fxf - w11;
  int w01 = fyf - w11;
  int w00 = 256 - w01 - w10 - w11;
  Texel t00 = region.At(col, row), t10 = region.At(col + 1, row);
  Texel t01 = region.At(col, row + 1), t11 = region.At(col + 1, row + 1);
  auto mix = [&](int Texel::*c) {
    return (t00.*c * w00 + t10.*c * w10 + t01.*c * w01 + t11.*c * w11) >> 8;
  };
  Texel t;
  t.b = mix(&Texel::b);
  t.g = mix(&Texel::g);
  t.r = mix(&Texel::r);
  t.a = mix(&Texel::a);
  return t;
}

}  // namespace

void ReferenceDrawImage(const PixelBuffer& target, EntityTransform& t, const EngineImage& image,
                        int sx, int sy, int sw, int sh, double opacity, uint32_t backColour) {
  if (!target.pixels || !image.pixels || t.width <= 0 || t.height <= 0) return;
  // Frames are stacked downwards, so a region may reach below the first one: 4 frames of 32 rows
  // give 128 drawable rows.
  const int64_t drawable =
      image.frameCount > 1 ? int64_t{image.frameCount} * image.height : int64_t{image.height};
  // Intersect the requested region with the image.
  int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
  int x1 = std::min(sx + sw, int{image.width});
  int y1 = static_cast<int>(std::min<int64_t>(int64_t{sy} + sh, drawable));
  if (x1 <= x0 || y1 <= y0) return;
  const bool indexed = image.IsIndexed();
  if (indexed && !image.palette) return;
  if (!(opacity > 0)) return;

  Region region{&image, x0, y0, x1 - x0, y1 - y0, x1 - x0, y1 - y0, false};
  // The comparison uses the requested size, not the clamped one. If 10 columns are requested and 6
  // exist, a transform width of 10 draws those 6 unscaled, while a width of 20 stretches them over
  // all 20.
  if (t.width != sw || t.height != sh) {
    region.scaled = true;
    region.width = t.width;
    region.height = t.height;
  }
  const bool full = opacity >= 1;
  const int k = full ? 255 : static_cast<int>(opacity * 255);
  const bool alphaSource = image.flags & kImageAlpha;
  const bool alphaPlane = indexed && alphaSource;
  const bool rotated = t.angle != 0;
  const bool invert = (t.drawFlags & 0x800) && (image.flags & kImageColourKey);
  const bool bilinear = rotated && (t.drawFlags & 0x20) && !invert;
  const bool ontoOpaque = !rotated && (t.drawFlags & 8) && alphaSource && !invert;
  const bool hasBack = backColour != 0xFF00FF;
  // The top byte of backColour is an alpha threshold for source pixels; below it come blue, green
  // and red, with red lowest.
  const int minCover = static_cast<int>(backColour >> 24);
  const int backR = backColour & 0xFF, backG = (backColour >> 8) & 0xFF,
            backB = (backColour >> 16) & 0xFF;
  const bool plainCopy = !indexed && !alphaSource && !rotated && !invert &&
                         !(image.flags & kImageColourKey) && full;
  // An unscaled region that the image edge cut short no longer matches the transform's size, and
  // for alpha-plane pictures that means nothing is drawn.
  if (alphaPlane && !rotated && !invert &&
      (region.width != t.width || region.height != t.height)) {
    return;
  }

  int left;
  int top;
  if (rotated) {
    // The radius is half the diagonal, rounded, and is kept in the transform for later calls. A 10
    // x 10 picture has halves of 5, so sqrt(50) = 7.07 becomes 7.
    if (t.radius <= 0) {
      double a = (t.width + 1) / 2, b = (t.height + 1) / 2;
      t.radius = static_cast<int>(std::sqrt(a * a + b * b) + 0.5);
    }
    left = t.drawX - t.radius;
    top = t.drawY - t.radius;
  } else {
    left = t.drawX - (t.width + 1) / 2;
    top = t.drawY - (t.height + 1) / 2;
  }
  const int w = region.width, h = region.height;
  const double halfW = (w + 1) / 2, halfH = (h + 1) / 2;
  const int radius = static_cast<int>(std::sqrt(halfW * halfW + halfH * halfH) + 0.5);
  // Inverting goes through the rotation mapping even at angle 0, which measures from the centre of
  // a square of side 2 * radius, so the corner must be placed to match.
  if (invert && !rotated) {
    left = t.drawX - radius;
    top = t.drawY - radius;
  }

  int clipL = 0, clipT = 0, clipR = target.width, clipB = target.height;
  if (t.drawFlags & 2) {
    clipL = std::max(t.clip.left, 0);
    clipT = std::max(t.clip.top, 0);
    clipR = std::min(t.clip.right, target.width);
    clipB = std::min(t.clip.bottom, target.height);
  }
  const double theta = t.angle * 3.14159 / 180;

  for (int ty = clipT; ty < clipB; ++ty) {
    for (int tx = clipL; tx < clipR; ++tx) {
      Pixel dst{target.pixels + (static_cast<size_t>(ty) * target.width + tx) * 4};
      const int64_t i = tx - left, j = ty - top;
      Texel s;
      if (!rotated && !invert) {
        if (i < 0 || j < 0 || i >= w || j >= h) continue;
        s = region.At(static_cast<int>(i), static_cast<int>(j));
      } else {
        if (i < 0 || j < 0 || i >= 2 * radius || j >= 2 * radius) continue;
        const int64_t dx = i - radius, dy = j - radius;
        if (bilinear) {
          const int64_t cf = static_cast<int64_t>(std::cos(theta) * 65536);
          const int64_t sf = static_cast<int64_t>(std::sin(theta) * 65536);
          // The added term is (w + 1) / 2 in 16.16, so for w = 4 the centre pixel samples column
          // 2.5.
          const int64_t fx = dx * cf - dy * sf + (w + 1) * int64_t{32768};
          const int64_t fy = dx * sf + dy * cf + (h + 1) * int64_t{32768};
          if (fx < 0 || fy < 0 || (fx >> 16) >= w || (fy >> 16) >= h) continue;
          s = Bilinear(region, fx, fy);
        } else {
          const int64_t cf = static_cast<int64_t>(std::cos(theta) * 1024);
          const int64_t sf = static_cast<int64_t>(std::sin(theta) * 1024);
          const int64_t u = dx * cf - dy * sf, v = dx * sf + dy * cf;
          const int64_t col = (u >> 10) + (w + 1) / 2;
          // Negating before and after the shift rounds the row offset up, while the column offset
          // rounds down: v = 100 moves one row on, u = 100 moves no column.
          const int64_t row = (h + 1) / 2 - ((-v) >> 10);
          if (col < 0 || row < 0 || col >= w || row >= h) continue;
          s = region.At(static_cast<int>(col), static_cast<int>(row));
        }
      }

      if (invert) {
        bool kept = indexed ? (s.index != static_cast<int>(image.colourKey) && s.a != 0) : s.a != 0;
        if (kept) dst.Set(255 - dst.b(), 255 - dst.g(), 255 - dst.r(), 255);
        continue;
      }
      if (bilinear) {  // no key, no back colour
        int a = full ? s.a : s.a * k >> 8;
        if (dst.a() == 0) {
          dst.Set(s.b, s.g, s.r, a);
        } else {
          dst.Set(Mix(s.b, dst.b(), a), Mix(s.g, dst.g(), a), Mix(s.r, dst.r(), a),
                  std::max(dst.a(), a));
        }
        continue;
      }
      if (plainCopy) {
        // Copies alpha as it is, zero included, so this must come before the test below that skips
        // pixels with alpha 0.
        dst.Set(s.b, s.g, s.r, s.a);
        continue;
      }
      bool kept;
      if (indexed) {
        kept = s.index != static_cast<int>(image.colourKey);
        // The threshold is inclusive for palette pictures and exclusive for direct colour: with
        // minCover 16, a pixel of alpha 16 is drawn here but skipped in the other branch.
        if (alphaPlane) kept = kept && (hasBack ? s.a >= minCover : s.a > 0);
      } else {
        kept = alphaSource ? s.a > (hasBack ? minCover : 0) : s.a != 0;
      }
      if (!kept) continue;

      if (alphaSource) {
        int a = full ? s.a : s.a * k >> 8;
        if (ontoOpaque) {
          // In this mode only fully opaque target pixels are painted; the rest stay as they were.
          if (dst.a() != 255) continue;
          if (hasBack) {
            dst.Set(Mix(s.b, backB, a), Mix(s.g, backG, a), Mix(s.r, backR, a), 255);
          } else {
            dst.Set(Mix(s.b, dst.b(), a), Mix(s.g, dst.g(), a), Mix(s.r, dst.r(), a), 255);
          }
        } else if (hasBack) {
          dst.Set(Mix(s.b, backB, a), Mix(s.g, backG, a), Mix(s.r, backR, a), 255);
        } else if (dst.a() == 0) {
          // A target pixel with alpha 0 has no colour worth mixing, so the source goes in
          // unblended with its own alpha.
          dst.Set(s.b, s.g, s.r, a);
        } else {
          dst.Set(Mix(s.b, dst.b(), a), Mix(s.g, dst.g(), a), Mix(s.r, dst.r(), a),
                  std::max(dst.a(), a));
        }
      } else if (full) {
        dst.Set(s.b, s.g, s.r, indexed ? 255 : s.a);
      } else if (hasBack) {
        dst.Set(Mix(s.b, backB, k), Mix(s.g, backG, k), Mix(s.r, backR, k), 255);
      } else {
        dst.Set(Mix(s.b, dst.b(), k), Mix(s.g, dst.g(), k), Mix(s.r, dst.r(), k), 255);
      }
    }
  }
}
