// Whole scenes fingerprinted by the CRC-32 of the target, each saved as a PNG
// for a person to look at. The blitter's arithmetic is integer apart from sin,
// cos and sqrt on exact doubles, so the fingerprints hold on every build.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "blitter_fixtures.h"
#include "blitter_reference.h"
#include "engine/render/blitter.h"

namespace {

// The fingerprints cover the whole target, so a change to this size, the background or a picture
// below changes them.
constexpr int kSceneW = 96;
constexpr int kSceneH = 64;

// Opaque grey checks with a transparent band at the bottom.
TestTarget Background() {
  TestTarget t(kSceneW, kSceneH);
  for (int y = 0; y < kSceneH; ++y) {
    for (int x = 0; x < kSceneW; ++x) {
      // Checks of 8 x 8 pixels: the one at the origin is 120, its neighbours 200.
      int v = ((x / 8 + y / 8) % 2) ? 200 : 120;
      // Rows from 48 down are empty, so a sprite lying across that line is blended above it and
      // copied below it.
      t.Set(x, y, y >= 48 ? Bgra(0, 0, 0, 0) : Bgra(v, v, v, 255));
    }
  }
  return t;
}

// A 24 x 24 ball: a colour ramp, alpha falling off towards the rim, and a
// white bar along the top rows so that turns can be seen.
TestPicture Ball() {
  TestPicture p = MakePicture(PictureKind::kTrueColourAlpha, 24, 24);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      // The centre 11.5 falls between the two middle pixels of 24, which keeps the ball symmetric.
      double d = std::hypot(x - 11.5, y - 11.5);
      // Alpha falls with the square of the distance: at (11, 11) d squared is 0.5, giving 254, and
      // from 12 outwards it is 0. Even the middle is not quite opaque, so no pixel of the ball
      // takes the alpha 255 case.
      int a = d >= 12 ? 0 : static_cast<int>(255 * (1 - d * d / 144));
      // The ramps stay within a byte: x * 10 ends at 230 and 240 - x * 8 at 56.
      uint32_t v = y < 4 ? Bgra(255, 255, 255, a) : Bgra(x * 10, y * 10, 240 - x * 8, a);
      std::memcpy(p.PixelAt(x, y), &v, 4);
    }
  }
  return p;
}

// A 20 x 16 palette flag with a keyed corner; the alpha variant fades left to right.
TestPicture Flag(bool alphaPlane) {
  TestPicture p = MakePicture(alphaPlane ? PictureKind::kPaletteAlpha : PictureKind::kPalette, 20,
                              16);
  for (int i = 0; i < 256; ++i) {
    // The products wrap at 256 in the cast, so index 5 has 185, 140 and 305 - 256 = 49. The
    // pattern below uses indices 0 to 5.
    p.palette[i * 3] = static_cast<uint8_t>(i * 37);
    p.palette[i * 3 + 1] = static_cast<uint8_t>(255 - i * 23);
    p.palette[i * 3 + 2] = static_cast<uint8_t>(i * 61);
  }
  p.header.colourKey = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 20; ++x) {
      uint8_t* px = p.PixelAt(x, y);
      // The corner where x + y < 6 gets index 0, the key. Elsewhere 4 x 4 cells cycle through 1 to
      // 5: (19, 15) gives 1 + (4 + 3) % 5 = 3.
      px[0] = static_cast<uint8_t>(x + y < 6 ? 0 : 1 + (x / 4 + y / 4) % 5);
      // Runs from 55 in the first column to 245 in the last, so it is neither empty nor opaque
      // anywhere.
      if (alphaPlane) px[1] = static_cast<uint8_t>(55 + x * 10);
    }
  }
  return p;
}

// A 16 x 12 true-colour tile without alpha, keyed: a stripe of alpha-0 pixels.
TestPicture Tile() {
  TestPicture p = MakePicture(PictureKind::kTrueColour, 16, 12);
  p.header.flags |= kImageColourKey;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Columns 7 and 8 form the gap: without an alpha channel in use, it is the key flag that
      // makes their alpha 0 mean left out.
      uint32_t v = x == 7 || x == 8 ? Bgra(0, 0, 0, 0) : Bgra(30 + x * 12, 200 - y * 15, 90, 255);
      std::memcpy(p.PixelAt(x, y), &v, 4);
    }
  }
  return p;
}

// The scenes fill this by position, so the order of the members matters. x and y are the sprite's
// centre, and the clip counts when kDrawClipRect is among the flags.
struct Sprite {
  int x, y, width, height;
  double angle = 0;
  uint32_t flags = 0;
  double opacity = 1.0;
  uint32_t back = kNoColour;
  platform::Rect clip{};
};

using DrawFn = void (*)(const PixelBuffer&, EntityTransform&, const EngineImage&, int, int, int,
                        int, double, uint32_t);

// Draws the whole picture, with its frames, using a fresh transform each time, so a radius stored
// by one draw cannot reach the next.
void Put(DrawFn draw, TestTarget& target, const TestPicture& picture, const Sprite& s) {
  EntityTransform t;
  t.drawX = s.x;
  t.drawY = s.y;
  t.width = s.width;
  t.height = s.height;
  t.angle = s.angle;
  t.drawFlags = s.flags;
  t.clip = s.clip;
  const EngineImage image = picture.View();
  draw(target.buffer, t, image, 0, 0, image.width, image.height * image.frameCount, s.opacity,
       s.back);
}

// The drawing steps take the blitter as an argument, so one description serves both the fast
// workers and the reference.
struct Scene {
  const char* name;
  uint32_t crc;
  std::function<void(DrawFn, TestTarget&)> draw;
};

// The sprites of a scene are drawn in order onto one target, and later ones mix with what lies
// under them; swapping two that overlap can change the checksum.
const Scene kScenes[] = {
    {"ball_over_checks", 0xc642832b, [](DrawFn d, TestTarget& t) {
       Put(d, t, Ball(), {20, 20, 24, 24});
       // 24 high around y = 46 covers rows 34 to 57, across the edge of the empty band at 48.
       Put(d, t, Ball(), {60, 46, 24, 24, 0, 0, 0.5});
     }},
    {"ball_turned_37", 0x7a5ddb00, [](DrawFn d, TestTarget& t) {
       Put(d, t, Ball(), {24, 24, 24, 24, 37});
       Put(d, t, Ball(), {66, 24, 36, 24, 37});
     }},
    {"ball_turned_37_bilinear", 0xd5a1a10b, [](DrawFn d, TestTarget& t) {
       Put(d, t, Ball(), {24, 24, 24, 24, 37, kDrawBilinear});
       Put(d, t, Ball(), {66, 44, 36, 24, 37, kDrawBilinear, 0.5});
     }},
    {"fan_of_turns", 0x5ef42be9, [](DrawFn d, TestTarget& t) {
       for (int i = 0; i < 6; ++i) Put(d, t, Ball(), {10 + i * 15, 32, 16, 16, i * 60.0});
     }},
    {"flag_keyed_90_and_180", 0x5b37a45a, [](DrawFn d, TestTarget& t) {
       Put(d, t, Flag(false), {16, 20, 20, 16});
       Put(d, t, Flag(false), {48, 20, 20, 16, 90});
       Put(d, t, Flag(false), {78, 40, 20, 16, 180, kDrawBilinear});
     }},
    {"flag_alpha_scaled", 0xb330822e, [](DrawFn d, TestTarget& t) {
       Put(d, t, Flag(true), {22, 22, 40, 32});
       Put(d, t, Flag(true), {70, 30, 40, 32, -30});
     }},
    {"tile_faded_and_back_colour", 0x3f69efa6, [](DrawFn d, TestTarget& t) {
       Put(d, t, Tile(), {14, 14, 16, 12});
       Put(d, t, Tile(), {40, 14, 16, 12, 0, 0, 0.3});
       Put(d, t, Tile(), {66, 14, 16, 12, 0, 0, 0.5, 0x00FF00});
       // Back colours carry red in the low byte: 0x4080FF is red 255, green 128, blue 64.
       Put(d, t, Ball(), {30, 48, 24, 24, 0, 0, 1.0, 0x4080FF});
       Put(d, t, Flag(true), {70, 48, 20, 16, 0, 0, 0.5, 0xFF0000});
     }},
    {"invert_and_onto_opaque", 0x0c471799, [](DrawFn d, TestTarget& t) {
       TestPicture keyed = Ball();
       // Inversion needs the key flag as well as the draw flag, and Ball() comes without it.
       keyed.header.flags |= kImageColourKey;
       Put(d, t, keyed, {20, 24, 24, 24, 0, kDrawInvert});
       Put(d, t, keyed, {48, 24, 24, 24, 45, kDrawInvert});
       // This ball also reaches over the empty band, where nothing may be drawn as the target
       // there is not opaque.
       Put(d, t, Ball(), {78, 48, 24, 24, 0, kDrawOntoOpaque});
     }},
    {"clipped_and_off_the_edges", 0x4d692a8e, [](DrawFn d, TestTarget& t) {
       // The 48 x 48 ball is larger than its clip, so each side of the rectangle cuts something
       // off.
       Put(d, t, Ball(), {30, 30, 48, 48, 20, kDrawClipRect, 1.0, kNoColour, {12, 10, 44, 40}});
       Put(d, t, Ball(), {0, 0, 24, 24, 200});
       Put(d, t, Tile(), {94, 60, 32, 24, 0});
       Put(d, t, Flag(false), {90, 4, 20, 16, 10});
     }},
    {"shrunk_and_stretched", 0xcfc1c73d, [](DrawFn d, TestTarget& t) {
       Put(d, t, Ball(), {12, 12, 16, 16});
       // Stretches across from 16 to 40 and shrinks down from 12 to 9 in a single draw.
       Put(d, t, Tile(), {44, 24, 40, 9});
       Put(d, t, Flag(false), {80, 30, 7, 40, 15, kDrawBilinear});
     }},
};

TEST(BlitterGolden, ScenesKeepTheirFingerprints) {
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    TestTarget fast = Background();
    TestTarget reference = Background();
    scene.draw(&DrawImage, fast);
    scene.draw(&ReferenceDrawImage, reference);
    // Saved before the checks, so that a failing scene can be looked at as well.
    SaveTargetPng(fast, std::string("blitter_") + scene.name);
    // If this fails, the two blitters disagree. If just the checksum fails, they agree with each
    // other but the drawing rules or the scene have changed.
    EXPECT_TRUE(fast.pixels == reference.pixels);
    EXPECT_EQ(TargetCrc(fast), scene.crc) << std::hex << "0x" << TargetCrc(fast);
  }
}

}  // namespace
