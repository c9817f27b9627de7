#pragma once
// The record-list entity: a list of four-word records, each carrying a
// release routine and its argument, called once when the list goes.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/entity.h"

struct RectRecord {
  void (*release)(void* argument) = nullptr;
  void* argument = nullptr;
  int32_t words[2] = {};  // carried along
};

class RectSetData : public EntityKindData {
 public:
  RectSetData() = default;
  RectSetData(const RectSetData&) = delete;
  RectSetData& operator=(const RectSetData&) = delete;
  // Calls each record's release routine with its argument.
  ~RectSetData() override;

  std::vector<RectRecord> records;
};

namespace RectSetEntity {

// Copies the records into a new list, which takes over releasing their
// arguments; the list it replaces releases its own.
void SetRects(Entity& entity, std::span<const RectRecord> records);
RectSetData* Data(const Entity& entity);

}  // namespace RectSetEntity
