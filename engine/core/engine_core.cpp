/*
 * Ties entities, control records and owner objects together by id, carries messages between them
 * and gates the frames. Binding writes the link into both record and entity, and unbinding clears
 * both sides. Messages reach a record's owner at once or wait in the queue for PopMessage.
 * Deletion can re-enter, since a dying entity or owner may delete controls in turn, so a record is
 * looked up again by id after such a step.
 */
#include "engine/core/engine_core.h"

#include "engine/base/engine_log.h"
#include "engine/base/program_path.h"
#include "engine/core/engine_clock.h"
#include "platform/file.h"

EngineCore::EngineCore(std::unique_ptr<SpriteScreen> screen) : screen_(std::move(screen)) {
  // A stale file of the program's own; the current directory belongs to
  // whoever started the program, so only the program folder is touched.
  platform::DeleteFile(GetProgramPath("GameLog.ini"));
}

EngineCore::~EngineCore() = default;

// ---- Objects ----

void EngineCore::RemoveObject(EngineObject* object) {
  for (auto it = objects_.begin(); it != objects_.end(); ++it) {
    if (it->get() != object) continue;
    // Taken off the list before ReleaseData and the destructor run, so a nested RemoveObject for
    // the same object finds no entry and cannot delete it twice.
    std::unique_ptr<EngineObject> owned = std::move(*it);
    objects_.erase(it);
    owned->ReleaseData();
    return;  // deleted here, as `owned` goes
  }
}

// ---- Controls ----

ControlRecord* EngineCore::CreateControl() {
  // Counting up first makes the first id 1, which leaves 0 free to mean no control. The returned
  // pointer stays valid until the record is erased, as map nodes do not move.
  uint32_t id = ++controlCounter_;
  ControlRecord& record = controls_[id];
  record.id = id;
  return &record;
}

ControlRecord* EngineCore::CreateControlForEntity(uint32_t entityId, uint32_t flags) {
  Entity* entity = GetEntity(entityId);
  if (entity == nullptr) {
    EngineLog("控件申请失败，未能获取指定实体");
    return nullptr;
  }
  ControlRecord* record = CreateControl();
  BindControl(record, entity, flags);
  return record;
}

int EngineCore::BindControl(ControlRecord* record, Entity* entity, uint32_t flags) {
  if (record == nullptr) {
    EngineLog("控件绑定失败，控件不存在");
    return 0;
  }
  if (entity == nullptr) {
    EngineLog("控件绑定失败，指定实体不能为空");
    return 0;
  }
  record->entityId = entity->GetId();
  record->entity = entity;
  uint32_t holder = entity->GetControlId();
  // An entity stores only one control id, so an earlier holder must drop its pointer, or two
  // records would refer to the same entity.
  if (holder != 0 && holder != record->id) {
    if (ControlRecord* other = GetControl(holder)) {
      EngineLog("控件申请冲突，申请绑定实体已被其他控件绑定!");
      EngineLog("强制解除原有绑定，可能造成逻辑错误，care!");
      other->entityId = 0;
      other->entity = nullptr;
    }
  }
  entity->SetControlId(record->id);
  // Routes set before the binding had no entity to make mouse-sensitive, so that is made up for
  // here.
  if (!entity->IsMouseSensitive() && record->HasAnyRoute()) entity->SetMouseSensitive(1);
  record->flags = flags;
  return 1;
}

int EngineCore::UnbindControl(ControlRecord* record) {
  if (record == nullptr) {
    EngineLog("控件解除失败，控件不存在");
    return 0;
  }
  Entity* entity = GetEntity(record->entityId);
  if (entity == nullptr) {
    EngineLog("控件解除失败，未能获取指定实体");
    return 0;
  }
  UnbindEntity(entity);
  record->entityId = 0;
  record->entity = nullptr;
  // Flags 0xB0 become 0x20: both entity-related bits end with the binding.
  record->flags &= kControlOwnsData;  // the record still owns its data block
  return 1;
}

void EngineCore::UnbindEntity(Entity* entity) {
  entity->SetControlId(0);
  entity->SetMouseSensitive(0);
}

int EngineCore::AddChildControl(ControlRecord* parent, ControlRecord* child) {
  if (parent == nullptr) {
    EngineLog("控件添加错误：父控件不存在");
    return 0;
  }
  if (child == nullptr) {
    EngineLog("控件添加错误：子控件不存在");
    return 0;
  }
  child->parentId = parent->id;
  return 999999;
}

int EngineCore::AddChildControlById(uint32_t parentId, uint32_t childId) {
  return AddChildControl(GetControl(parentId), GetControl(childId));
}

ControlRecord* EngineCore::GetControl(uint32_t id) {
  auto it = controls_.find(id);
  return it != controls_.end() ? &it->second : nullptr;
}

int EngineCore::DeleteControl(uint32_t id) {
  ControlRecord* record = GetControl(id);
  if (record == nullptr) {
    EngineLog("控件删除错误：目标控件不存在");
    return 0;
  }
  if (record->flags & kControlOwnsEntity) {
    // The entity is destroyed only while it still names this control; one that has since been
    // bound elsewhere is left alone.
    Entity* entity = GetEntity(record->entityId);
    // Its destruction may already delete this record (kControlDiesWithEntity).
    if (entity != nullptr && entity->GetControlId() == id) DestroyEntity(entity->GetId());
  }
  DropControl(id);
  return 1;
}

// Unbinds the record's entity, deletes its owner and erases the record.
void EngineCore::DropControl(uint32_t id) {
  ControlRecord* record = GetControl(id);
  if (record == nullptr) return;
  Entity* entity = GetEntity(record->entityId);
  if (entity != nullptr && entity->GetControlId() == id) UnbindEntity(entity);
  // Cleared first, so that nothing the owner does while it dies reaches it again.
  EngineObject* owner = record->owner;
  record->owner = nullptr;
  // The owner's destructor runs in here and may delete controls, so the old record pointer must
  // not be used afterwards without a new lookup.
  if (owner != nullptr) RemoveObject(owner);
  // Routed events still queued lend the route blocks that go with the record.
  if ((record = GetControl(id)) != nullptr && record->routes) {
    for (const EventRoute& route : *record->routes) DropMessagesLending(route.data.get());
  }
  controls_.erase(id);
}

void EngineCore::DeleteAllControls() {
  while (!controls_.empty()) DeleteControl(controls_.begin()->first);
}

// ---- Messages ----

int EngineCore::PostMessage(uint32_t code, MessageData data) {
  if (code == kMsgNone) return 0;
  queue_.push_back({code, std::move(data), 0});
  return 1;
}

int EngineCore::SendMessage(uint32_t target, uint32_t code, MessageData data, int mode) {
  if (code == kMsgNone) return 0;
  if (target != 0 && mode == 0) {
    ControlRecord* record = GetControl(target);
    if (record == nullptr) return 0;  // the data goes with the message
    // The handler's result is dropped: 1 means only that the target record existed.
    record->NotifyOwner(code, std::move(data));
    return 1;
  }
  queue_.push_back({code, std::move(data), target});
  return 1;
}

int EngineCore::DispatchMessage(EngineMessage msg, int mode) {
  if (msg.code == kMsgNone) return 0;
  if (msg.target == 0 || mode == 1) {
    queue_.push_back(std::move(msg));
    return 1;
  }
  return SendMessage(msg.target, msg.code, std::move(msg.data), 0);
}

EngineMessage EngineCore::PopMessage() {
  if (queue_.empty()) return {};
  EngineMessage msg = std::move(queue_.front());
  queue_.pop_front();
  return msg;
}

void EngineCore::DropMessagesLending(const DataBlock* block) {
  if (block == nullptr) return;
  // A queued message lending this block would be left with a dangling pointer; messages that own
  // their block are not touched.
  std::erase_if(queue_, [block](const EngineMessage& m) { return m.data.IsLent() && m.data.Get() == block; });
}

void EngineCore::RunDestroyCommand(EngineMessage& msg) {
  const TargetIdBlock* block = msg.data.As<TargetIdBlock>();
  if (block == nullptr) return;
  // Holding the block here keeps `block` readable until the function returns, even if the
  // destruction below reaches the message's sender.
  std::unique_ptr<DataBlock> owned = msg.data.Take();
  switch (msg.code) {
    case kMsgDestroyObject:
      if (ControlRecord* record = GetControl(block->id)) {
        if (auto* node = dynamic_cast<EngineNode*>(record->owner)) node->Destroy();
      }
      break;
    case kMsgDestroyEntity:
      DestroyEntity(block->id);
      break;
    case kMsgDeleteControl:
      if (GetControl(block->id) != nullptr) DeleteControl(block->id);
      break;
    default:
      break;
  }
}

// ---- Frame gate ----

int EngineCore::IsFrameDue() {
  // The time is refreshed even when no frame is due, so GetNow and Render do not depend on the
  // gate opening.
  now_ = EngineTimeMs();
  if (now_ - lastFrame_ < frameInterval_) return 0;
  // Counted from the actual frame, so delays are not caught up: with interval 40 and last frame
  // 1000, a call at 1039 gives 0, one at 1055 gives 1, and the next frame is due at 1095.
  lastFrame_ = now_;
  return 1;
}

// ---- Whole world ----

void EngineCore::Clear() {
  CancelAllApplies();
  // Controls go before the entities because their records hold raw pointers into entities_ and
  // deleting them still looks entities up.
  DeleteAllControls();
  for (auto& [id, entity] : entities_) entity.Destroy();
  entities_.clear();
}
