/*
 * Maps a button's sound value to a player call: integers need the engine's SoundPlayer, while file
 * names go to whatever EffectPlayer the world has.
 */
#include "engine/ui/button_sound.h"

#include "engine/core/engine_core.h"
#include "engine/script/typed_value.h"
#include "engine/sound/sound_player.h"

namespace {
SoundPlayer* PlayerOf(EngineCore* world) {
  return world != nullptr ? dynamic_cast<SoundPlayer*>(world->GetSoundPlayer()) : nullptr;
}
}  // namespace

void PlayButtonSystemSound(EngineCore* world, int id) {
  if (id == 0) return;
  if (SoundPlayer* player = PlayerOf(world)) player->PlaySystemEffect(id, "sound");
}

void PlayButtonSound(EngineCore* world, const TypedValue& sound) {
  if (sound.IsUnset()) return;
  // Sniffed on a copy, since the parameter is const; the file branch passes on the original's
  // text.
  TypedValue sniffed = sound;
  sniffed.SniffType();
  if (sniffed.Type() == TV_INT) {
    PlayButtonSystemSound(world, sniffed.ToInt());
    return;
  }
  if (world != nullptr) {
    if (EffectPlayer* player = world->GetSoundPlayer()) player->PlayEffectFile(sound.GetText().c_str());
  }
}
