/*
 * Checks pixel by pixel how track and particle entities draw through a screen. Each test registers
 * small solid pictures, fills in one entity's data, attaches the entity to a white 64 x 48 screen
 * and renders at chosen frame times into a host buffer. A pixel that is still white therefore
 * means that nothing was drawn there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/entity.h"
#include "engine/core/particle_entity.h"
#include "engine/core/track_entity.h"
#include "engine/render/engine_screen.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "tests/engine/render/blitter_fixtures.h"

namespace {

// An opaque 4 x 4 picture of one colour (B, G, R).
uint32_t RegisterSolid(const char* name, uint8_t b, uint8_t g, uint8_t r, uint32_t flags) {
  // The pixel array belongs to the image, and the image moves into the shared manager. Tests keep
  // just the returned id, which is how segments and particles name their picture.
  EngineImagePtr image(new EngineImage);
  image->width = 4;
  image->height = 4;
  image->pixelBytes = 4 * 4 * 4;
  image->pixels = new uint8_t[image->pixelBytes];
  image->flags = flags;
  for (int i = 0; i < 16; ++i) {
    uint8_t* p = image->pixels + i * 4;
    p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
  }
  return GetResourceManager().RegisterGenerated(name, RF_LOADED, kTypeImage, kFormatPps, std::move(image));
}

constexpr uint32_t kWhite = Bgra(255, 255, 255, 255);

class KindDrawTest : public ::testing::Test {
 protected:
  KindDrawTest() : host(64, 48, 0) {
    screen.InitDevice(32, 64, 48);
    screen.SetBackgroundMode(4);
    screen.SetBackgroundColor(0xFFFFFF, 1);
  }
  // Runs before the members are destroyed, so the entity leaves the screen while both still exist.
  ~KindDrawTest() override { entity.DetachFromScreen(); }

  void Make(int type, int x, int y) {
    entity.Init(type);
    entity.SetId(5);
    entity.SetInitialState("", x, y, 4, 4, 0.0, 1, 1, 1.0);
  }
  // Every frame redraws the whole screen, so the picture shown is the one of that time.
  void RenderAt(uint32_t frameTime) {
    screen.InvalidateAll();
    // A failed ASSERT leaves only this helper; the calling test carries on with its pixel checks.
    ASSERT_EQ(screen.RenderFrame(frameTime, host.buffer), 0);
  }

  EngineScreen screen;
  TestTarget host;
  Entity entity;
};

TEST_F(KindDrawTest, TrackDrawsItsFrameOfTheFrameTimeAtTheSegmentOffset) {
  const uint32_t red = RegisterSolid("轨迹红", 0, 0, 255, kImageAlpha);
  const uint32_t blue = RegisterSolid("轨迹蓝", 255, 0, 0, kImageAlpha);
  Make(kEntityTrack, 20, 20);
  // Two pictures of 100 ms each, 200 in all, shifted 6 to the right. The render at 1000 starts the
  // track, so 1150 is 150 ms in and falls to blue, and 1250 is 250 ms in, past the end.
  TrackSegment segment{6, 0, {{red, 0, 0, 100}, {blue, 0, 0, 100}}, 200};
  TrackEntity::SetTrack(entity, {segment}, kTrackPlaying, 1.0, 0);
  ASSERT_NE(entity.AttachToScreen(&screen, 2), 0u);

  RenderAt(1000);
  EXPECT_EQ(host.At(27, 20), Bgra(0, 0, 254, 255));
  EXPECT_EQ(host.At(20, 20), kWhite);  // the offset moved it off its own place
  RenderAt(1150);
  EXPECT_EQ(host.At(27, 20), Bgra(254, 0, 0, 255));
  RenderAt(1250);  // the end: nothing more to show
  EXPECT_EQ(host.At(27, 20), kWhite);
}

TEST_F(KindDrawTest, PausedTrackIsNotStepped) {
  const uint32_t red = RegisterSolid("轨迹红乙", 0, 0, 255, kImageAlpha);
  Make(kEntityTrack, 20, 20);
  TrackSegment segment{0, 0, {{red, 0, 0, 100}}, 100};
  // State 0 instead of kTrackPlaying: the render at 1000 must neither draw nor record a start
  // time.
  TrackEntity::SetTrack(entity, {segment}, 0, 1.0, 0);
  ASSERT_NE(entity.AttachToScreen(&screen, 2), 0u);
  RenderAt(1000);
  EXPECT_EQ(host.At(20, 20), kWhite);
  EXPECT_EQ(TrackEntity::Data(entity)->state.startTime, 0u);
}

TEST_F(KindDrawTest, ParticlesDrawEachLiveOneAtItsOffsetWithItsAlpha) {
  const uint32_t green = RegisterSolid("粒子绿", 0, 255, 0, 0);
  Make(kEntityParticle, 30, 24);
  ParticleEntity::Create(entity, green, 0, 0, 4, 4);
  ParticleData* data = ParticleEntity::Data(entity);
  ASSERT_NE(data, nullptr);
  Particle centre;
  Particle faded;
  faded.x = 10;
  faded.alpha = 0.5;
  Particle dead;
  dead.x = -10;
  // With no life left it must be skipped, so the pixel at 30 - 10 = 20 stays white.
  dead.life = 0;
  data->particles = {centre, faded, dead};
  ASSERT_NE(entity.AttachToScreen(&screen, 2), 0u);

  RenderAt(0);
  EXPECT_EQ(host.At(30, 24), Bgra(0, 254, 0, 255));
  // Half-transparent green over white lowers blue and red but keeps green high, so the test
  // compares channels and does not fix the exact rounding.
  const uint32_t half = host.At(40, 24);
  EXPECT_NE(half, kWhite);
  EXPECT_NE(half, Bgra(0, 254, 0, 255));
  EXPECT_GT((half >> 8) & 0xFF, half & 0xFF);  // greener than white
  EXPECT_EQ(host.At(20, 24), kWhite);
}

}  // namespace
