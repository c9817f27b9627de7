// The blitter against its peers, each peer timed in the same benchmark on the
// same pixels: counters give our megapixels per second, the peer's, and
// vs_peer = our speed / the peer's (above 1 is faster).

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/peer_compare.h"
#include "engine/render/blitter.h"

namespace {

// A w x h picture: a colour ramp under a round alpha falloff (about 80% of
// the pixels drawn, most of them partly transparent), or opaque.
std::vector<uint8_t> Sprite(int w, int h, bool withAlpha) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p[(static_cast<size_t>(y) * w + x) * 4];
      // Distance from the centre, scaled so that the middle of an edge is at 1 and a corner at
      // about 1.41, whatever the picture's proportions.
      double d = std::hypot((x - w / 2.0) / w, (y - h / 2.0) / h) * 2;
      // The casts keep the low 8 bits, so the ramp wraps: x = 37 gives 259, stored as 3.
      px[0] = static_cast<uint8_t>(x * 7);
      px[1] = static_cast<uint8_t>(y * 5);
      px[2] = static_cast<uint8_t>(x + y);
      // Full alpha up to 0.3, none from 1.1, and a straight line between: d = 0.7 gives 127. The
      // middle of an edge still has 31, so only the corners vanish.
      px[3] = withAlpha ? static_cast<uint8_t>(d >= 1.1 ? 0 : d <= 0.3 ? 255 : 255 * (1.1 - d) / 0.8)
                        : 255;
    }
  }
  return p;
}

// The image borrows the vector's storage instead of copying it, so the vector must outlive the
// image and must not be resized meanwhile.
EngineImage ImageOf(std::vector<uint8_t>& pixels, int w, int h, bool withAlpha) {
  EngineImage image;
  image.width = static_cast<uint16_t>(w);
  image.height = static_cast<uint16_t>(h);
  image.pixels = pixels.data();
  image.pixelBytes = static_cast<uint32_t>(pixels.size());
  image.flags = withAlpha ? uint32_t{kImageAlpha} : 0u;
  return image;
}

// A square target that owns its pixels, with a buffer pointing into them. A copied Target would
// still draw into the original's pixels, so each benchmark builds its own in place.
struct Target {
  std::vector<uint8_t> pixels;
  PixelBuffer buffer;
  explicit Target(int side) : pixels(static_cast<size_t>(side) * side * 4, 0xC0) {
    buffer.pixels = pixels.data();
    buffer.width = buffer.height = side;
  }
};

// Counters give megapixels per second of ours and the peer's.
template <class Own, class Peer>
void Compare(benchmark::State& state, double pixelsPerCall, Own own, Peer peer) {
  // ComparePeer gives seconds per call of each side's best round, so 65536 pixels in 10
  // microseconds come out as about 6554 Mpx/s. The item count covers only our own calls in the
  // benchmark's loop.
  const PeerTimes best = ComparePeer(state, own, peer);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pixelsPerCall));
  state.counters["Mpx/s"] = pixelsPerCall / best.own / 1e6;
  state.counters["peer_Mpx/s"] = pixelsPerCall / best.peer / 1e6;
}

// At 4 bytes a pixel, a picture of this side has rows of 1024 bytes and takes 256 KiB.
constexpr int kSide = 256;

void BM_PlainCopy32VsMemcpy(benchmark::State& state) {
  auto pixels = Sprite(kSide, kSide, false);
  EngineImage image = ImageOf(pixels, kSide, kSide, false);
  Target target(kSide);
  EntityTransform t;
  t.width = t.height = kSide;
  // The draw position is the picture's middle, so 128 makes the 256-pixel picture cover the target
  // exactly.
  t.drawX = t.drawY = kSide / 2;
  Compare(
      state, kSide * kSide,
      [&] {
        DrawImage(target.buffer, t, image, 0, 0, kSide, kSide, 1.0, kNoColour);
        // Makes the compiler treat the written pixels as read, so that it cannot drop the drawing.
        benchmark::ClobberMemory();
      },
      [&] {
        // Copies row by row, as a blitter must in general, although these rows lie end to end and
        // one call could move them all.
        for (int y = 0; y < kSide; ++y) {
          std::memcpy(target.pixels.data() + y * kSide * 4, pixels.data() + y * kSide * 4,
                      kSide * 4);
        }
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_PlainCopy32VsMemcpy);

void BM_BlendImage32VsPixmanOver(benchmark::State& state) {
  auto pixels = Sprite(kSide, kSide, true);
  EngineImage image = ImageOf(pixels, kSide, kSide, true);
  Target target(kSide);
  // With the target's alpha at 255, OVER leaves it at 255, so the repeated passes of both sides
  // keep meeting an opaque target.
  for (size_t i = 3; i < target.pixels.size(); i += 4) target.pixels[i] = 255;  // opaque
  EntityTransform t;
  t.width = t.height = kSide;
  t.drawX = t.drawY = kSide / 2;
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                 reinterpret_cast<uint32_t*>(pixels.data()), kSide * 4);
  // Both pixman images wrap existing memory, and this one is the very target that DrawImage
  // writes, so the two sides work on the same storage.
  pixman_image_t* dst = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, kSide, kSide, reinterpret_cast<uint32_t*>(target.pixels.data()), kSide * 4);
  Compare(
      state, kSide * kSide,
      [&] {
        DrawImage(target.buffer, t, image, 0, 0, kSide, kSide, 1.0, kNoColour);
        benchmark::ClobberMemory();
      },
      [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSide,
                                 kSide);
        benchmark::ClobberMemory();
      });
  // This frees only pixman's wrappers; the pixels still belong to the vectors.
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_BlendImage32VsPixmanOver);

// 128 x 128 turned by 37 degrees about the middle of a 256 x 256 target;
// megapixels are the sprite's own pixels.
void RotatedVsQt(benchmark::State& state, bool bilinear) {
  constexpr int kSprite = 128;
  auto pixels = Sprite(kSprite, kSprite, true);
  EngineImage image = ImageOf(pixels, kSprite, kSprite, true);
  Target target(kSide);
  EntityTransform t;
  t.width = t.height = kSprite;
  t.drawX = t.drawY = kSide / 2;
  t.angle = 37;
  t.drawFlags = bilinear ? uint32_t{kDrawBilinear} : 0u;
  // Qt's fastest formats for this: premultiplied source and target.
  QImage sprite = QImage(pixels.data(), kSprite, kSprite, kSprite * 4, QImage::Format_ARGB32)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Qt draws on a canvas of its own because its target is premultiplied. The canvas and the
  // converted sprite are made before the timing starts.
  QImage canvas(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::gray);
  QPainter painter(&canvas);
  // Keeps the filters matched: smooth drawing in Qt goes with kDrawBilinear on our side, and
  // nearest with nearest.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, bilinear);
  // Qt applies the step added last to a point first. The sprite's middle (64, 64) therefore goes
  // to the origin, is turned there, and lands at (128, 128), the same spot as drawX and drawY.
  QTransform turn;
  turn.translate(kSide / 2.0, kSide / 2.0);
  turn.rotate(-37);  // counter-clockwise on the screen
  turn.translate(-kSprite / 2.0, -kSprite / 2.0);
  painter.setTransform(turn);
  Compare(
      state, kSprite * kSprite,
      [&] {
        DrawImage(target.buffer, t, image, 0, 0, kSprite, kSprite, 1.0, kNoColour);
        benchmark::ClobberMemory();
      },
      [&] {
        painter.drawImage(0, 0, sprite);
        benchmark::ClobberMemory();
      });
  painter.end();
}

void BM_RotatedNearest37VsQPainter(benchmark::State& state) { RotatedVsQt(state, false); }
BENCHMARK(BM_RotatedNearest37VsQPainter);

void BM_RotatedBilinear37VsQPainterSmooth(benchmark::State& state) { RotatedVsQt(state, true); }
BENCHMARK(BM_RotatedBilinear37VsQPainterSmooth);

// 256 x 256 to 512 x 512; megapixels are the new picture's.
void BM_ScaleImage32DoubleVsQImageScaled(benchmark::State& state) {
  auto pixels = Sprite(kSide, kSide, true);
  // This QImage refers to the vector's pixels without copying them, so the vector must stay alive
  // and unchanged in size while it is used.
  QImage source(pixels.data(), kSide, kSide, kSide * 4, QImage::Format_ARGB32);
  Compare(
      state, 4.0 * kSide * kSide,
      [&] {
        // The new picture is allocated and released within each call, and so is Qt's below, so
        // both times include that cost.
        auto scaled = ScaleImage32(pixels.data(), kSide, 0, 0, kSide, kSide, 2 * kSide, 2 * kSide);
        benchmark::DoNotOptimize(scaled.get());
      },
      [&] {
        QImage scaled =
            source.scaled(2 * kSide, 2 * kSide, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
      });
}
BENCHMARK(BM_ScaleImage32DoubleVsQImageScaled);

}  // namespace
