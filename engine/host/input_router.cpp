/*
 * Keeps the current input state in block_ and turns mouse, key and tick calls into routed events.
 * A handler first updates the state, then fires the scene's route, then the route of the object
 * concerned, so a fresh copy of the block carries the new values. OnMouseMove decides which entity
 * is hovered, and the button handlers rely on that result instead of testing the position again.
 * OnTick supplies the time for double clicks, hovering and key repeat, so their delays advance in
 * steps of 100 ms.
 */
#include "engine/host/input_router.h"

#include <memory>

#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/render/engine_screen.h"

namespace {

constexpr int kLeaveX = -10000;  // far outside every scene
constexpr int kLeaveY = -10000;
constexpr uint32_t kTick = 100;

}  // namespace

// ---- Delivering ----

int InputRouter::FireSceneRoute(const EventRoute* route) {
  if (route == nullptr || core == nullptr) return 0;
  // A route with its own data lends it; otherwise the message gets a copy of the block, which
  // later input cannot change.
  MessageData data = route->data ? MessageData::Lend(route->data.get())
                                 : MessageData::Fresh(std::make_unique<InputEventData>(block_));
  return core->DispatchMessage({route->command, std::move(data), route->target}, 0);
}

int InputRouter::FireObjectRoute(const EventRoute* route) {
  // Zero means that no press is captured. Wheel and key events pass through this test too, so they
  // are also held back from objects while a press is dragged off its entity.
  if (block_.pressedEntity != 0 && block_.pressedEntity != block_.hoveredEntity) return 0;
  return FireSceneRoute(route);
}

int InputRouter::FireScene(int event) {
  return control != nullptr ? FireSceneRoute(control->GetRoute(event)) : 0;
}

int InputRouter::FireObject(uint32_t controlId, int event) {
  if (controlId == 0 || core == nullptr) return 0;
  ControlRecord* record = core->GetControl(controlId);
  return record != nullptr ? FireObjectRoute(record->GetRoute(event)) : 0;
}

uint32_t InputRouter::HoveredControl() {
  if (block_.hoveredEntity == 0 || core == nullptr) return 0;
  Entity* entity = core->GetEntity(block_.hoveredEntity);
  return entity != nullptr ? entity->GetControlId() : 0;
}

// ---- Mouse ----

void InputRouter::OnMouseMove(int x, int y) {
  if (core == nullptr) return;
  const bool moved = x != block_.x || y != block_.y;
  if (moved) {
    clickTime_ = kNoRecentPress;  // a press after a move is no double click
    block_.state |= kInputMoved;
  }
  block_.dx = x - block_.x;
  block_.dy = y - block_.y;
  block_.x = x;
  block_.y = y;

  FireScene(kEvMove);
  if (Held(kInputLeftHeld)) FireScene(kEvLeftDrag);
  if (Held(kInputRightHeld)) FireScene(kEvRightDrag);
  if (Held(kInputHoverFired)) FireScene(kEvHoverMove);

  bool delivered = false;
  // The right drag is tried first, and the left one only if that was not delivered. A delivered
  // drag skips the hit test below, so the hover stays on the dragged entity.
  if (moved && Held(kInputRightHeld)) delivered = FireObject(HoveredControl(), kEvRightDrag) != 0;
  if (!delivered && moved && Held(kInputLeftHeld)) delivered = FireObject(HoveredControl(), kEvLeftDrag) != 0;
  if (!delivered) {
    EngineScreen* screen = GetScreen();
    const uint32_t hit = screen != nullptr ? screen->HitTest(x, y) : 0;
    block_.hitEntity = hit;
    if (block_.hoveredEntity != 0 && hit == block_.hoveredEntity) {
      const uint32_t ctrl = HoveredControl();
      if (ctrl == 0) return;
      FireObject(ctrl, kEvMove);
    } else {
      if (block_.hoveredEntity != 0) {
        // The leave events go out while hoveredEntity still holds the old id, because
        // HoveredControl and the press test in FireObjectRoute both read it. StopHover likewise
        // waits until the hover-fired bit has been tested.
        FireScene(kEvLeave);
        if (const uint32_t ctrl = HoveredControl(); ctrl != 0) {
          FireObject(ctrl, kEvLeave);
          if (Held(kInputHoverFired)) FireObject(ctrl, kEvHoverMove);
        }
        StopHover();
        block_.hoveredEntity = 0;
        block_.hoveredControl = 0;
      }
      if (hit == 0) return;
      Entity* entity = core->GetEntity(hit);
      if (entity == nullptr) return;
      block_.hoveredEntity = hit;
      block_.hoveredControl = entity->GetControlId();
      block_.hoveredTransform = entity->GetTransform();
      const uint32_t ctrl = block_.hoveredControl;
      if (ctrl == 0) return;
      // While another entity holds the press this enter event is dropped, although the hover has
      // already changed. OnLeftButtonUp makes up for it by entering the entity anew.
      FireObject(ctrl, kEvEnter);
      if (moved) FireObject(ctrl, kEvMove);
    }
  }
  ClearState(kInputMoved);
}

void InputRouter::OnLeftButtonDown() {
  block_.state |= kInputLeftHeld;
  ClearState(kInputHoverFired);
  // clickTime_ is set to 0 by a press and grows by 100 a tick, so with the 500 ms delay a second
  // press after four ticks (400) is a double click and one after five (500) is not.
  const bool doubleClick = clickTime_ < clickDelay_;
  if (doubleClick) {
    clickTime_ = kNoRecentPress;
    // A double click that the scene does not take is offered to it as a plain press.
    if (FireScene(kEvDoubleClick) == 0) FireScene(kEvLeftDown);
  } else {
    FireScene(kEvLeftDown);
  }
  const uint32_t ctrl = HoveredControl();
  if (ctrl == 0) return;
  // A double click taken by the object ends here: no press is captured and clickTime_ stays at
  // kNoRecentPress, so a third quick press starts over. If it is not taken, it counts as a plain
  // press.
  if (doubleClick && FireObject(ctrl, kEvDoubleClick) != 0) return;
  clickTime_ = 0;
  if (!Held(kInputMoved)) {
    FireObject(ctrl, kEvLeftDown);
    block_.pressedEntity = block_.hoveredEntity;
  }
}

void InputRouter::OnLeftButtonUp() {
  ClearState(kInputLeftHeld | kInputHoverFired);
  FireScene(kEvLeftUp);
  FireScene(kEvClick);
  if (block_.hoveredEntity == block_.pressedEntity) {
    // The capture is released before the events fire, and the ids were equal, so the press test
    // lets both through. When both ids are 0 there is no control and nothing is sent.
    block_.pressedEntity = 0;
    if (const uint32_t ctrl = HoveredControl(); ctrl != 0) {
      FireObject(ctrl, kEvLeftUp);
      FireObject(ctrl, kEvClick);
    }
  } else {
    // Released away from the press: the entity under the cursor is entered anew.
    ClearHover();
    // Works because the left bit was cleared at the top; a right button still held makes
    // RecheckHover return.
    RecheckHover();
  }
}

void InputRouter::OnRightButtonDown() {
  block_.state |= kInputRightHeld;
  ClearState(kInputHoverFired);
  FireScene(kEvRightDown);
  if (!Held(kInputMoved)) FireObject(HoveredControl(), kEvRightDown);
}

void InputRouter::OnRightButtonUp() {
  ClearState(kInputRightHeld | kInputHoverFired);
  FireScene(kEvRightUp);
  FireObject(HoveredControl(), kEvRightUp);
}

void InputRouter::OnMiddleButtonDown() {
  ClearState(kInputHoverFired);
  block_.state |= kInputMiddleHeld;
  FireScene(kEvMiddleDown);
  const uint32_t ctrl = HoveredControl();
  if (ctrl != 0 && !Held(kInputMoved)) {
    FireObject(ctrl, kEvMiddleDown);
    block_.pressedEntity = block_.hoveredEntity;
  }
}

void InputRouter::OnMiddleButtonUp() {
  ClearState(kInputMiddleHeld | kInputHoverFired);
  FireScene(kEvMiddleUp);
  FireObject(HoveredControl(), kEvMiddleUp);
  // Cleared after the event, so a middle release away from the pressed entity does not reach the
  // object under the cursor.
  block_.pressedEntity = 0;
}

void InputRouter::OnMouseWheel(int delta) {
  // The low word is read as signed: 0xFF88 becomes -120, a wheel-down. One event is fired whatever
  // the size of the delta.
  const auto d = static_cast<int16_t>(static_cast<uint32_t>(delta) & 0xFFFF);
  if (d == 0 || core == nullptr) return;
  const int event = d < 0 ? kEvWheelDown : kEvWheelUp;
  FireScene(event);
  FireObject(core->GetFocusObject(), event);
}

void InputRouter::OnMouseLeave() {
  // Held buttons are released first, at the last real position. With a button still held, the far
  // move could be delivered as a drag and skip the hit test that ends the hover.
  if (Held(kInputRightHeld)) OnRightButtonUp();
  if (Held(kInputLeftHeld)) OnLeftButtonUp();
  OnMouseMove(kLeaveX, kLeaveY);
}

// ---- Keys ----

void InputRouter::OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
  block_.keyFlags = flags;
  block_.keyHeld = key;
  if (block_.keyReleased == key) block_.keyReleased = 0;
  block_.repeatCount = repeatCount;
  FireScene(kEvKeyDown);
  if (core != nullptr) FireObject(core->GetCaptureControl(), kEvKeyDown);
  repeatTime_ = 0;
}

void InputRouter::OnKeyUp(uint32_t key, uint32_t /*repeatCount*/, uint32_t flags) {
  block_.keyFlags = flags;
  block_.keyReleased = key;
  // One key is tracked, the latest pressed. If A is held, B pressed and A released, keyHeld stays
  // B and its repeat goes on.
  if (block_.keyHeld == key) block_.keyHeld = 0;
  FireScene(kEvKeyUp);
  if (core != nullptr) FireObject(core->GetCaptureControl(), kEvKeyUp);
  repeatTime_ = 0;
}

// ---- In the hosts' shape ----

void InputRouter::OnMouse(const MouseInput& input) {
  switch (input.action) {
    case MouseAction::kMove:
      OnMouseMove(input.x, input.y);
      break;
    case MouseAction::kWheel:
      OnMouseWheel(input.wheelDelta);
      break;
    case MouseAction::kDown:
      if (input.button == MouseButton::kLeft) OnLeftButtonDown();
      if (input.button == MouseButton::kRight) OnRightButtonDown();
      if (input.button == MouseButton::kMiddle) OnMiddleButtonDown();
      break;
    case MouseAction::kUp:
      if (input.button == MouseButton::kLeft) OnLeftButtonUp();
      if (input.button == MouseButton::kRight) OnRightButtonUp();
      if (input.button == MouseButton::kMiddle) OnMiddleButtonUp();
      break;
  }
}

void InputRouter::OnKey(KeyAction action, uint32_t key, uint32_t repeatCount, uint32_t flags) {
  if (action == KeyAction::kDown) {
    OnKeyDown(key, repeatCount, flags);
  } else {
    OnKeyUp(key, repeatCount, flags);
  }
}

// ---- Timer ----

void InputRouter::OnTick() {
  // Stops counting at 5000, well above the double-click delay, so the value cannot wrap round to a
  // small one.
  if (clickTime_ < kNoRecentPress) clickTime_ += kTick;
  if (block_.hoveredEntity != 0) {
    hoverTime_ += kTick;
    // The test is strict: with the default 1500 ms the hover fires on the 16th tick, at 1600. The
    // bit then keeps it from firing on every later tick.
    if (hoverTime_ > hoverDelay_ && !Held(kInputHoverFired)) {
      block_.state |= kInputHoverFired;
      FireScene(kEvHover);
      FireObject(HoveredControl(), kEvHover);
    }
  }
  if (block_.keyHeld != 0) {
    repeatTime_ += kTick;
    // With 500 ms the first repeat comes on the sixth tick. The time is not reset here, so the
    // following ticks repeat as well until a key event sets it to 0.
    if (repeatTime_ > clickDelay_) {
      // A flag, not a count: adding it every tick would carry into the host's other flag bits.
      block_.keyFlags |= kKeyRepeating;
      FireScene(kEvKeyRepeat);
      if (core != nullptr) FireObject(core->GetCaptureControl(), kEvKeyRepeat);
    }
  }
}

// ---- Hover ----

void InputRouter::RecheckHover() {
  if (Held(kInputLeftHeld | kInputRightHeld)) return;
  OnMouseMove(block_.x, block_.y);
}

void InputRouter::ResetControl() {
  if (control != nullptr) {
    const uint32_t id = control->id;
    control->Reset();
    control->id = id;
  }
  RecheckHover();
}

// Forgets the entities without sending leave events, so the next move enters whatever is under the
// cursor as new.
void InputRouter::ClearHover() {
  block_.hoveredEntity = 0;
  block_.hoveredControl = 0;
  block_.pressedEntity = 0;
}

void InputRouter::StopHover() {
  hoverTime_ = 0;
  ClearState(kInputHoverFired);
}
