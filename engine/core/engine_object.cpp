/*
 * Answers an object's questions about its world through two pointers, core and control, which stay
 * null until registration sets them. Other objects are found by going from a control id to its
 * record and on to the record's owner, and the router is found the same way from the world's
 * router id. Cursor requests end at that router.
 */
#include "engine/core/engine_object.h"

#include "engine/core/control_record.h"
#include "engine/core/engine_core.h"

void EngineNode::Destroy() {
  if (core == nullptr) return;  // never registered: its holder deletes it
  if (control != nullptr) {
    core->DeleteControl(control->id);
  } else {
    core->RemoveObject(this);
  }
}

void EngineNode::SetCursorByName(const char* name) {
  EngineNode* router = GetInputRouter();
  // The test against this stops endless recursion when the router itself runs this base version.
  if (router != nullptr && router != this) router->SetCursorByName(name);
}

void EngineNode::SetCursorById(uint32_t resourceId) {
  EngineNode* router = GetInputRouter();
  if (router != nullptr && router != this) router->SetCursorById(resourceId);
}

uint32_t EngineNode::GetControlId() const { return control != nullptr ? control->id : 0; }

uint32_t EngineNode::GetEntityId() const {
  return control != nullptr ? control->entityId : 0;
}

EngineObject* EngineNode::GetObjectById(uint32_t controlId) const {
  if (core == nullptr) return nullptr;
  ControlRecord* record = core->GetControl(controlId);
  return record != nullptr ? record->owner : nullptr;
}

EngineNode* EngineNode::GetInputRouter() const {
  if (core == nullptr) return nullptr;
  // An owner that is not an EngineNode counts as no router.
  return dynamic_cast<EngineNode*>(GetObjectById(core->GetRouterId()));
}

SceneRouteSink* EngineNode::GetSceneRouteSink() const { return dynamic_cast<SceneRouteSink*>(GetInputRouter()); }
