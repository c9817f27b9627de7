/*
 * Forwards window input to whatever InputScene() and SceneRouter() return at that moment; both are
 * asked again per call, and null drops the input.
 */
#include "engine/host/scene_host_input.h"

#include "engine/host/input_router.h"

void SceneHostInput::OnSetCursor() {
  if (InputRouter* router = SceneRouter()) router->ApplyCursor();
}

void SceneHostInput::OnMouse(const MouseInput& input) {
  if (HostInput* scene = InputScene()) scene->OnMouse(input);
}

void SceneHostInput::OnKey(KeyAction action, uint32_t key, uint32_t repeatCount, uint32_t flags) {
  if (HostInput* scene = InputScene()) scene->OnKey(action, key, repeatCount, flags);
}
