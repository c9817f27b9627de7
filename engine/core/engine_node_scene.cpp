// The scene facade's messages, screen calls, input state and entity creation.

#include "engine/core/anim_entity.h"
#include "engine/core/engine_core.h"
#include "engine/core/engine_object.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/engine_screen.h"
#include "engine/render/line_entity.h"
#include "engine/render/text_renderer.h"
#include "engine/resource/resource_manager.h"

namespace {

constexpr int kParkedAt = -100000;  // lines start far outside every view

}  // namespace

int EngineNode::DispatchMessage(EngineMessage msg, int mode) {
  return core != nullptr ? core->DispatchMessage(std::move(msg), mode) : 0;
}

int EngineNode::SendMessage(uint32_t code, MessageData data, uint32_t target, int mode) {
  return core != nullptr ? core->SendMessage(target, code, std::move(data), mode) : 0;
}

// ---- Screen ----

EngineScreen* EngineNode::GetScreen() const {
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
  t.centreX = t.drawX = x;
  t.centreY = t.drawY = y;
  t.width = width != 0 ? width : picture.width;
  t.height = height != 0 ? height : picture.height;
  screen->DrawToBackground(picture, t, opacity, backColour);
}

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

const InputEventBlock* EngineNode::GetHoverState() const {
  auto* source = dynamic_cast<const HoverStateSource*>(GetInputRouter());
  return source != nullptr ? &source->GetEventBlock() : nullptr;
}

// ---- Entities ----

Entity* EngineNode::Attach(Entity* entity, int layer) {
  if (entity != nullptr) entity->AttachToScreen(core->GetScreen(), layer);
  return entity;
}

Entity* EngineNode::CreateLineEntity(int layer) {
  if (core == nullptr) return nullptr;
  Entity* e = core->CreateEntity(kEntityLine, nullptr, kParkedAt, kParkedAt, 0, 0, 0.0, 1, 0, 1.0);
  if (e == nullptr) return nullptr;
  LineEntity::Create(*e);
  return Attach(e, layer);
}

Entity* EngineNode::CreateImageEntity(int layer, int x, int y, uint32_t pictureId, int sourceX, int sourceY,
                                      int width, int height) {
  return CreateNamedImageEntity(layer, x, y, pictureId, sourceX, sourceY, width, height, nullptr, 0xFF00FF);
}

Entity* EngineNode::CreateNamedImageEntity(int layer, int x, int y, uint32_t pictureId, int sourceX, int sourceY,
                                           int width, int height, const char* name, uint32_t backColour) {
  if (core == nullptr) return nullptr;
  if (width <= 0 || height <= 0) {
    const EngineImage* image = pictureId != 0 ? ::GetResourceManager().GetImageById(pictureId) : nullptr;
    width = image != nullptr ? image->width : 0;
    height = image != nullptr ? image->height : 0;
  }
  Entity* e = core->CreateEntity(kEntityAnim, name, x, y, width, height, 0.0, 1, 0, 1.0);
  if (e == nullptr) return nullptr;
  AnimEntity::SetPictureSource(*e, pictureId, sourceX, sourceY, width, height, backColour);
  return Attach(e, layer);
}

Entity* EngineNode::CreateEmptyEntity(int layer, const char* name) {
  if (core == nullptr) return nullptr;
  return Attach(core->CreateEntity(kEntityPlain, name, 0, 0, 0, 0, 0.0, 0, 0, 1.0), layer);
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
  CanvasEntity::SetTextRenderer(*e, &SharedTextRenderer(), false);
  return Attach(e, layer);
}
