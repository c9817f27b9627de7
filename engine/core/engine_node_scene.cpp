// The scene facade's messages, input state and the entities that need no screen of the engine's own.

#include "engine/core/anim_entity.h"
#include "engine/core/engine_core.h"
#include "engine/core/engine_object.h"
#include "engine/resource/resource_manager.h"

int EngineNode::DispatchMessage(EngineMessage msg, int mode) {
  return core != nullptr ? core->DispatchMessage(std::move(msg), mode) : 0;
}

int EngineNode::SendMessage(uint32_t code, MessageData data, uint32_t target, int mode) {
  // The world's call takes the target first, unlike this one. Without a world the data block is
  // dropped with the parameter and the result is 0.
  return core != nullptr ? core->SendMessage(target, code, std::move(data), mode) : 0;
}

const InputEventBlock* EngineNode::GetHoverState() const {
  // The router is asked at run time whether it also offers input state. A null router passes
  // through the cast as null, so one test covers both cases.
  auto* source = dynamic_cast<const HoverStateSource*>(GetInputRouter());
  return source != nullptr ? &source->GetEventBlock() : nullptr;
}

// ---- Entities ----

Entity* EngineNode::Attach(Entity* entity, int layer) {
  // Uses core unchecked, so callers test it first. The sprite key is not passed on: the entity is
  // returned even if the screen gave it no sprite.
  if (entity != nullptr) entity->AttachToScreen(core->GetScreen(), layer);
  return entity;
}

Entity* EngineNode::CreateImageEntity(int layer, int x, int y, uint32_t pictureId, int sourceX, int sourceY,
                                      int width, int height) {
  return CreateNamedImageEntity(layer, x, y, pictureId, sourceX, sourceY, width, height, nullptr, 0xFF00FF);
}

Entity* EngineNode::CreateNamedImageEntity(int layer, int x, int y, uint32_t pictureId, int sourceX, int sourceY,
                                           int width, int height, const char* name, uint32_t backColour) {
  if (core == nullptr) return nullptr;
  // One missing side replaces both. Asking for 50 x 0 with a 200 x 80 picture gives 200 x 80, not
  // 50 x 80; without a picture the size becomes 0 x 0.
  if (width <= 0 || height <= 0) {
    const EngineImage* image = pictureId != 0 ? ::GetResourceManager().GetImageById(pictureId) : nullptr;
    width = image != nullptr ? image->width : 0;
    height = image != nullptr ? image->height : 0;
  }
  Entity* e = core->CreateEntity(kEntityAnim, name, x, y, width, height, 0.0, 1, 0, 1.0);
  if (e == nullptr) return nullptr;
  // Must come before Attach, because AttachToScreen refuses an entity of this kind that has no
  // draw record yet.
  AnimEntity::SetPictureSource(*e, pictureId, sourceX, sourceY, width, height, backColour);
  return Attach(e, layer);
}

Entity* EngineNode::CreateEmptyEntity(int layer, const char* name) {
  if (core == nullptr) return nullptr;
  return Attach(core->CreateEntity(kEntityPlain, name, 0, 0, 0, 0, 0.0, 0, 0, 1.0), layer);
}
