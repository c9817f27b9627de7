// The scene facade's calls on the engine's own screen and the entities drawn
// by the render layer: canvases (with the shared text renderer), lines and
// the screen shake. Above both engine/core, where EngineNode is declared,
// and engine/render.

#include "engine/core/apply_steps.h"
#include "engine/core/engine_core.h"
#include "engine/core/engine_object.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/engine_screen.h"
#include "engine/render/line_entity.h"
#include "engine/render/text_renderer.h"

namespace {

constexpr int kParkedAt = -100000;  // lines start far outside every view
constexpr int kShakeLayer = 4;

}  // namespace

// ---- Screen ----

EngineScreen* EngineNode::GetScreen() const {
  // Null without a core, and also when the core has no screen or one of another class; callers
  // here must test for it.
  return core != nullptr ? dynamic_cast<EngineScreen*>(core->GetScreen()) : nullptr;
}

void EngineNode::ScrollViewTo(int x, int y) {
  if (EngineScreen* screen = GetScreen()) screen->ScrollTo(x, y, 1);
}

void EngineNode::DrawOnBackground(const PictureRef& picture, int x, int y, int width, int height, double opacity,
                                  uint32_t backColour) {
  EngineScreen* screen = GetScreen();
  if (screen == nullptr) return;
  EntityTransform t;
  // The draw position is normally written by a layer while culling. This transform belongs to no
  // layer, so it is set here along with the centre.
  t.centreX = t.drawX = x;
  t.centreY = t.drawY = y;
  // Each side falls back on its own: width 50 and height 0 with a 100 by 80 picture draw 50 by 80,
  // without keeping the proportions.
  t.width = width != 0 ? width : picture.width;
  t.height = height != 0 ? height : picture.height;
  screen->DrawToBackground(picture, t, opacity, backColour);
}

// Without a screen the caller gets a zeroed viewport rather than its old values.
void EngineNode::GetViewport(ScreenViewport* out) const {
  if (out == nullptr) return;
  if (EngineScreen* screen = GetScreen()) {
    screen->GetViewport(out);
  } else {
    *out = ScreenViewport{};
  }
}

int EngineNode::GetScreenWidth() const {
  EngineScreen* screen = GetScreen();
  return screen != nullptr ? screen->Viewport().width : 0;
}

int EngineNode::GetScreenHeight() const {
  EngineScreen* screen = GetScreen();
  return screen != nullptr ? screen->Viewport().height : 0;
}

Entity* EngineNode::CreateLineEntity(int layer) {
  if (core == nullptr) return nullptr;
  Entity* e = core->CreateEntity(kEntityLine, nullptr, kParkedAt, kParkedAt, 0, 0, 0.0, 1, 0, 1.0);
  if (e == nullptr) return nullptr;
  // The line data is created before Attach, so the entity is complete when it is handed to the
  // layer.
  LineEntity::Create(*e);
  return Attach(e, layer);
}

Entity* EngineNode::CreateCanvasEntity(int layer, int x, int y, int width, int height, uint32_t fillColour) {
  return CreateNamedCanvasEntity(layer, x, y, width, height, fillColour, nullptr);
}

Entity* EngineNode::CreateNamedCanvasEntity(int layer, int x, int y, int width, int height, uint32_t fillColour,
                                            const char* name) {
  if (core == nullptr) return nullptr;
  Entity* e = core->CreateEntity(kEntityCanvas, name, x, y, width, height, 0.0, 1, 0, 1.0);
  if (e == nullptr) return nullptr;
  CanvasEntity::Create(*e, width, height, 0, fillColour);
  // The canvas is given the same renderer object that GetTextRenderer returns, not one of its own.
  CanvasEntity::SetTextRenderer(*e, &SharedTextRenderer(), false);
  return Attach(e, layer);
}

// The shake runs as an action on a temporary canvas that covers the whole view. Returns the id of
// the queued action, or 0 when there is no screen, no canvas or no action.
uint32_t EngineNode::QueueScreenShake(int rangeX, int rangeY, int step, int count, uint32_t chain, uint32_t code,
                                      MessageData data, uint32_t target) {
  EngineScreen* screen = GetScreen();
  if (screen == nullptr) return 0;
  const ScreenViewport& view = screen->Viewport();
  // The fill is the default colour key of a PixelBuffer. The viewport centre is used because an
  // entity is placed by its centre.
  Entity* canvas = CreateCanvasEntity(kShakeLayer, view.centreX, view.centreY, view.width, view.height, 0xFF00FF);
  if (canvas == nullptr) return 0;
  canvas->BringToFront(0);
  canvas->Show();
  canvas->Refresh();
  ActionRecord a;
  InitActionRecord(a, StepOf(step), code, std::move(data), target);
  // These words are the action's parameters, passed by position: view centre, range per axis,
  // count. Their order must agree with what ApplyScreenShake reads.
  a.Word(2) = view.centreX;
  a.Word(3) = view.centreY;
  a.Word(4) = rangeX;
  a.Word(5) = rangeY;
  a.Word(6) = count;
  // The record, with the message data already moved into it, is given away here; neither may be
  // used afterwards.
  const uint32_t id =
      core->AddApplyFromAction(canvas->GetId(), std::move(a), ApplyScreenShake, chain, 0, 0, kActionLevel);
  if (id == 0) core->DestroyEntity(canvas->GetId());  // nothing would ever remove it
  return id;
}

// Needs neither core nor screen, so it is never null.
TextRenderer* EngineNode::GetTextRenderer() const { return &SharedTextRenderer(); }
