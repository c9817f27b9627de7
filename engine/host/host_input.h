#pragma once
// A host window's mouse and key input in one shape: the view hands it to its
// engine host, the host to its scene, the scene to the scene's router.

#include <cstdint>

#include "engine/core/pixel_buffer.h"

enum class MouseAction { kMove, kWheel, kDown, kUp };
enum class MouseButton { kNone, kLeft, kRight, kMiddle };
enum class KeyAction { kDown, kUp };

struct MouseInput {
  MouseAction action = MouseAction::kMove;
  MouseButton button = MouseButton::kNone;  // for kDown and kUp
  uint32_t flags = 0;                       // buttons held and Shift and Control, as after the event
  int x = 0;                                // in the window's client coordinates
  int y = 0;
  int wheelDelta = 0;  // for kWheel: one notch is 120, away from the user positive
};

// What takes a window's input. A second press of a double click is a plain
// press: the router tells double clicks apart itself.
class HostInput {
 public:
  virtual void OnMouse(const MouseInput& input) = 0;
  // A virtual-key code, the repeat count and the key message's flags word.
  virtual void OnKey(KeyAction action, uint32_t key, uint32_t repeatCount, uint32_t flags) = 0;

 protected:
  ~HostInput() = default;
};

// What an engine host takes from the window it runs in: its client size,
// its paints, the moments it must show its cursor, and its input.
class HostWindowEvents : public HostInput {
 public:
  virtual void OnSize(int width, int height) = 0;
  // Copies the finished frame to the target at (0, 0).
  virtual void OnPaint(PixelBuffer& target) = 0;
  // The window asks for the cursor (on every move over it).
  virtual void OnSetCursor() = 0;

 protected:
  ~HostWindowEvents() = default;
};
