#include "engine/render/engine_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/device_format.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "tests/engine/render/blitter_fixtures.h"

namespace {

constexpr uint32_t kMarker = 0x12345678;

// A 64 x 48 screen on a 32-bit device with a kept white background.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : host(64, 48, kMarker) {
    screen.InitDevice(32, 64, 48);
    screen.SetBackgroundMode(4);
    screen.SetBackgroundColor(0xFFFFFF, 1);
  }

  // A canvas entity of one colour, attached to layer n and shown.
  Entity& Canvas(uint32_t id, int n, int x, int y, int w, int h, uint32_t colour, int z = 1) {
    auto e = std::make_unique<Entity>();
    e->Init(kEntityCanvas);
    e->SetId(id);
    e->SetInitialState("", x, y, w, h, 0.0, z, 1, 1.0);
    CanvasEntity::Create(*e, w, h, 0, colour);
    e->AttachToScreen(&screen, n);
    entities.push_back(std::move(e));
    return *entities.back();
  }

  int Render() { return screen.RenderFrame(0, host.buffer); }

  EngineScreen screen;
  TestTarget host;
  std::vector<std::unique_ptr<Entity>> entities;
};

TEST_F(ScreenTest, NothingQueuedReturnsMinusOneAndLeavesTheHostAlone) {
  EXPECT_EQ(Render(), 0);
  EXPECT_EQ(host.At(10, 10), Bgra(255, 255, 255, 255));
  host.Set(10, 10, kMarker);
  screen.TakeScreenChanged();
  EXPECT_EQ(Render(), -1);
  screen.SetFullRedraw(1);
  EXPECT_EQ(Render(), -1);
  EXPECT_EQ(host.At(10, 10), kMarker);
  EXPECT_EQ(screen.ScreenChanged(), 0);
}

TEST_F(ScreenTest, BackgroundColourAndModes) {
  screen.SetBackgroundColor(0x0000FF, 0);  // red, drawn every frame instead of kept
  EXPECT_EQ(Render(), 0);
  EXPECT_EQ(host.At(0, 0), Bgra(0, 0, 255, 255));
  EXPECT_EQ(host.At(63, 47), Bgra(0, 0, 255, 255));
  screen.SetBackgroundMode(1);  // any other mode: transparent black
  screen.InvalidateAll();
  EXPECT_EQ(Render(), 0);
  EXPECT_EQ(host.At(5, 5), 0u);
}

TEST_F(ScreenTest, OnlyDirtyRectanglesReachTheHost) {
  Render();
  std::fill(host.pixels.begin(), host.pixels.end(), 0x11);
  Entity& e = Canvas(1, 1, 20, 20, 8, 8, 0x00FF00);
  EXPECT_EQ(Render(), 0);
  // Opaque canvas pixels are blended at alpha 255: 255 x 255 >> 8 = 254.
  EXPECT_EQ(host.At(20, 20), Bgra(0, 254, 0, 255));
  EXPECT_EQ(host.At(40, 40), 0x11111111u);  // outside every dirty rectangle
  e.MoveBy(20, 0);
  e.Refresh();
  EXPECT_EQ(Render(), 0);
  EXPECT_EQ(host.At(20, 20), Bgra(255, 255, 255, 255));  // the old place is repainted
  EXPECT_EQ(host.At(40, 20), Bgra(0, 254, 0, 255));
}

TEST_F(ScreenTest, SameDirtyRectangleTwiceIsBlittedOnce) {
  Render();
  screen.AddDirtyRect(10, 10, 20, 20);
  screen.AddDirtyRect(10, 10, 20, 20);
  EXPECT_EQ(Render(), 0);
  EXPECT_EQ(screen.DirtyList().size(), 1u);
}

TEST_F(ScreenTest, HostResizeRebuildsBuffersAndKeepsTheScroll) {
  screen.SetSceneSize(1000, 1000);
  screen.ScrollTo(200, 100, 1);
  TestTarget bigger(80, 60, kMarker);
  screen.InvalidateAll();
  EXPECT_EQ(screen.RenderFrame(0, bigger.buffer), 0);
  EXPECT_EQ(screen.GetBackBuffer().width, 80);
  EXPECT_EQ(screen.GetBackBuffer().height, 60);
  EXPECT_EQ(screen.Viewport().scrollX, 200);
  EXPECT_EQ(screen.Viewport().scrollY, 100);
}

TEST_F(ScreenTest, HitTestOrderAndTopZ) {
  Entity& low = Canvas(1, 1, 30, 30, 20, 20, 0x0000FF, 5);
  Entity& top = Canvas(2, 4, 30, 30, 10, 10, 0x00FF00, 1);
  low.SetMouseSensitive(1);
  top.SetMouseSensitive(1);
  Canvas(3, 0, 5, 5, 8, 8, 0x000000, 9).SetMouseSensitive(1);  // layer 0 is never hit
  EXPECT_EQ(screen.HitTest(30, 30), 2u);
  EXPECT_EQ(screen.HitTest(38, 30), 1u);
  EXPECT_EQ(screen.HitTest(5, 5), 0u);
  EXPECT_EQ(screen.GetTopZ(1, 1), 5);
  EXPECT_EQ(screen.GetTopZ(7, 1), 100000);
}

// An 8 x 8 picture: the left half transparent, the right half opaque blue.
uint32_t RegisterHalfPicture(const char* name) {
  EngineImagePtr image(new EngineImage);
  image->width = 8;
  image->height = 8;
  image->pixelBytes = 8 * 8 * 4;
  image->pixels = new uint8_t[image->pixelBytes]();
  image->flags = kImageAlpha;
  for (int y = 0; y < 8; ++y) {
    for (int x = 4; x < 8; ++x) {
      uint8_t* p = image->pixels + (y * 8 + x) * 4;
      p[0] = 255;
      p[3] = 255;
    }
  }
  return GetResourceManager().RegisterGenerated(name, RF_LOADED, kTypeImage, kFormatPps, std::move(image));
}

TEST_F(ScreenTest, PicturesDrawAndHitOnlyWhereSolid) {
  const uint32_t id = RegisterHalfPicture("半透明测试");
  ASSERT_NE(id, 0u);
  auto e = std::make_unique<Entity>();
  e->Init(kEntityAnim);
  e->SetId(7);
  e->SetInitialState("", 20, 20, 8, 8, 0.0, 3, 1, 1.0);
  AnimEntity::SetPictureSource(*e, id, 0, 0, 8, 8, 0xFF00FF);
  ASSERT_NE(e->AttachToScreen(&screen, 2), 0u);
  e->SetMouseSensitive(1);
  EXPECT_EQ(screen.HitTest(18, 20), 7u);  // without the pixel test the rectangle counts
  e->SetDrawFlags(kDrawPixelHit);
  e->Refresh();
  EXPECT_EQ(screen.HitTest(18, 20), 0u);
  EXPECT_EQ(screen.HitTest(22, 20), 7u);
  ASSERT_EQ(Render(), 0);
  EXPECT_EQ(host.At(22, 20), Bgra(254, 0, 0, 255));
  EXPECT_EQ(host.At(18, 20), Bgra(255, 255, 255, 255));

  // A turned picture is hit through its unrotated frame, turned back once.
  e->SetAngle(180);
  e->Refresh();
  EXPECT_EQ(screen.HitTest(18, 20), 7u);
  EXPECT_EQ(screen.HitTest(22, 20), 0u);

  // Other kinds never pass a pixel test.
  Entity& line = Canvas(8, 2, 40, 20, 8, 8, 0x000000, 3);
  line.SetMouseSensitive(1);
  EXPECT_EQ(screen.HitTest(40, 20), 8u);
  auto plain = std::make_unique<Entity>();
  plain->Init(kEntityPlain);
  plain->SetId(9);
  plain->SetInitialState("", 40, 35, 8, 8, 0.0, 3, 1, 1.0);
  plain->AttachToScreen(&screen, 2);
  plain->SetMouseSensitive(1);
  EXPECT_EQ(screen.HitTest(40, 35), 9u);
  plain->SetDrawFlags(kDrawPixelHit);
  plain->Refresh();
  EXPECT_EQ(screen.HitTest(40, 35), 0u);
  e->DetachFromScreen();
  plain->DetachFromScreen();
}

// A w x h picture of one opaque colour (B, G, R bytes).
uint32_t RegisterSolidPicture(const char* name, int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  EngineImagePtr image(new EngineImage);
  image->width = static_cast<uint16_t>(w);
  image->height = static_cast<uint16_t>(h);
  image->pixelBytes = uint32_t(w * h * 4);
  image->pixels = new uint8_t[image->pixelBytes];
  image->flags = kImageAlpha;
  for (uint32_t i = 0; i < image->pixelBytes; i += 4) {
    image->pixels[i] = b;
    image->pixels[i + 1] = g;
    image->pixels[i + 2] = r;
    image->pixels[i + 3] = 255;
  }
  return GetResourceManager().RegisterGenerated(name, RF_LOADED, kTypeImage, kFormatPps, std::move(image));
}

TEST_F(ScreenTest, OddSizedDirtyRectanglesKeepTheirEdges) {
  Render();
  screen.AddDirtyRect(10, 10, 15, 13);
  ASSERT_EQ(Render(), 0);
  EXPECT_EQ(screen.DirtyList(), (std::vector<platform::Rect>{{10, 10, 15, 13}}));

  // A 5 x 3 picture drawn into the background covers x 17 .. 21, y 18 .. 20, and all of it
  // reaches the host.
  const uint32_t id = RegisterSolidPicture("奇数背景测试", 5, 3, 0, 0, 255);
  ASSERT_NE(id, 0u);
  EntityTransform at;
  at.drawX = 20;
  at.drawY = 20;
  at.width = 5;
  at.height = 3;
  screen.DrawToBackground(PictureRef{id, 0, 0, 5, 3}, at, 1.0, 0xFF00FF);
  ASSERT_EQ(Render(), 0);
  for (int x = 17; x <= 21; ++x) {
    EXPECT_EQ(host.At(x, 18), Bgra(0, 0, 254, 255)) << x;
    EXPECT_EQ(host.At(x, 20), Bgra(0, 0, 254, 255)) << x;  // the bottom row
  }
}

TEST_F(ScreenTest, ScrollingRepaintsTheOldPlacesAndKeepsQueuedRectangles) {
  screen.SetSceneSize(1000, 1000);
  Render();
  // A dirty rectangle queued before a scroll still reaches the host.
  std::fill(host.pixels.begin(), host.pixels.end(), 0x11);
  screen.AddDirtyRect(0, 0, 64, 48);
  screen.ScrollTo(40, 24, 1);
  ASSERT_EQ(Render(), 0);
  EXPECT_EQ(host.At(60, 40), Bgra(255, 255, 255, 255));

  // A sprite that the scroll moves on the screen leaves nothing at its old place.
  Canvas(1, 1, 40, 20, 8, 8, 0x00FF00);  // drawn at screen x 32
  ASSERT_EQ(Render(), 0);
  EXPECT_EQ(host.At(35, 20), Bgra(0, 254, 0, 255));
  screen.ScrollBy(10, 0);  // now at screen x 22
  ASSERT_EQ(Render(), 0);
  EXPECT_EQ(host.At(22, 20), Bgra(0, 254, 0, 255));
  EXPECT_EQ(host.At(35, 20), Bgra(255, 255, 255, 255));
}

TEST_F(ScreenTest, LayersFollowEveryChangeOfTheViewportScroll) {
  auto agree = [this](const char* step) {
    const ScreenViewport& v = screen.Viewport();
    for (int n = 0; n < 3; ++n) {
      const SpritePoint p = screen.LayerToScreen(n, v.scrollX, v.scrollY);
      EXPECT_EQ(p.x, v.centreX) << step << " layer " << n;
      EXPECT_EQ(p.y, v.centreY) << step << " layer " << n;
    }
  };
  // The clamp shrinks the scroll when the scene gets smaller.
  screen.SetSceneSize(1000, 1000);
  screen.ScrollTo(500, 400, 1);
  agree("scrolled");
  screen.SetSceneSize(64, 48);
  EXPECT_EQ(screen.Viewport().scrollX, 32);
  agree("smaller scene");
  // An odd-sized screen starts one pixel off the centre; the background colour puts it back.
  EngineScreen odd;
  odd.InitDevice(32, 65, 49);
  odd.SetBackgroundColor(0xFFFFFF, 1);
  EXPECT_EQ(odd.Viewport().scrollX, 32);
  EXPECT_EQ(odd.LayerToScreen(1, 32, 24).x, 32);
  EXPECT_EQ(odd.LayerToScreen(1, 32, 24).y, 24);
}

TEST_F(ScreenTest, CaptureFrameCopiesNoMoreThanFits) {
  Canvas(1, 3, 4, 4, 8, 8, 0x000000);
  TestTarget small(4, 4, kMarker);
  std::vector<uint8_t> guard(4 * 4 * 4 + 16, 0xEE);
  PixelBuffer out{guard.data(), 4, 4, 4, 0xFF00FF};
  EXPECT_EQ(screen.CaptureFrame(out), 0);
  EXPECT_EQ(guard[0], 0);       // black canvas at the top-left
  EXPECT_EQ(guard[3], 255);
  EXPECT_EQ(guard[4 * 4 * 4], 0xEE);  // nothing past the output
}

TEST(DeviceFormat, SixteenBitDeviceFrame) {
  EngineScreen screen;
  screen.InitDevice(16, 4, 2);
  screen.SetBackgroundColor(0x0000FF, 1);  // red
  std::vector<uint8_t> bits(4 * 2 * 2, 0);
  PixelBuffer host{bits.data(), 4, 2, 2, 0xFF00FF};
  EXPECT_EQ(screen.RenderFrame(0, host), 0);
  uint16_t first;
  std::memcpy(&first, bits.data(), 2);
  EXPECT_EQ(first, 0xF800);
}

TEST_F(ScreenTest, GoldenFrame) {
  Canvas(1, 1, 16, 16, 20, 12, 0x0000FF, 1);
  Entity& turned = Canvas(2, 2, 40, 24, 24, 10, 0xFF0000, 2);
  turned.SetAngle(30);
  turned.Refresh();
  Entity& faded = Canvas(3, 3, 30, 34, 30, 10, 0x00AA00, 3);
  faded.SetAlpha(0.5);
  faded.Refresh();
  ASSERT_EQ(Render(), 0);
  SaveTargetPng(host, "screen_golden_frame");
  EXPECT_EQ(host.At(16, 16), Bgra(0, 0, 254, 255));
  EXPECT_EQ(host.At(40, 24), Bgra(254, 0, 0, 255));
  EXPECT_EQ(TargetCrc(host), 3893669593u) << "look at screen_golden_frame.png before changing this";
}

}  // namespace
