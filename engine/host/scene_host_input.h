#pragma once
// What both engine hosts do with their window's input: it goes to the scene
// once the scene can take it, and a cursor request shows the scene router's
// cursor again.

#include <cstdint>

#include "engine/host/host_input.h"

class InputRouter;

class SceneHostInput : public HostWindowEvents {
 public:
  void OnSetCursor() final;
  void OnMouse(const MouseInput& input) final;
  void OnKey(KeyAction action, uint32_t key, uint32_t repeatCount, uint32_t flags) final;

 protected:
  ~SceneHostInput() = default;

  // The scene that takes the input now; null while it cannot.
  virtual HostInput* InputScene() const = 0;
  // That scene's router; null while there is none.
  virtual InputRouter* SceneRouter() const = 0;
};
