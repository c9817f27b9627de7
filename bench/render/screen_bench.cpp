// A whole frame of the game's logical size and the dirty merge of a busy layer.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/engine_screen.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"

namespace {

// Times two parts of drawing a screen: a full frame with moving pictures and canvases, and the
// dirty-region work of a single layer without drawing pixels. Both set up their scene before the
// timed loop and return to a like state after each pass or two, so the work does not grow with the
// number of iterations. Each reports its seconds per pass beside a fixed target figure, which
// nothing here enforces.
constexpr int kWidth = 780;
constexpr int kHeight = 710;

uint32_t RegisterSpritePicture() {
  EngineImagePtr image(new EngineImage);
  image->width = 64;
  image->height = 64;
  image->pixelBytes = 64 * 64 * 4;
  // The pixel array goes with the image into the resource manager at the end; callers keep only
  // the returned id.
  image->pixels = new uint8_t[image->pixelBytes];
  image->flags = kImageAlpha;
  // i is a byte offset and a row takes 256 bytes, so the first channel is 4 times the column and
  // the second is the row: row 2, column 10 is i = 552, giving 40 and 2. Columns 0 to 7 are
  // transparent.
  for (uint32_t i = 0; i < image->pixelBytes; i += 4) {
    image->pixels[i] = uint8_t(i);
    image->pixels[i + 1] = uint8_t(i >> 8);
    image->pixels[i + 2] = 200;
    image->pixels[i + 3] = (i / 4) % 64 < 8 ? 0 : 255;  // a transparent edge
  }
  return GetResourceManager().RegisterGenerated("基准精灵", RF_LOADED, kTypeImage, kFormatPps, std::move(image));
}

// The frame of a busy round: a kept background, 40 moving 64 x 64 pictures
// and two HUD canvases, blitted through the dirty rectangles.
void BM_FullFrame(benchmark::State& state) {
  EngineScreen screen;
  screen.InitDevice(32, kWidth, kHeight);
  screen.SetBackgroundColor(0x473C33, 1);
  const uint32_t picture = RegisterSpritePicture();
  // Declared after the screen, so the entities are destroyed first, while the screen they are
  // attached to still exists.
  std::vector<std::unique_ptr<Entity>> entities;
  for (int i = 0; i < 40; ++i) {
    auto e = std::make_unique<Entity>();
    e->Init(kEntityAnim);
    e->SetId(i + 1);
    // Ten to a row, 70 apart, so 64-pixel pictures leave gaps of 6: i = 23 stands at (270, 380).
    e->SetInitialState("", 60 + (i % 10) * 70, 80 + (i / 10) * 150, 64, 64, 0.0, 10 + i, 1, 1.0);
    AnimEntity::SetPictureSource(*e, picture, 0, 0, 64, 64, 0xFF00FF);
    e->AttachToScreen(&screen, 2);
    entities.push_back(std::move(e));
  }
  for (int i = 0; i < 2; ++i) {
    auto hud = std::make_unique<Entity>();
    hud->Init(kEntityCanvas);
    hud->SetId(100 + i);
    hud->SetInitialState("", 150 + i * 480, 30, 1, 1, 0.0, 1000, 1, 1.0);
    CanvasEntity::Create(*hud, 240, 40, 0, 0x202020);
    hud->AttachToScreen(&screen, 3);
    entities.push_back(std::move(hud));
  }
  std::vector<uint8_t> hostPixels(size_t(kWidth) * kHeight * 4);
  PixelBuffer host{hostPixels.data(), kWidth, kHeight, 4, 0xFF00FF};
  int step = 1;
  for (auto _ : state) {
    for (int i = 0; i < 40; ++i) {
      entities[i]->MoveBy(step, 0);
      entities[i]->Refresh();
    }
    // Turning the step round brings the pictures back every second frame, so they never drift off
    // the screen however long the run is.
    step = -step;
    benchmark::DoNotOptimize(screen.RenderFrame(0, host));
  }
  // An inverted rate is time per iteration: 1000 frames in 2 seconds show as 0.002.
  state.counters["frame_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["target_s"] = 0.002;
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

// 100 changed regions merged and tested against 1000 sprites.
void BM_DirtyMerge(benchmark::State& state) {
  ScreenLayer layer;
  ScreenViewport view{kWidth / 2, kHeight / 2, kWidth, kHeight, kWidth / 2, kHeight / 2, kWidth, kHeight};
  layer.SetView(view);
  EntityDrawRecord record;
  // Sized once up front, so the addresses handed to AddSprite stay valid.
  std::vector<EntityTransform> transforms(1000);
  for (int i = 0; i < 1000; ++i) {
    EntityTransform& t = transforms[i];
    // Multiplying and wrapping scatters the sprites over the view without random numbers: i = 100
    // lands at (580, 330).
    t.centreX = (i * 37) % kWidth;
    t.centreY = (i * 53) % kHeight;
    t.width = 24;
    t.height = 24;
    t.z = i % 7;
    layer.AddSprite(i + 1, &t, 1.0, 1, &record);
  }
  std::vector<platform::Rect> dirty;
  // Collects whatever adding the sprites left pending, so that it does not count in the first
  // timed pass.
  layer.CollectDirtyRects(dirty);
  for (auto _ : state) {
    dirty.clear();
    // Takes every tenth sprite's place, 0 to 990, as a changed region.
    for (int i = 0; i < 100; ++i) layer.QueueRegion(transforms[i * 10]);
    layer.CollectDirtyRects(dirty);
    // Needs the rectangles from the call before, since the sprites are tested against them.
    layer.CollectDirtySprites(dirty);
    benchmark::DoNotOptimize(layer.DrawVector().size());
    // Empties the list of sprites to draw, so that the next pass does not start with this one's.
    layer.ClearDrawVector();
  }
  state.counters["merge_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["target_s"] = 0.0005;
}
BENCHMARK(BM_DirtyMerge)->Unit(benchmark::kMicrosecond);

}  // namespace
