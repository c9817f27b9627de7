#pragma once
// The two root classes of everything that lives in an engine world. An object
// has no id of its own: its world knows it by the control id of its record.
//
// Registration, always in this order: construct; EngineCore::AddObject (the
// world's object list owns it from then on); SetCore; EngineCore::CreateControl;
// store the record in the object and the object as the record's owner;
// OnAttached. EngineCore::RegisterObject performs these steps.

#include <cstdint>

#include "engine/core/engine_message.h"

class EngineCore;
class ControlRecord;

class EngineObject {
 public:
  EngineObject() = default;
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() = default;

  // Frees data blocks the object owns; the world calls it just before deleting it.
  virtual void ReleaseData() {}
  // Tears down without freeing the object.
  virtual void Destruct() {}
  // A message of the world. A nonzero result lets the dispatcher free an owned
  // data block; 0 means the receiver kept it (take it with msg->data.Take()).
  virtual int OnMessage(EngineMessage* /*msg*/) { return 1; }
  virtual void SetCore(EngineCore* world) { core = world; }
  // Called once when registration is complete.
  virtual void OnAttached() {}

  EngineCore* GetCore() const { return core; }
  ControlRecord* GetControl() const { return control; }
  void SetControl(ControlRecord* record) { control = record; }

 protected:
  EngineCore* core = nullptr;
  ControlRecord* control = nullptr;
};

class EngineNode : public EngineObject {
 public:
  // Removes the object from its world and deletes it; it must not be used afterwards.
  virtual void Destroy();
  // Both go to the world's input router, which overrides them.
  virtual void SetCursorByName(const char* name);
  virtual void SetCursorById(uint32_t resourceId);

  // 0 without record.
  uint32_t GetControlId() const;
  // 0 without record or entity.
  uint32_t GetEntityId() const;
  // The owner of a control id, null when no record has that id.
  EngineObject* GetObjectById(uint32_t controlId) const;
  // The owner of the world's router control.
  EngineNode* GetInputRouter() const;
};
