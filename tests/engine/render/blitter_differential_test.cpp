// The fast workers against the reference over many small random draws:
// every format, draw flag, angle, opacity, back colour, clip and placement.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string_view>

#include "blitter_fixtures.h"
#include "blitter_reference.h"
#include "engine/render/blitter.h"
#include "engine/render/blitter_row.h"

namespace {

// One random case. The region sx, sy, sw, sh is in picture pixels, with sy counted down through
// the stacked frames.
struct Draw {
  PictureKind kind;
  bool keyed;
  int sx, sy, sw, sh;
  EntityTransform transform;
  double opacity;
  uint32_t back;
};

// Writes out the image header and draw arguments, so that a failing case can be rebuilt by hand.
// The back colour comes last because std::hex stays in force for each number after it.
std::string Describe(const Draw& d, const EngineImage& image) {
  std::ostringstream out;
  out << "kind " << static_cast<int>(d.kind) << " image " << image.width << "x" << image.height
      << "x" << image.frameCount << " flags " << image.flags << " key " << image.colourKey
      << " region " << d.sx << "," << d.sy << " " << d.sw << "x" << d.sh << " size "
      << d.transform.width << "x" << d.transform.height << " at " << d.transform.drawX << ","
      << d.transform.drawY << " angle " << d.transform.angle << " radius " << d.transform.radius
      << " drawFlags " << d.transform.drawFlags << " clip " << d.transform.clip.left << ","
      << d.transform.clip.top << "," << d.transform.clip.right << "," << d.transform.clip.bottom
      << " opacity " << d.opacity << " back " << std::hex << d.back;
  return out.str();
}

class Randomiser {
 public:
  explicit Randomiser(uint32_t seed) : rng_(seed) {}

  // Both ends are included, and lo must not exceed hi. The standard fixes the output of mt19937
  // but not that of the distribution, so one seed can give other draws with another standard
  // library.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  template <class T>
  T Pick(std::initializer_list<T> values) {
    // A value listed twice is picked twice as often: {1, 1, 2} gives 1 in two cases out of three.
    // The list must not be empty.
    return values.begin()[Int(0, static_cast<int>(values.size()) - 1)];
  }

  // Alpha values that exercise every branch: empty, opaque and in between.
  int Alpha() { return Pick({0, 0, 255, 255, 255, 128, Int(1, 254)}); }

  // Fills the bytes by pixel size: four for true colour, two for index and alpha, one for a bare
  // index. True-colour pictures get varied alpha even without the alpha flag, which gives keyed
  // ones their alpha-0 pixels.
  void FillPicture(TestPicture& p) {
    for (uint8_t& c : p.palette) c = static_cast<uint8_t>(Int(0, 255));
    const int bytes = p.header.BytesPerPixel();
    for (size_t i = 0; i < p.pixels.size(); i += bytes) {
      if (bytes == 4) {
        for (int c = 0; c < 3; ++c) p.pixels[i + c] = static_cast<uint8_t>(Int(0, 255));
        p.pixels[i + 3] = static_cast<uint8_t>(Alpha());
      } else {
        p.pixels[i] = static_cast<uint8_t>(Int(0, 7));  // few indices, so the key hits
        if (bytes == 2) p.pixels[i + 1] = static_cast<uint8_t>(Alpha());
      }
    }
  }

  void FillTarget(TestTarget& t) {
    for (int y = 0; y < t.buffer.height; ++y) {
      for (int x = 0; x < t.buffer.width; ++x) {
        t.Set(x, y, Bgra(Int(0, 255), Int(0, 255), Int(0, 255), Alpha()));
      }
    }
  }

 private:
  std::mt19937 rng_;
};

constexpr int kTargetSize = 24;

// Chooses region, size, place, flags and colours independently, so odd combinations turn up too.
// Changing the order or number of random calls changes each case that follows.
Draw RandomDraw(Randomiser& r, const EngineImage& image) {
  Draw d{};
  const int fullH = image.frameCount * image.height;
  // 0 to 3 give case 0, 4 to 7 case 1, 8 and 9 the default: 40, 40 and 20 percent.
  switch (r.Int(0, 9) / 4) {
    case 0:  // the whole picture
      d.sw = image.width;
      d.sh = fullH;
      break;
    case 1:  // one inner piece
      d.sx = r.Int(0, image.width - 1);
      d.sy = r.Int(0, fullH - 1);
      // Keeps the piece inside the picture: with a width of 10 and sx 7, sw is 1 to 3.
      d.sw = r.Int(1, image.width - d.sx);
      d.sh = r.Int(1, fullH - d.sy);
      break;
    default:  // partly or wholly outside, negative origins included
      d.sx = r.Int(-5, image.width + 1);
      d.sy = r.Int(-5, fullH + 1);
      d.sw = r.Int(-1, 20);
      d.sh = r.Int(-1, 20);
      break;
  }
  EntityTransform& t = d.transform;
  if (r.Chance(50)) {  // drawn at the region's own size
    t.width = d.sw;
    t.height = d.sh;
  } else {
    // One time in twenty the lower bound drops to -1, which lets a zero or negative width through.
    t.width = r.Int(r.Chance(5) ? -1 : 1, 17);
    t.height = r.Int(1, 17);
  }
  // The position is the sprite's centre, from -8 to 32 on a 24-pixel target, so sprites hang over
  // each edge.
  t.drawX = r.Int(-8, kTargetSize + 8);
  t.drawY = r.Int(-8, kTargetSize + 8);
  t.angle = r.Pick({0.0, 0.0, 90.0, 180.0, 37.0, -37.0});
  // 0 leaves the radius to be worked out from the size; another value stands for one kept from an
  // earlier draw and is used as it is.
  t.radius = r.Chance(80) ? 0 : r.Int(1, 14);
  for (uint32_t flag : {kDrawClipRect, kDrawOntoOpaque, kDrawBilinear, kDrawInvert}) {
    if (r.Chance(flag == kDrawInvert ? 10 : 30)) t.drawFlags |= flag;
  }
  // Left can reach 12 while right can be as low as 6, so some clips are empty or reversed.
  t.clip = {r.Int(-4, 12), r.Int(-4, 12), r.Int(6, 30), r.Int(6, 30)};
  d.opacity = r.Pick({0.3, 0.5, 1.0, 1.0, 0.3, 0.5, 1.0, 1.0, 0.0, 1.5, 0.999});
  uint32_t colour = static_cast<uint32_t>(r.Int(0, 0xFFFFFF));
  // About 60 percent have no back colour, 32 percent a plain one and 8 percent one with a non-zero
  // top byte, which is compared with the source alpha.
  d.back = r.Chance(60) ? kNoColour : r.Chance(80) ? colour : colour | uint32_t(r.Int(1, 255)) << 24;
  return d;
}

TEST(BlitterDifferential, FastWorkersMatchTheReferenceOnRandomDraws) {
  Randomiser r(20240305);
  int drawn = 0;  // draws that changed the target: the generator must not miss
  for (int n = 0; n < 6000; ++n) {
    const PictureKind kind = r.Pick({PictureKind::kTrueColour, PictureKind::kTrueColourAlpha,
                                     PictureKind::kPalette, PictureKind::kPaletteAlpha});
    TestPicture picture = MakePicture(kind, r.Int(1, 17), r.Int(1, 17), r.Pick({1, 1, 2}));
    r.FillPicture(picture);
    if (r.Chance(50)) picture.header.flags |= kImageColourKey;
    // Indices run from 0 to 7, so 0 and 3 hit some pixels while 256 lies beyond any byte and
    // matches none.
    if (picture.header.IsIndexed()) picture.header.colourKey = r.Pick({0u, 3u, 256u});
    const EngineImage image = picture.View();
    const Draw d = RandomDraw(r, image);

    TestTarget expected(kTargetSize, kTargetSize);
    r.FillTarget(expected);
    TestTarget actual(expected);
    const TestTarget before(expected);
    // Each blitter gets its own transform, because drawing may store a radius in it; a shared one
    // would hand the first result to the second.
    EntityTransform refTransform = d.transform;
    EntityTransform fastTransform = d.transform;
    ReferenceDrawImage(expected.buffer, refTransform, image, d.sx, d.sy, d.sw, d.sh, d.opacity,
                       d.back);
    DrawImage(actual.buffer, fastTransform, image, d.sx, d.sy, d.sw, d.sh, d.opacity, d.back);

    ASSERT_EQ(fastTransform.radius, refTransform.radius) << Describe(d, image);
    // Comparing the whole buffers is the quick path; the loop runs on a mismatch, to name the
    // first differing pixel.
    if (actual.pixels != expected.pixels) {
      for (int y = 0; y < kTargetSize; ++y) {
        for (int x = 0; x < kTargetSize; ++x) {
          ASSERT_EQ(actual.At(x, y), expected.At(x, y))
              << "case " << n << " pixel " << x << "," << y << ": " << Describe(d, image);
        }
      }
    }
    if (expected.pixels != before.pixels) ++drawn;
  }
  // Two empty results also match, so at least a quarter of the 6000 draws must leave a mark.
  EXPECT_GT(drawn, 1500);
}

// The CMake list runs this file's tests a second time with HG_BLIT_SSE2_ONLY=1:
// there the switch must really keep the AVX2 rows off.
TEST(BlitterDifferential, TheSse2SwitchKeepsTheAvx2RowsOff) {
  const char* sse2Only = std::getenv("HG_BLIT_SSE2_ONLY");
  if (sse2Only == nullptr || std::string_view(sse2Only) != "1") GTEST_SKIP() << "only in the SSE2 run";
  EXPECT_FALSE(blit::UsesAvx2Rows());
}

}  // namespace
