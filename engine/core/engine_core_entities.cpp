// The world's entities and the layer-4 focus.

#include "engine/base/engine_log.h"
#include "engine/core/engine_core.h"

namespace {

// Creates, finds and destroys the entities kept in entities_ by id, and moves the focus between
// sprites of one layer. Destruction runs in a fixed order: the entity's Applies are cancelled, its
// children are destroyed or unbound, its control record is dropped or detached, and the table
// entry goes last. The destroying_ set stops a nested call from destroying the same entity twice.
// Nested destruction and message handlers can remove entities, so pointers are looked up again by
// id after such calls.
constexpr int kFocusLayer = 4;

bool OnFocusLayer(const Entity* entity) {
  return entity != nullptr && entity->IsOnScreen() && entity->GetLayerIndex() == kFocusLayer;
}

}  // namespace

Entity* EngineCore::CreateEntity(int typeCode, const char* name, int x, int y, int width,
                                 int height, double angle, int z, int visible, double alpha) {
  if (!IsEntityType(typeCode)) return nullptr;
  uint32_t id = ++entityCounter_;
  Entity& entity = entities_[id];
  entity.Init(typeCode);
  entity.SetInitialState(name, x, y, width, height, angle, z, visible, alpha);
  entity.SetId(id);
  return &entity;
}

Entity* EngineCore::GetEntity(uint32_t id) {
  auto it = entities_.find(id);
  return it != entities_.end() ? &it->second : nullptr;
}

void EngineCore::DestroyEntity(uint32_t id) {
  // Its Applies finish in a later pass without another step, the pending ones too.
  if (destroying_.count(id) == 0) CancelTargetApplies(id);
  Entity* entity = GetEntity(id);
  if (entity == nullptr || destroying_.count(id) != 0) return;
  destroying_.insert(id);
  if (OnFocusLayer(entity) && screen_) screen_->RemoveFocusSprite(entity->GetSpriteKey());

  // Children first: those bound with kBindDestroy die, the others are let go.
  while ((entity = GetEntity(id)) != nullptr && entity->GetChildCount() != 0) {
    const EntityBinding* first = entity->GetBinding(0);
    // Copied out because destroying the child can change the binding that first points to.
    uint32_t childId = first->childId;
    bool destroyChild = (first->flags & kBindDestroy) != 0 && GetEntity(childId) != nullptr &&
                        destroying_.count(childId) == 0;
    if (destroyChild) DestroyEntity(childId);
    entity = GetEntity(id);
    // A child that could not be destroyed is still in the table: unbind it.
    if (entity != nullptr && entity->GetChildCount() != 0 && entity->GetBinding(0)->childId == childId) {
      // Each round has to get rid of binding 0, or the loop would not end. A child already being
      // destroyed further up the call chain is merely unbound here.
      entity->RemoveChild(childId);
    }
  }
  if (entity == nullptr) {
    destroying_.erase(id);
    return;
  }

  uint32_t controlId = entity->GetControlId();
  // The record must name this entity in return; one that is bound to another entity is left
  // untouched.
  if (ControlRecord* record = GetControl(controlId); record != nullptr && record->entityId == id) {
    if (record->flags & kControlDiesWithEntity) {
      DropControl(controlId);
    } else {
      UnbindEntity(entity);
      record->entityId = 0;
      record->entity = nullptr;
      record->flags &= kControlOwnsData;  // the record still owns its data block
    }
  }

  if ((entity = GetEntity(id)) != nullptr) {
    entity->Destroy();
    entities_.erase(id);
  }
  destroying_.erase(id);
}

int EngineCore::AttachChildEntity(Entity* parent, Entity* child, uint32_t flags) {
  return parent != nullptr ? parent->AddChild(child, flags) : 0;
}

int EngineCore::DetachChildEntity(uint32_t parentId, uint32_t childId) {
  Entity* parent = GetEntity(parentId);
  if (parent == nullptr) {
    EngineLog("去除子实体错误，父体不存在");
    return 0;
  }
  return parent->RemoveChild(childId);
}

// ---- Focus ----

uint32_t EngineCore::GetFocusObject() {
  // The result 0 covers no screen, no focused entity and a focused entity without a control.
  if (!screen_) return 0;
  Entity* entity = GetEntity(screen_->GetFocusEntity());
  return entity != nullptr ? entity->GetControlId() : 0;
}

void EngineCore::SetFocus(uint32_t controlId) {
  ControlRecord* record = GetControl(controlId);
  if (record == nullptr) return;
  Entity* entity = GetEntity(record->entityId);
  if (!OnFocusLayer(entity) || !screen_) return;
  // Nobody to tell when nothing held the focus.
  if (uint32_t holder = GetFocusObject(); holder != 0) {
    // The old holder is told before the focus sprite changes, so its handler still finds the focus
    // where it was.
    SendMessage(holder, kMsgFocusLost, MessageData(), 0);
    // The old holder's handler may have deleted the new one or its entity.
    record = GetControl(controlId);
    entity = record != nullptr ? GetEntity(record->entityId) : nullptr;
    if (!OnFocusLayer(entity)) return;
  }
  screen_->SetFocusSprite(entity->GetSpriteKey());
  record->NotifyOwner(kMsgFocusGained, MessageData());
}

void EngineCore::KillFocus(uint32_t controlId) {
  ControlRecord* record = GetControl(controlId);
  if (record == nullptr) return;
  Entity* entity = GetEntity(record->entityId);
  if (!OnFocusLayer(entity) || !screen_) return;
  screen_->RemoveFocusSprite(entity->GetSpriteKey());
  record->NotifyOwner(kMsgFocusLost, MessageData());
  // Asks the screen again after the removal: whichever control now holds the focus is told it
  // gained it, and with none nothing is sent.
  if (uint32_t holder = GetFocusObject(); holder != 0) {
    SendMessage(holder, kMsgFocusGained, MessageData(), 0);
  }
}

// Hands back the previous capture so that a caller can restore it later. The id is not checked
// against existing controls.
uint32_t EngineCore::SetCaptureControl(uint32_t controlId) {
  uint32_t previous = captureControl_;
  captureControl_ = controlId;
  return previous;
}
