/*
 * Stores a copied list of records as an entity's kind data and runs their release routines when
 * that data is destroyed, in list order, skipping null routines.
 */
#include "engine/core/rect_set_entity.h"

#include <memory>

RectSetData::~RectSetData() {
  for (const RectRecord& r : records) {
    if (r.release != nullptr) r.release(r.argument);
  }
}

namespace RectSetEntity {

RectSetData* Data(const Entity& entity) {
  if (entity.GetType() != kEntityRectSet) return nullptr;
  return dynamic_cast<RectSetData*>(entity.GetKindData());
}

void SetRects(Entity& entity, std::span<const RectRecord> records) {
  auto data = std::make_unique<RectSetData>();
  data->records.assign(records.begin(), records.end());
  EntityDrawRecord& record = entity.EnsureDrawRecord();
  record.typeCode = kEntityRectSet;
  record.pictureId = 0;
  record.kindCode = kDrawKindParticles;
  record.width = 0;
  record.height = 0;
  // This assignment destroys the previous kind data, so an old list's release routines run here,
  // after the new records were copied.
  record.kindData = std::move(data);
  record.extra = 2;
}

}  // namespace RectSetEntity
