/*
 * Plays effects by one of two routes. With the audio library switched on, a name or id is turned
 * into a cache key, looked up in the shared SoundLibrary, loaded on a miss and played at this
 * player's volume. Otherwise the file or the bytes go straight to the audio layer.
 */
#include "engine/sound/sound_player.h"

#include "engine/core/engine_core.h"
#include "platform/text.h"

SoundPlayer::SoundPlayer(SoundLibrary& library, int effectVolume, int pollPeriod)
    : library_(library), effectVolume_(effectVolume), pollPeriod_(pollPeriod) {}

SoundPlayer::~SoundPlayer() { CloseMusic(); }

size_t SoundPlayer::SetSoundDirectory(std::string_view dir) {
  soundDir_ = dir;
  return soundDir_.size() + 1;
}

bool SoundPlayer::EnableAudioLibrary() {
  // A failed start leaves the switch as it was, and the switch is what is returned.
  if (library_.LoadAudioLibrary()) useLibrary_ = true;
  return useLibrary_;
}

void SoundPlayer::PlayEffectFile(const char* name) {
  // Muting is tested first, so a muted effect is not even loaded.
  if (muted_) return;
  std::string path = soundDir_ + name;
  if (useLibrary_) {
    if (platform::AudioSample sample = GetFileSample(path)) PlaySample(sample);
    return;
  }
  // The simple route finds the file below the sound folder too, not in
  // whatever the working directory happens to be.
  library_.Audio().PlaySoundFile(platform::ToNativePath(path), true);
}

void SoundPlayer::PlaySystemEffect(int id, const char* typeName) {
  if (muted_) return;
  if (useLibrary_) {
    if (platform::AudioSample sample = GetSystemSample(id, typeName)) PlaySample(sample);
    return;
  }
  if (std::optional<std::string> bytes = library_.FindProgramSound(id, typeName)) {
    library_.Audio().PlaySoundMemory(*bytes, true);
  }
}

platform::AudioSample SoundPlayer::GetFileSample(const std::string& path) {
  if (!useLibrary_) return 0;
  platform::AudioSample sample = library_.FindSample(path);
  return sample ? sample : library_.LoadSample(path);
}

platform::AudioSample SoundPlayer::GetSystemSample(int id, const char* typeName) {
  if (!useLibrary_) return 0;
  // Program sounds share one cache with file paths, so the key has its own prefix: 29010 with
  // "sound" gives "系统音效29010sound.sound".
  std::string key = platform::Format("系统音效%d%s%s", id, typeName, ".sound");
  platform::AudioSample sample = library_.FindSample(key);
  return sample ? sample : library_.LoadProgramSoundResource(id, key, typeName);
}

void SoundPlayer::PlaySample(platform::AudioSample sample) { library_.Audio().PlaySample(sample, effectVolume_); }

SoundPlayer& AttachSoundPlayer(EngineCore& world, SoundLibrary& library) {
  auto player = std::make_unique<SoundPlayer>(library);
  // The reference is taken before the move empties the pointer; it stays valid because only
  // ownership moves.
  SoundPlayer& attached = *player;
  world.SetSoundPlayer(std::move(player));
  return attached;
}
