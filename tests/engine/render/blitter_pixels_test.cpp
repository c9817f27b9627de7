// Pixels worked out by hand from the drawing rules: they pin the blend
// maths, the scaling, the rotation direction and the clipping, for the
// workers and the reference alike.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "blitter_fixtures.h"
#include "blitter_reference.h"
#include "engine/render/blitter.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "tests/platform/scratch_dir.h"

namespace {

using DrawFn = void (*)(const PixelBuffer&, EntityTransform&, const EngineImage&, int, int, int,
                        int, double, uint32_t);

constexpr uint32_t kWhite = Bgra(255, 255, 255, 255);
constexpr uint32_t kRed = Bgra(0, 0, 255, 255);

// One row of the table: a single source pixel drawn over a uniform target. A row whose expected
// value equals its target says that the draw must leave it alone.
struct OnePixel {
  const char* what;
  PictureKind kind;
  uint32_t extraFlags;  // image flags beside the kind's
  uint32_t source;      // B, G, R, A; palette pictures: index | alpha << 8
  uint32_t target;
  double opacity;
  // Red sits in the low byte, so 0x0000FF is red. A non-zero top byte is a threshold for the
  // source alpha: with 0x80 = 128, a 32-bit pixel of alpha 128 is left out, while an alpha plane
  // of 128 is drawn.
  uint32_t back;
  uint32_t drawFlags;
  double angle;
  // The blend is (source x a + target x (255 - a)) >> 8 for each colour. White at alpha 128 over
  // white gives 255 x 255 >> 8 = 254, not 255. Opacity 0.5 counts as 127, so a source alpha of 255
  // becomes 255 x 127 >> 8 = 126.
  uint32_t expected;
};

// Palette entry 5 is R 10, G 20, B 30; entry 6 is the colour key.
const OnePixel kOnePixel[] = {
    {"alpha 128 over white", PictureKind::kTrueColourAlpha, 0, Bgra(255, 255, 255, 128), kWhite,
     1.0, kNoColour, 0, 0, Bgra(254, 254, 254, 255)},
    {"over an empty pixel the source is copied", PictureKind::kTrueColourAlpha, 0,
     Bgra(10, 20, 30, 77), Bgra(1, 2, 3, 0), 1.0, kNoColour, 0, 0, Bgra(10, 20, 30, 77)},
    {"opacity 0.5 gives a' 126", PictureKind::kTrueColourAlpha, 0, kWhite, Bgra(9, 9, 9, 0), 0.5,
     kNoColour, 0, 0, Bgra(255, 255, 255, 126)},
    {"opacity 0.5 over black", PictureKind::kTrueColourAlpha, 0, kWhite, Bgra(0, 0, 0, 255), 0.5,
     kNoColour, 0, 0, Bgra(125, 125, 125, 255)},
    {"target alpha becomes the larger", PictureKind::kTrueColourAlpha, 0, Bgra(200, 0, 0, 200),
     Bgra(0, 0, 100, 100), 1.0, kNoColour, 0, 0, Bgra(156, 0, 21, 200)},
    {"back colour replaces the target", PictureKind::kTrueColourAlpha, 0, Bgra(0, 0, 0, 128),
     Bgra(50, 50, 50, 0), 1.0, 0x0000FF, 0, 0, Bgra(0, 0, 126, 255)},
    {"32-bit alpha must exceed the back colour's top byte", PictureKind::kTrueColourAlpha, 0,
     Bgra(0, 0, 0, 128), Bgra(50, 50, 50, 0), 1.0, 0x800000FF, 0, 0, Bgra(50, 50, 50, 0)},
    {"an alpha plane may equal the back colour's top byte", PictureKind::kPaletteAlpha, 0,
     5 | 128 << 8, Bgra(50, 50, 50, 0), 1.0, 0x800000FF, 0, 0, Bgra(15, 10, 131, 255)},
    {"no alpha at opacity 0.5", PictureKind::kTrueColour, 0, Bgra(255, 0, 0, 255),
     Bgra(0, 0, 255, 0), 0.5, kNoColour, 0, 0, Bgra(126, 0, 127, 255)},
    {"no alpha, no key: copied as it is", PictureKind::kTrueColour, 0, Bgra(1, 2, 3, 0), kWhite,
     1.0, kNoColour, 0, 0, Bgra(1, 2, 3, 0)},
    {"no alpha, keyed: alpha 0 is left out", PictureKind::kTrueColour, kImageColourKey,
     Bgra(1, 2, 3, 0), kWhite, 1.0, kNoColour, 0, 0, kWhite},
    {"palette colours are written B, G, R", PictureKind::kPalette, 0, 5, Bgra(0, 0, 0, 0), 1.0,
     kNoColour, 0, 0, Bgra(30, 20, 10, 255)},
    {"the palette key is left out", PictureKind::kPalette, 0, 6, kWhite, 1.0, kNoColour, 0, 0,
     kWhite},
    {"alpha plane over white", PictureKind::kPaletteAlpha, 0, 5 | 128 << 8, kWhite, 1.0,
     kNoColour, 0, 0, Bgra(141, 136, 131, 255)},
    {"onto opaque: an empty target stays empty", PictureKind::kTrueColourAlpha, 0, kRed,
     Bgra(0, 0, 0, 0), 1.0, kNoColour, kDrawOntoOpaque, 0, Bgra(0, 0, 0, 0)},
    {"onto opaque: alpha 254 is not opaque", PictureKind::kTrueColourAlpha, 0, kRed,
     Bgra(0, 0, 0, 254), 1.0, kNoColour, kDrawOntoOpaque, 0, Bgra(0, 0, 0, 254)},
    {"onto opaque: blended and kept opaque", PictureKind::kTrueColourAlpha, 0,
     Bgra(0, 0, 255, 100), kWhite, 1.0, kNoColour, kDrawOntoOpaque, 0, Bgra(154, 154, 254, 255)},
    {"invert under a kept pixel", PictureKind::kTrueColourAlpha, kImageColourKey, kRed,
     Bgra(10, 20, 30, 40), 1.0, kNoColour, kDrawInvert, 0, Bgra(245, 235, 225, 255)},
    {"invert needs the image's key flag", PictureKind::kTrueColour, 0, kRed, Bgra(10, 20, 30, 40),
     1.0, kNoColour, kDrawInvert, 0, kRed},
    {"bilinear keeps an opaque target opaque", PictureKind::kTrueColourAlpha, 0,
     Bgra(0, 0, 255, 100), kWhite, 1.0, kNoColour, kDrawBilinear, 37, Bgra(154, 154, 254, 255)},
    {"bilinear at opacity 0.5", PictureKind::kTrueColourAlpha, 0, Bgra(0, 0, 255, 255),
     Bgra(0, 0, 0, 0), 0.5, kNoColour, kDrawBilinear, 37, Bgra(0, 0, 255, 126)},
};

// The parameter is the drawing function itself, so the same table runs against both blitters.
class OnePixelDraw : public testing::TestWithParam<DrawFn> {};

TEST_P(OnePixelDraw, BlendsAsWorkedOut) {
  for (const OnePixel& c : kOnePixel) {
    SCOPED_TRACE(c.what);
    TestPicture picture = MakePicture(c.kind, 1, 1);
    picture.header.flags |= c.extraFlags;
    if (picture.header.IsIndexed()) {
      // Entry 5 starts at byte 5 x 3 = 15, stored as R, G, B, while the target wants B, G, R;
      // three different values show up a swap.
      picture.palette[15] = 10;
      picture.palette[16] = 20;
      picture.palette[17] = 30;
      picture.header.colourKey = 6;
      for (size_t i = 0; i < picture.pixels.size(); ++i) {
        // Takes as many low bytes as the pixel has: 5 | 128 << 8 becomes index 5 and alpha 128,
        // and a plain palette picture stops after the index.
        picture.pixels[i] = static_cast<uint8_t>(c.source >> (8 * i));
      }
    } else {
      std::memcpy(picture.pixels.data(), &c.source, 4);
    }
    // A 1 x 1 sprite centred on (1, 1) covers pixel (0, 0); turned, one
    // pixel of the 2 x 2 square from (0, 0).
    TestTarget target(2, 2, c.target);
    EntityTransform t;
    t.width = t.height = 1;
    t.drawX = t.drawY = 1;
    t.angle = c.angle;
    t.drawFlags = c.drawFlags;
    // Each row has its own target and transform, so nothing is carried over from the row before.
    GetParam()(target.buffer, t, picture.View(), 0, 0, 1, 1, c.opacity, c.back);
    int hits = 0;
    for (int i = 0; i < 4; ++i) {
      uint32_t v = target.At(i % 2, i / 2);
      // Changed pixels are recognised by comparison with the fill, which is why a row expecting no
      // change must count zero hits.
      if (v != c.target) {
        EXPECT_EQ(v, c.expected) << std::hex << v;
        ++hits;
      }
    }
    // Also catches a sprite that spreads over two pixels, which looking at one position would
    // miss.
    EXPECT_EQ(hits, c.expected == c.target ? 0 : 1);
    // A turned sprite may land on another of the four pixels, so the exact place is checked for
    // unturned ones alone.
    if (c.angle == 0) {
      EXPECT_EQ(target.At(0, 0), c.expected);
    }
  }
}

// The names go by position, so the fast blitter has to stay first in the list.
INSTANTIATE_TEST_SUITE_P(Blitter, OnePixelDraw, testing::Values(&DrawImage, &ReferenceDrawImage),
                         [](const auto& param) { return param.index == 0 ? "Fast" : "Reference"; });

// The step is 10 x 1024 / 20 = 512, so column x reads x x 512 >> 10 = x / 2: targets 0 and 1 both
// show source column 0. Each source pixel carries its own coordinates, so a wrong row or column is
// seen at once.
TEST(BlitterScale, TenToTwentyRepeatsEachPixelTwoByTwo) {
  TestPicture picture = MakePicture(PictureKind::kTrueColour, 10, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      uint32_t v = Bgra(x, y, 7, 255);
      std::memcpy(picture.PixelAt(x, y), &v, 4);
    }
  }
  TestTarget target(20, 20);
  EntityTransform t;
  t.width = t.height = 20;
  // Half of 20, which puts the sprite's top-left corner at (0, 0) and fills the target exactly.
  t.drawX = t.drawY = 10;
  DrawImage(target.buffer, t, picture.View(), 0, 0, 10, 10, 1.0, kNoColour);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(target.At(x, y), Bgra(x / 2, y / 2, 7, 255)) << x << "," << y;
  }
}

// The step is the source size x 1024 / the new size, cut to an integer, and each column is the
// running sum >> 10. For 2 into 5 that is 409, with sums 0, 409, 818, 1227 and 1636, hence columns
// 0, 0, 0, 1 and 1.
TEST(BlitterScale, ScalersStepIn10BitFixedPoint) {
  const uint8_t plane[] = {1, 2, 3, 4, 5, 6};  // 6 x 1 indices, or 3 x 1 (index, alpha) pairs
  // A new width or height of 0 gives a null result instead of an empty block, so callers have to
  // test for it.
  EXPECT_EQ(ScaleImageIndexed(plane, 6, 0, 0, 6, 1, 0, 4, 0), nullptr);
  EXPECT_EQ(ScaleImage32(plane, 1, 0, 0, 1, 1, 3, 0), nullptr);
  // 6 -> 4: step 1536, columns 0, 1 (1.5), 3, 4 (4.5).
  auto shrunk = ScaleImageIndexed(plane, 6, 0, 0, 6, 1, 4, 1, 0);
  // The result holds exactly 4 bytes here, one per index; with an alpha plane each pixel takes
  // two, which is why the next check reads 10.
  EXPECT_EQ(std::vector<uint8_t>(shrunk.get(), shrunk.get() + 4), (std::vector<uint8_t>{1, 2, 4, 5}));
  // Region (1, 0, 2, 1) of 3 x 1 two-byte pixels into 5: step 409, columns 0 0 0 1 1.
  auto grown = ScaleImageIndexed(plane, 3, 1, 0, 2, 1, 5, 1, kImageAlpha);
  EXPECT_EQ(std::vector<uint8_t>(grown.get(), grown.get() + 10),
            (std::vector<uint8_t>{3, 4, 3, 4, 3, 4, 5, 6, 5, 6}));
  const uint32_t pixels[] = {10, 11, 12, 13};  // 2 x 2
  // At an equal size the step is exactly 1024, so the result is the region byte for byte.
  auto same = ScaleImage32(reinterpret_cast<const uint8_t*>(pixels), 2, 0, 0, 2, 2, 2, 2);
  EXPECT_EQ(std::memcmp(same.get(), pixels, sizeof pixels), 0);
}

// The positions of the target pixels that have colour `c`.
std::vector<std::pair<int, int>> Find(const TestTarget& t, uint32_t c) {
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < t.buffer.height; ++y) {
    for (int x = 0; x < t.buffer.width; ++x) {
      // The match takes in the alpha byte, so a blended or half-transparent pixel of a similar
      // colour is not found.
      if (t.At(x, y) == c) found.emplace_back(x, y);
    }
  }
  return found;
}

// The top row is red with a green left end and the rest is blue, so the turn's direction can be
// read from the result. Turning counter-clockwise puts the red row on the left with green at the
// bottom; clockwise would put it on the right.
TEST(BlitterRotation, NinetyDegreesTurnsTheTopRowOntoTheLeftColumn) {
  constexpr uint32_t kBlue = Bgra(255, 0, 0, 255), kGreen = Bgra(0, 255, 0, 255);
  TestPicture picture = MakePicture(PictureKind::kTrueColourAlpha, 5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      uint32_t v = y == 0 ? (x == 0 ? kGreen : kRed) : kBlue;
      std::memcpy(picture.PixelAt(x, y), &v, 4);
    }
  }
  // Nearest and bilinear sampling have to agree on the direction.
  for (uint32_t flags : {0u, uint32_t{kDrawBilinear}}) {
    SCOPED_TRACE(flags);
    TestTarget target(21, 21);
    EntityTransform t;
    t.width = 5;
    t.height = 3;
    // The target is far larger than the turned sprite, so no part is lost at an edge.
    t.drawX = t.drawY = 10;
    t.angle = 90;
    t.drawFlags = flags;
    DrawImage(target.buffer, t, picture.View(), 0, 0, 5, 3, 1.0, kNoColour);
    auto top = Find(target, kRed);
    auto corner = Find(target, kGreen);
    auto rest = Find(target, kBlue);
    ASSERT_EQ(corner.size(), 1u);
    // The row has four red pixels, and sampling at the rim may lose one, so three are enough.
    ASSERT_GE(top.size(), 3u);
    ASSERT_FALSE(rest.empty());
    // One column, left of everything else, with the top-left corner at its foot.
    for (auto [x, y] : top) {
      EXPECT_EQ(x, corner[0].first);
      // y grows downwards, so a smaller y means above the corner.
      EXPECT_LT(y, corner[0].second);
    }
    for (auto [x, y] : rest) EXPECT_GT(x, corner[0].first);
  }
}

// Places sprites across the top-left corner, with each kind of draw, and looks for writes outside
// the visible square.
TEST(BlitterClipping, NothingIsWrittenAtNegativeCoordinates) {
  constexpr int kSide = 8, kGuardRows = 4;
  constexpr uint32_t kUntouched = Bgra(1, 2, 3, 4);
  TestPicture picture = MakePicture(PictureKind::kTrueColourAlpha, 6, 6);
  for (int i = 0; i < 36; ++i) std::memcpy(picture.pixels.data() + 4 * i, &kRed, 4);
  struct Sprite {
    double angle;
    uint32_t flags;
    int x, y;
  };
  for (Sprite s : {Sprite{0, 0, 0, 0}, Sprite{37, 0, 0, 0}, Sprite{37, kDrawBilinear, 0, 1},
                   Sprite{90, 0, 1, 0}, Sprite{0, kDrawInvert, 0, 0}, Sprite{180, 0, -1, -1}}) {
    SCOPED_TRACE(testing::Message() << s.angle << " " << s.flags);
    // The visible target sits between guard rows; a write at x < 0 would land
    // on the right-hand side of the row above.
    TestTarget block(kSide, kSide + 2 * kGuardRows, kUntouched);
    PixelBuffer target = block.buffer;
    // Moves the start down four rows, 4 x 8 x 4 = 128 bytes, so a stray write still lands in
    // memory the test owns and can inspect.
    target.pixels += kGuardRows * kSide * 4;
    // The height has to shrink with the move, or the blitter would take the lower guard rows for
    // visible ones.
    target.height = kSide;
    EntityTransform t;
    t.width = t.height = 6;
    t.drawX = s.x;
    t.drawY = s.y;
    t.angle = s.angle;
    t.drawFlags = s.flags;
    EngineImage image = picture.View();
    // Set on the local view, this lets the kDrawInvert case take effect; the source pixels are
    // opaque, so the flag hides none of them.
    image.flags |= kImageColourKey;
    DrawImage(target, t, image, 0, 0, 6, 6, 1.0, kNoColour);
    int written = 0;
    for (int y = 0; y < block.buffer.height; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // A turned 6 x 6 sprite has radius sqrt(18) + 0.5 = 4.74, cut to 4. With its centre at 1
        // at the most, it ends before 5 in either direction.
        bool inside = y >= kGuardRows && y < kGuardRows + 5 && x < 5;
        if (!inside) {
          EXPECT_EQ(block.At(x, y), kUntouched) << x << "," << y - kGuardRows;
        }
        written += block.At(x, y) != kUntouched;
      }
    }
    // A draw that wrote nothing would pass the checks above, so each sprite must leave a mark.
    EXPECT_GT(written, 0);
  }
}

TEST(BlitterClipping, DrawsOnlyInsideTheClipRectangle) {
  TestPicture picture = MakePicture(PictureKind::kTrueColour, 6, 6);
  for (int i = 0; i < 36; ++i) std::memcpy(picture.pixels.data() + 4 * i, &kRed, 4);
  for (double angle : {0.0, 37.0}) {
    TestTarget target(10, 10);
    EntityTransform t;
    t.width = t.height = 6;
    t.drawX = t.drawY = 5;
    t.angle = angle;
    t.drawFlags = kDrawClipRect;
    // The right edge, 20, lies beyond the 10-pixel target and is cut to it. The sprite covers 2 to
    // 7 both ways, so the clip should leave rows 4 and 5, from column 3 on.
    t.clip = {3, 4, 20, 6};
    DrawImage(target.buffer, t, picture.View(), 0, 0, 6, 6, 1.0, kNoColour);
    auto red = Find(target, kRed);
    // Needed because the loop below passes by itself when nothing was drawn.
    ASSERT_FALSE(red.empty());
    for (auto [x, y] : red) {
      EXPECT_TRUE(x >= 3 && y >= 4 && y < 6) << angle << ": " << x << "," << y;
    }
  }
}

TEST(BlitterSourceRegion, IsClampedToThePictureAndItsFrames) {
  // Two frames of 2 x 2 one under another: pixel values 0 to 7 in the blue byte.
  TestPicture picture = MakePicture(PictureKind::kTrueColour, 2, 2, 2);
  for (int i = 0; i < 8; ++i) {
    // The stored blue bytes run from 1 to 8, which leaves 0 free to mean an untouched target
    // pixel.
    uint32_t v = Bgra(i + 1, 0, 0, 255);
    std::memcpy(picture.pixels.data() + 4 * i, &v, 4);
  }
  // sy counts down through the stacked frames, so sy = 2 is the top of the second 2 x 2 frame. The
  // drawn width stands apart from sw so that one row can ask for no width at all.
  struct Region {
    int sx, sy, sw, sh, width;
    std::vector<int> expected;  // blue bytes of the 3 x 3 target; 0 = untouched
  };
  // A region that is cut keeps its own scale: (-1, -1, 3, 3) leaves 2 x 2 pixels, drawn 2 x 2 from
  // the top-left corner and not stretched back to 3 x 3. For (1, 3, 3, 3) just the last pixel,
  // value 8, is left.
  const Region regions[] = {
      {0, 2, 2, 2, 2, {5, 6, 0, 7, 8, 0, 0, 0, 0}},      // the second frame
      {1, 3, 3, 3, 3, {8, 0, 0, 0, 0, 0, 0, 0, 0}},      // cut at both far edges
      {-1, -1, 3, 3, 3, {1, 2, 0, 3, 4, 0, 0, 0, 0}},    // a negative origin is cut too
      {-1, -1, 3, 3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},    // no size, no drawing
      {2, 0, 1, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},      // wholly outside
      {1, 0, 1, 4, 1, {2, 0, 0, 4, 0, 0, 6, 0, 0}},      // one column through both frames
  };
  for (const Region& r : regions) {
    SCOPED_TRACE(testing::Message() << r.sx << "," << r.sy << " " << r.sw << "x" << r.sh);
    TestTarget target(3, 3);
    EntityTransform t;
    t.width = r.width;
    t.height = r.sh;
    // Undoes the rounded-up half that the blitter takes off: for width 3 the centre is 2, and 2 -
    // 2 = 0.
    t.drawX = (r.width + 1) / 2;  // top-left at (0, 0)
    t.drawY = (r.sh + 1) / 2;
    DrawImage(target.buffer, t, picture.View(), r.sx, r.sy, r.sw, r.sh, 1.0, kNoColour);
    std::vector<int> blue;
    // Reads the target row by row and keeps the low byte, which is blue.
    for (int i = 0; i < 9; ++i) blue.push_back(target.At(i % 3, i / 3) & 0xFF);
    EXPECT_EQ(blue, r.expected);
  }
}

TEST(BlitterPalette, MissingPaletteDrawsNothingAndLogsOnce) {
  // Has to exist before the draw, so that the log goes into a scratch directory and can be read
  // back from there.
  platform_test::ScratchProgramDir programDir;
  // Holds the time still, since both the log's name and the stamp in its line depend on it.
  platform::ScopedFakeClock clock;  // 5 March 2024
  TestPicture picture = MakePicture(PictureKind::kPalette, 2, 2);
  EngineImage image = picture.View();
  // Clears the pointer in the view alone; the image flags still promise a palette, which is the
  // case under test.
  image.palette = nullptr;
  TestTarget target(2, 2, kWhite);
  EntityTransform t;
  t.width = t.height = 2;
  t.drawX = t.drawY = 1;
  DrawImage(target.buffer, t, image, 0, 0, 2, 2, 1.0, kNoColour);
  EXPECT_EQ(target.At(0, 0), kWhite);
  // Compares the whole file, so a line for each of the four pixels, or for each row, would fail.
  EXPECT_EQ(programDir.Read("Game20240305.log"), "2024/03/05     09:07:03      256color pic without rgbquad!\r\n");
}

TEST(BlitterOpacity, NothingOrNotANumberDrawsNothing) {
  TestPicture picture = MakePicture(PictureKind::kTrueColour, 1, 1);
  std::memcpy(picture.pixels.data(), &kRed, 4);
  // Each comparison with NaN is false, so a guard that asks whether the opacity is at most 0 lets
  // it through; the test has to ask whether it is above 0.
  for (double opacity : {0.0, -1.0, std::nan("")}) {
    TestTarget target(1, 1, kWhite);
    EntityTransform t;
    t.width = t.height = 1;
    // A 1 x 1 sprite centred at 1 covers pixel 0, so a draw that did go ahead would turn the white
    // pixel red.
    t.drawX = t.drawY = 1;
    DrawImage(target.buffer, t, picture.View(), 0, 0, 1, 1, opacity, kNoColour);
    EXPECT_EQ(target.At(0, 0), kWhite) << opacity;
  }
}

}  // namespace
