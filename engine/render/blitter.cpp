// DrawImage: clamps the source region, scales it to the sprite's size when
// needed and hands it to the worker that the table of workers chooses for its
// format, rotation and draw flags.

#include "engine/render/blitter.h"

#include "engine/base/engine_log.h"
#include "engine/render/blitter_geometry.h"
#include "engine/render/blitter_pixel.h"
#include "engine/render/blitter_workers.h"

namespace {

using blit::Coverage;
using blit::Placement;
using blit::SourceRegion;

enum class SourceFormat { k32, k32Alpha, kPalette, kPaletteAlpha };

// What a row asks of one property of the draw.
enum class When : uint8_t { kNo, kYes, kEither };

// The properties of a draw that choose its worker. A back colour needs no
// worker of its own: the workers composite onto it.
struct DrawCase {
  SourceFormat format;
  bool inverted;      // the invert flag on a keyed picture
  bool rotated;
  bool bilinear;      // the bilinear flag; rotated draws only
  bool ontoOpaque;    // the onto-opaque flag
  bool fadedOrKeyed;  // below full opacity, or a colour-keyed picture
  bool wholeRegion;   // the region was not cut at the picture's edges
};

struct WorkerRow {
  SourceFormat format;
  When inverted;
  When rotated;
  When bilinear;
  When ontoOpaque;
  When fadedOrKeyed;
  When wholeRegion;
  blit::Worker worker;
};

constexpr When Y = When::kYes;
constexpr When N = When::kNo;
constexpr When E = When::kEither;

// The first row that fits the draw chooses its worker. No row: nothing is
// drawn (an unrotated palette picture with alpha plane whose region was cut).
constexpr WorkerRow kWorkers[] = {
    // format                    inverted rotated bilinear opaque faded whole worker
    {SourceFormat::k32,           Y, E, E, E, E, E, blit::InvertImage32},
    {SourceFormat::k32Alpha,      Y, E, E, E, E, E, blit::InvertImage32},
    {SourceFormat::kPalette,      Y, E, E, E, E, E, blit::InvertIndexed},
    {SourceFormat::kPaletteAlpha, Y, E, E, E, E, E, blit::InvertIndexedAlpha},
    {SourceFormat::k32Alpha,      N, Y, Y, E, E, E, blit::BlendImage32RotatedBilinear},
    {SourceFormat::k32Alpha,      N, Y, N, E, E, E, blit::BlendImage32Rotated},
    {SourceFormat::k32Alpha,      N, N, E, Y, E, E, blit::BlendImage32OntoOpaque},
    {SourceFormat::k32Alpha,      N, N, E, N, E, E, blit::BlendImage32},
    {SourceFormat::k32,           N, Y, Y, E, E, E, blit::BlendImage32RotatedBilinear},
    {SourceFormat::k32,           N, Y, N, E, E, E, blit::BlendImage32RotatedNoAlpha},
    {SourceFormat::k32,           N, N, E, E, Y, E, blit::BlendImage32Keyed},
    {SourceFormat::k32,           N, N, E, E, N, E, blit::CopyImage32},
    {SourceFormat::kPaletteAlpha, N, Y, Y, E, E, E, blit::BlendIndexedAlphaRotatedBilinear},
    {SourceFormat::kPaletteAlpha, N, Y, N, E, E, E, blit::BlendIndexedAlphaRotated},
    {SourceFormat::kPaletteAlpha, N, N, E, Y, E, Y, blit::BlendIndexedAlphaOntoOpaque},
    {SourceFormat::kPaletteAlpha, N, N, E, N, E, Y, blit::BlendIndexedAlpha},
    {SourceFormat::kPalette,      N, Y, Y, E, E, E, blit::BlendIndexedRotatedBilinear},
    {SourceFormat::kPalette,      N, Y, N, E, E, E, blit::BlendIndexedRotated},
    {SourceFormat::kPalette,      N, N, E, E, E, E, blit::BlendIndexed},
};

bool Fits(When when, bool value) { return when == When::kEither || (when == When::kYes) == value; }

blit::Worker ChooseWorker(const DrawCase& d) {
  for (const WorkerRow& row : kWorkers) {
    if (row.format == d.format && Fits(row.inverted, d.inverted) && Fits(row.rotated, d.rotated) &&
        Fits(row.bilinear, d.bilinear) && Fits(row.ontoOpaque, d.ontoOpaque) &&
        Fits(row.fadedOrKeyed, d.fadedOrKeyed) && Fits(row.wholeRegion, d.wholeRegion)) {
      return row.worker;
    }
  }
  return nullptr;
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

  if (invert && transform.angle == 0) {
    // The inverse mapping centres the square on the draw position.
    int r = static_cast<int>(RotatedRadius(src.width, src.height));
    at.left = transform.drawX - r;
    at.top = transform.drawY - r;
  }
  const bool alpha = image.flags & kImageAlpha;
  const bool keyed = image.flags & kImageColourKey;
  DrawCase draw;
  draw.format = indexed ? (alpha ? SourceFormat::kPaletteAlpha : SourceFormat::kPalette)
                        : (alpha ? SourceFormat::k32Alpha : SourceFormat::k32);
  draw.inverted = invert;
  draw.rotated = transform.angle != 0;
  draw.bilinear = transform.drawFlags & kDrawBilinear;
  draw.ontoOpaque = transform.drawFlags & kDrawOntoOpaque;
  draw.fadedOrKeyed = keyed || cov.k != 256;
  draw.wholeRegion = src.width == transform.width && src.height == transform.height;
  if (blit::Worker worker = ChooseWorker(draw)) worker(at, src, cov);
}
