#pragma once
// The scene's own queue of messages, kept in the world beside the scene:
// scene event 210029 takes the oldest entry off and dispatches it. Entries
// own their blocks; whatever is still queued when the world goes is freed
// with it. UI thread only.

#include <deque>

#include "engine/core/engine_message.h"
#include "engine/core/engine_object.h"

class SceneObjectQueue : public EngineNode {
 public:
  void Push(EngineMessage message) { entries_.push_back(std::move(message)); }
  // The oldest entry to its target (or, without one, to the scene's queue);
  // nothing when the queue is empty.
  void DispatchOldest();
  size_t Size() const { return entries_.size(); }
  void ReleaseData() override { entries_.clear(); }

 private:
  std::deque<EngineMessage> entries_;
};
