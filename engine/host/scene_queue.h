#pragma once
// The drain of a scene's message queue, shared by the game host and the
// window scenes: a message with a target goes to its object at once; codes
// 31 to 96 go to the scene's system handler and all others to its
// scene-event handler; a data block the handler did not take is freed
// afterwards. When the queue is empty the world's music gets its tick.

#include <functional>

#include "engine/core/engine_core.h"

using SceneMessageHandler = std::function<void(EngineMessage&)>;

void DrainSceneQueue(EngineCore& world, const SceneMessageHandler& system, const SceneMessageHandler& scene);
