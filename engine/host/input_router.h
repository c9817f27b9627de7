#pragma once
// Turns a host's mouse and key input (button flags, virtual-key codes,
// repeat counts) into the engine's input events 1 to 23 and delivers each
// through event routes: once through the router's own record (the scene
// routes) and once through the record of the object concerned (the hovered
// object for mouse events, the focus holder for the wheel, the keyboard-focus
// control for keys). It tracks hovering, double clicks, key repeat, drags and
// the press capture. One per scene, registered in the scene's world; the
// scene forwards its host's input and calls OnTick every 100 ms. UI thread only.
//
// The hovered and pressed entities are kept as ids and looked up at each
// event: a handler that runs at once may destroy them.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/control_record.h"
#include "engine/core/engine_object.h"
#include "engine/core/input_event.h"
#include "engine/core/input_event_block.h"
#include "engine/host/host_input.h"
#include "engine/resource/resource_manager.h"

// Where the router's cursor is shown: the host view installs one.
class CursorSink {
 public:
  virtual ~CursorSink() = default;
  virtual void ShowSystemCursor(std::string_view name) = 0;
  virtual void ShowCursorPicture(const ResourceManager::CursorHandle& cursor) = 0;
};

class InputRouter : public EngineNode, public HoverStateSource, public SceneRouteSink, public HostInput {
 public:
  InputRouter() = default;

  void OnAttached() override { ResetEventBlock(); }
  void ResetEventBlock() { block_ = InputEventBlock{}; }
  const InputEventBlock& GetEventBlock() const override { return block_; }

  // Mouse; buttons act at the position of the last move.
  void OnMouseMove(int x, int y);
  void OnLeftButtonDown();
  void OnLeftButtonUp();
  void OnRightButtonDown();
  void OnRightButtonUp();
  void OnMiddleButtonDown();
  void OnMiddleButtonUp();
  // Only the low 16 bits count, as a signed number.
  void OnMouseWheel(int delta);
  void OnMouseLeave();
  void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags);
  void OnKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags);
  // The same input in the hosts' shape; the flags are not used.
  void OnMouse(const MouseInput& input) override;
  void OnKey(KeyAction action, uint32_t key, uint32_t repeatCount, uint32_t flags) override;
  // Every 100 ms: hover and key repeat.
  void OnTick();

  // The last move again, unless the left or right button is held.
  void RecheckHover();
  // Resets the router's own record (keeping its id, which the world knows it
  // by) and rechecks the hover.
  void ResetControl();
  void ClearHover();
  void StopHover();
  void SetHoverDelay(uint32_t ms) { hoverDelay_ = ms; }

  // Cursors: made current and shown through the sink; ApplyCursor shows the
  // current one again. By name: the cursor table's entry of that key, else the
  // system cursor of that name. A resource cursor is the cursor table's entry
  // whose key is the id in decimal; an unknown one leaves the cursor as it is.
  void SetCursorByName(const char* name) override;
  void SetCursorById(uint32_t resourceId) override;
  void ApplyCursor();
  void SetCursorSink(CursorSink* sink) { sink_ = sink; }

  // Deliver one route: its data lent, or a fresh copy of the state block;
  // queued for the scene without target, at once with one. The dispatch
  // result, 0 for a null route. An object route is also dropped while the
  // pressed entity is not the hovered one.
  int FireSceneRoute(const EventRoute* route) override;
  ControlRecord* GetSceneRecord() const override { return GetControl(); }
  int FireObjectRoute(const EventRoute* route);

 private:
  int FireScene(int event);
  int FireObject(uint32_t controlId, int event);
  // The control bound to the hovered entity, 0 when none or the entity is gone.
  uint32_t HoveredControl();
  void ClearState(uint32_t bits) { block_.state &= ~bits; }
  bool Held(uint32_t bits) const { return (block_.state & bits) != 0; }

  static constexpr uint32_t kNoRecentPress = 5000;

  InputEventBlock block_;
  uint32_t hoverDelay_ = 1500;
  uint32_t clickDelay_ = 500;  // also the key-repeat delay
  std::string cursorName_ = kArrowCursor;
  ResourceManager::CursorHandle cursorPicture_;
  CursorSink* sink_ = nullptr;
  uint32_t hoverTime_ = 0;
  uint32_t clickTime_ = kNoRecentPress;  // no press yet: the first press is no double click
  uint32_t repeatTime_ = 0;
};
