/*
 * Dispatches queued messages oldest first, each removed before it is dispatched.
 */
#include "game/scene/scene_object_queue.h"

void SceneObjectQueue::DispatchOldest() {
  if (entries_.empty()) return;
  EngineMessage message = std::move(entries_.front());
  entries_.pop_front();
  DispatchMessage(std::move(message), 0);
}
