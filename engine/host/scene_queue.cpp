/*
 * Empties the queue in order; the count is read again each round, so messages posted by a handler
 * are drained in the same call.
 */
#include "engine/host/scene_queue.h"

#include "engine/sound/sound_player.h"

void DrainSceneQueue(EngineCore& world, const SceneMessageHandler& system, const SceneMessageHandler& scene) {
  while (world.GetMessageCount() > 0) {
    EngineMessage msg = world.PopMessage();
    if (msg.target != 0) {
      world.DispatchMessage(std::move(msg), 0);
      continue;
    }
    const bool isSystem = msg.code >= kMsgSystemFirst && msg.code <= kMsgSystemLast;
    (isSystem ? system : scene)(msg);
    msg.data.Settle();
  }
  // Without a SoundPlayer the cast gives null and the tick is skipped.
  if (auto* player = dynamic_cast<SoundPlayer*>(world.GetSoundPlayer())) player->TickMusicLoop();
}
