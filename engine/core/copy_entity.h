#pragma once
// The copy entity: shows another entity's sprite at its own place.

#include <cstdint>

#include "engine/core/entity.h"

class CopyKindData : public EntityKindData {
 public:
  uint32_t sourceKey = 0;
  int sourceLayer = -1;
};

namespace CopyEntity {

// Nothing for a null source or one that is itself a copy. With takeLooks the
// entity takes the source's size, angle and alpha and is refreshed.
void CopyFrom(Entity& entity, const Entity* source, int takeLooks);
CopyKindData* Data(const Entity& entity);

}  // namespace CopyEntity
