// The chat's box holding 200 lines: append one more and draw the page, as
// the box does once per tick when a line comes in. The goal is 0.3 ms
// (the time per iteration); no other program draws this page, so there is no peer.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/peer_compare.h"
#include "engine/core/engine_core.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/engine_screen.h"
#include "engine/ui/rich_text_box.h"

namespace {

class ChatBox : public RichTextBox {
 public:
  ChatBox() { MarkupSettings().chat = true; }
};

void BM_ChatBoxAppendAndRender(benchmark::State& state) {
  auto screen = std::make_unique<EngineScreen>();
  screen->InitDevice(32, 780, 710);
  EngineCore world(std::move(screen));
  ChatBox* box = world.RegisterObject(std::make_unique<ChatBox>());
  box->Create(320, 200, kRtbFollowEnd | kRtbBackgroundColour, 0);
  box->SetMaxLines(200);
  box->MoveTo(400, 300);
  box->Show();
  const auto line = [](int i) {
    return "玩家" + std::to_string(i % 6) + "：这一钩抓到了大金块，Gold x" + std::to_string(i % 9) + " 好运气!\n";
  };
  for (int i = 0; i < 200; ++i) box->AppendText(line(i));
  box->Render();
  // The page holds the visible lines' glyphs (the painter leaves zero pixels
  // where nothing is drawn).
  const CanvasData* page = box->GetTextCanvas() ? CanvasEntity::Data(*box->GetTextCanvas()) : nullptr;
  if (page == nullptr) return state.SkipWithError("no page");
  const PixelBuffer& pixels = page->buffer;
  size_t inked = 0;
  for (size_t p = 0; p < size_t(pixels.width) * pixels.height; ++p) inked += pixels.pixels[p * 4 + 3] != 0;
  if (inked < 1000) return state.SkipWithError("the page shows no text");
  int i = 200;
  for (auto _ : state) {
    box->AppendText(line(i++));
    box->Render();
  }
  state.counters["one_core"] = kPinned;
}
BENCHMARK(BM_ChatBoxAppendAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace
