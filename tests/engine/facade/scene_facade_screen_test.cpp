/*
 * Calls the screen functions that an engine object offers and checks them against a real
 * EngineScreen, either by the entities they create or by pixels drawn into a host buffer. The
 * world owns the screen and the registered node, and the fixture keeps plain pointers to both,
 * valid as long as the world lives. Drawing goes through Render, which wraps the host bytes in a
 * PixelBuffer; PixelAt then reads single pixels back. The clock is fake, so the shake runs only as
 * far as the test advances it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/engine_clock.h"
#include "engine/core/engine_core.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/engine_screen.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "platform/clock.h"
#include "tests/platform/scratch_dir.h"

namespace {

class Node : public EngineNode {};

// A world with the engine's own screen, 64 x 48 on a white background.
class ScreenFacadeTest : public ::testing::Test {
 protected:
  ScreenFacadeTest() {
    // The engine clock's state is not part of the fixture and would carry over between tests, so
    // it is reset here and again in the destructor.
    ResetEngineClock();
    auto s = std::make_unique<EngineScreen>();
    // The plain pointer is taken before ownership moves into the world further down.
    screen = s.get();
    screen->InitDevice(32, 64, 48);
    screen->SetBackgroundColor(0xFFFFFF, 1);
    world = std::make_unique<EngineCore>(std::move(s));
    node = world->RegisterObject(std::make_unique<Node>());
  }
  ~ScreenFacadeTest() override { ResetEngineClock(); }

  uint32_t PixelAt(int x, int y) const {
    uint32_t v;
    // The row length is the 64 pixels of the screen at 4 bytes each, so (20, 30) starts at byte
    // (30 * 64 + 20) * 4 = 7760.
    std::memcpy(&v, host.data() + (size_t(y) * 64 + x) * 4, 4);
    return v;
  }
  void Render() {
    PixelBuffer buffer{host.data(), 64, 48, 4, 0xFF00FF};
    // Marks everything as changed, so the whole view is drawn and not just what moved since the
    // last frame.
    screen->InvalidateAll();
    world->Render(buffer);
  }

  platform_test::ScratchProgramDir programDir;
  platform::ScopedFakeClock clock{1000};
  EngineScreen* screen = nullptr;
  // Declared after the program folder and the clock, so it is destroyed before them.
  std::unique_ptr<EngineCore> world;
  Node* node = nullptr;
  std::vector<uint8_t> host = std::vector<uint8_t>(64 * 48 * 4, 0);
};

TEST_F(ScreenFacadeTest, ScreenShakeCoversTheViewInFrontAndGoesAwayAfterItsCount) {
  Entity* below = node->CreateCanvasEntity(4, 10, 10, 4, 4, 0);
  // Raises the lower entity, so the canvas must get a layer above 50 to cover it.
  below->SetLayer(50);
  const size_t before = world->GetEntityCount();
  ASSERT_NE(node->QueueScreenShake(5, 5, 30, 2, 0, 61, {}, 0), 0u);
  ASSERT_EQ(world->GetEntityCount(), before + 1);
  // Entity ids are handed out in sequence, so the canvas made by the shake has the id after this
  // one.
  Entity* canvas = world->GetEntity(below->GetId() + 1);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetType(), kEntityCanvas);
  EXPECT_EQ(canvas->GetLayerIndex(), 4);
  EXPECT_EQ(canvas->GetWidth(), 64);
  EXPECT_EQ(canvas->GetHeight(), 48);
  EXPECT_TRUE(canvas->IsVisible());
  EXPECT_GT(canvas->GetLayer(), 50);
  // Moves time on in steps of 30 ms and runs the applies each time. By the end the canvas is gone
  // and the code 61 given to the call above waits in the queue.
  for (int i = 0; i < 4; ++i) {
    clock->Advance(30);
    world->RunApplies();
  }
  EXPECT_EQ(world->GetEntityCount(), before);
  EXPECT_EQ(world->PopMessage().code, 61u);
}

TEST_F(ScreenFacadeTest, ScreenCallsReachTheEngineScreen) {
  EXPECT_EQ(node->GetScreen(), screen);
  EXPECT_EQ(node->GetScreenWidth(), 64);
  EXPECT_EQ(node->GetScreenHeight(), 48);
  ScreenViewport view;
  node->GetViewport(&view);
  EXPECT_EQ(view.centreX, 32);

  EngineImagePtr image(new EngineImage);
  image->width = 4;
  image->height = 4;
  image->pixelBytes = 64;
  image->pixels = new uint8_t[64];
  // The bytes are B, G, R, A, so this is opaque red. memcpy with a fixed length is needed because
  // a string copy would stop at the first zero.
  for (int i = 0; i < 16; ++i) std::memcpy(image->pixels + i * 4, "\x00\x00\xFF\xFF", 4);
  const uint32_t id =
      GetResourceManager().RegisterGenerated("门面背景", RF_LOADED, kTypeImage, kFormatPps, std::move(image));
  node->DrawOnBackground({id, 0, 0, 4, 4}, 20, 30, 0, 0, 1.0, 0xFF00FF);
  Render();
  EXPECT_EQ(PixelAt(20, 30) & 0xFFFFFF, 0xFF0000u);  // red, centred on (20, 30)
  // A 4 x 4 picture centred on x 20 covers 18 to 21, so 17 is just outside and stays white.
  EXPECT_EQ(PixelAt(17, 30) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
