/*
 * Builds a new message from the stored code, data and target at each dispatch.
 */
#include "engine/ui/button_click.h"

#include "engine/core/engine_core.h"

void ButtonClick::Set(uint32_t code, std::unique_ptr<DataBlock> data, uint32_t target) {
  code_ = code;
  data_ = std::move(data);
  target_ = target;
}

void ButtonClick::Dispatch(EngineCore& world) const {
  world.DispatchMessage(EngineMessage{code_, MessageData::Lend(data_.get()), target_}, 0);
}

void ButtonClick::Release(EngineCore* world) {
  // Has to precede the reset, because queued messages are matched by this pointer.
  if (world != nullptr) world->DropMessagesLending(data_.get());
  data_.reset();
}
