#pragma once
// The input state that routed input events carry: who is hovered, hit and
// pressed, the buttons, the cursor and the last key. A route without data of
// its own sends a fresh heap copy of it with every event. Also the two faces
// of a scene's input router that objects of its world may use.

#include <cstdint>

#include "engine/core/data_block.h"
#include "engine/core/entity_transform.h"

class ControlRecord;
struct EventRoute;

enum InputStateFlags : uint32_t {
  kInputLeftHeld = 0x10,
  kInputRightHeld = 0x20,
  kInputMoved = 0x1000,
  kInputHoverFired = 0x10000,
  kInputMiddleHeld = 0x80000,
};

// Added to the key flags while a held key repeats.
constexpr uint32_t kKeyRepeating = 0x10000000;

struct InputEventBlock {
  uint32_t hoveredEntity = 0;
  uint32_t hitEntity = 0;      // the result of the last hit test
  uint32_t pressedEntity = 0;  // the press capture: the entity of the last left or middle press
  uint32_t hoveredControl = 0;
  uint32_t state = 0;  // InputStateFlags
  int32_t x = 0;       // cursor, in the scene's coordinates
  int32_t y = 0;
  int32_t dx = 0;  // the last move
  int32_t dy = 0;
  uint32_t reserved = 0;
  EntityTransform hoveredTransform;  // copied when the entity became hovered
  uint32_t keyFlags = 0;
  uint32_t keyHeld = 0;
  uint32_t keyReleased = 0;
  uint32_t repeatCount = 0;
};
static_assert(sizeof(InputEventBlock) == 120, "the routed state block keeps its size");

// The heap copy a routed event carries.
struct InputEventData : DataBlock {
  explicit InputEventData(const InputEventBlock& state) : block(state) {}
  InputEventBlock block;
};

// What a scene's input router tells about the input state.
class HoverStateSource {
 public:
  virtual const InputEventBlock& GetEventBlock() const = 0;

 protected:
  ~HoverStateSource() = default;
};

// A scene's input router as the keeper of the scene routes: its own record
// holds them, and a route a control hands it goes out as one of them (the
// dispatch result, 0 for a null route).
class SceneRouteSink {
 public:
  virtual ControlRecord* GetSceneRecord() const = 0;
  virtual int FireSceneRoute(const EventRoute* route) = 0;

 protected:
  ~SceneRouteSink() = default;
};
