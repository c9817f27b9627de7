/*
 * Holds what a control sends for each input event and passes messages on to the object that owns
 * the record. The route table is allocated by the first SetRoute, and a command of 0 marks an
 * unset route, which GetRoute reports as null.
 */
#include "engine/core/control_record.h"

#include "engine/core/engine_object.h"
#include "engine/core/entity.h"

uint32_t ControlRecord::SetRoute(int event, uint32_t command, uint32_t target,
                                 std::unique_ptr<DataBlock> block) {
  if (event < 0 || event >= kRouteCount) return 0;
  if (!routes) routes = std::make_unique<std::array<EventRoute, kRouteCount>>();
  EventRoute& route = (*routes)[event];
  uint32_t previous = route.command;
  route.command = command;
  route.data = std::move(block);
  route.target = target;
  if (entity != nullptr) {
    if (event != 0) {
      if (!entity->IsMouseSensitive()) entity->SetMouseSensitive(1);
    } else if (!HasAnyRoute()) {
      entity->SetMouseSensitive(0);
    }
  }
  return previous;
}

const EventRoute* ControlRecord::GetRoute(int event) const {
  if (!enabled || !routes || event < 0 || event >= kRouteCount) return nullptr;
  const EventRoute& route = (*routes)[event];
  return route.command != 0 ? &route : nullptr;
}

bool ControlRecord::HasAnyRoute() const {
  if (!routes) return false;
  for (const EventRoute& r : *routes) {
    if (r.command != 0) return true;
  }
  return false;
}

void ControlRecord::SetEnabled(int on) {
  enabled = on;
  NotifyOwner(on ? kMsgControlEnabled : kMsgControlDisabled, MessageData());
}

// The block is used up in either case: without an owner it is freed with the parameter, otherwise
// Settle frees what the handler did not take.
int ControlRecord::NotifyOwner(uint32_t code, MessageData block) {
  if (owner == nullptr) return 0;
  EngineMessage msg{code, std::move(block), 0};
  int result = owner->OnMessage(&msg);
  msg.data.Settle();
  return result;
}

void ControlRecord::Reset() {
  if (entity != nullptr) {
    entity->SetControlId(0);
    entity->SetMouseSensitive(0);
  }
  // Must run before flags is cleared, because FreeData reads kControlOwnsData there; otherwise an
  // owned block would leak.
  FreeData();
  entityId = 0;
  entity = nullptr;
  flags = 0;
  id = 0;
  parentId = 0;
}
