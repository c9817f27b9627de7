/*
 * Turns an entity into a copy that refers to its source by sprite key and layer, not by pointer.
 * CopyFrom reuses existing copy data or installs a new draw record first.
 */
#include "engine/core/copy_entity.h"

#include <memory>

namespace CopyEntity {

CopyKindData* Data(const Entity& entity) {
  if (entity.GetType() != kEntityCopy) return nullptr;
  return dynamic_cast<CopyKindData*>(entity.GetKindData());
}

void CopyFrom(Entity& entity, const Entity* source, int takeLooks) {
  if (source == nullptr || source->GetType() == kEntityCopy) return;
  CopyKindData* data = Data(entity);
  if (data == nullptr) {
    auto record = std::make_unique<EntityDrawRecord>();
    record->kindData = std::make_unique<CopyKindData>();
    // Taken before the record is moved away; moving the unique_ptr does not move the object it
    // points to.
    data = static_cast<CopyKindData*>(record->kindData.get());
    entity.SetDrawRecord(std::move(record));
  }
  data->sourceKey = source->GetSpriteKey();
  data->sourceLayer = source->GetLayerIndex();
  EntityDrawRecord* record = entity.GetDrawRecord();
  record->typeCode = kEntityCopy;
  record->kindCode = kDrawKindCopy;
  if (takeLooks) {
    entity.SetSize(source->GetWidth(), source->GetHeight());
    entity.SetAngle(source->GetAngle());
    entity.SetAlpha(source->GetAlpha());
    entity.Refresh();
  }
}

}  // namespace CopyEntity
