#pragma once
// The identity of an engine object inside its world: its control id, the
// entity bound to it, its event routes and the object it identifies. Records
// live by value in the world's control map.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/engine_message.h"

class Entity;
class EngineObject;

// Flags of a control record.
enum ControlFlags : uint32_t {
  kControlOwnsEntity = 0x10,    // deleting the control destroys its entity
  kControlOwnsData = 0x20,      // the data block is freed with the record
  kControlDiesWithEntity = 0x80,  // destroying the entity deletes the control
};

constexpr int kRouteCount = 30;

// What a control sends when an input event reaches it. The route owns its
// data block and lends it to every message it fires.
struct EventRoute {
  uint32_t command = 0;  // 0 = route not set
  std::unique_ptr<DataBlock> data;
  uint32_t target = 0;   // control id, 0 = the scene
};

class ControlRecord {
 public:
  ControlRecord() = default;
  ControlRecord(const ControlRecord&) = delete;
  ControlRecord& operator=(const ControlRecord&) = delete;
  ~ControlRecord() { FreeData(); }

  // Returns the previous command; an event above 29 changes nothing and gives 0.
  uint32_t SetRoute(int event, uint32_t command, uint32_t target, std::unique_ptr<DataBlock> data);
  uint32_t SetRouteWithBase(int event, uint32_t base, uint32_t target,
                            std::unique_ptr<DataBlock> data) {
    return SetRoute(event, static_cast<uint32_t>(event) + base, target, std::move(data));
  }
  // The route of the event while the record is enabled and the route is set.
  const EventRoute* GetRoute(int event) const;
  bool HasAnyRoute() const;
  bool HasClickRoute() const { return GetRoute(8) != nullptr; }
  // Stores the flag and tells the owner 70 (enabled) or 69 (disabled).
  void SetEnabled(int enabled);
  bool IsEnabled() const { return enabled != 0; }
  // Calls the owner's OnMessage with {code, data, 0}; 0 without owner.
  int NotifyOwner(uint32_t code, MessageData data);
  // Unbinds and forgets its ids and data; keeps enabled, routes and owner.
  void Reset();

  // The data block; with kControlOwnsData set it is freed with the record.
  void SetData(DataBlock* block) {
    FreeData();
    data = block;
  }

  uint32_t flags = 0;
  uint32_t parentId = 0;
  int enabled = 1;
  std::unique_ptr<std::array<EventRoute, kRouteCount>> routes;
  uint32_t id = 0;
  uint32_t entityId = 0;
  Entity* entity = nullptr;
  EngineObject* owner = nullptr;
  DataBlock* data = nullptr;

 private:
  void FreeData() {
    if (flags & kControlOwnsData) delete data;
    data = nullptr;
  }
};
