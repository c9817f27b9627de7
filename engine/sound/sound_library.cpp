/*
 * Owns the start and stop of the audio library and a cache of loaded samples keyed by path or by a
 * caller's key. Loading must follow a successful start, and lookups give 0 until then. The
 * resource manager's full release calls back into this object to stop the audio and empty the
 * cache together, so no handle outlives the library that issued it.
 */
#include "engine/sound/sound_library.h"

#include "engine/base/text_helpers.h"
#include "engine/resource/resource_manager.h"

namespace {

// Three playbacks of one sample at once; a fourth takes over the oldest.
constexpr int kMaxPlaybacks = 3;

}  // namespace

SoundLibrary::SoundLibrary(platform::AudioLibrary& audio, ResourceManager& resources)
    : audio_(audio), resources_(resources) {
  resources_.SetFullReleaseHook([this] {
    // The flag test keeps a release from stopping audio that was not started here.
    if (flags_ & AUDIO_LIBRARY_READY) UnloadAudioLibrary();
  });
}

// The hook captures this object, so it must be removed before the object goes away.
SoundLibrary::~SoundLibrary() { resources_.SetFullReleaseHook(nullptr); }

bool SoundLibrary::LoadAudioLibrary() {
  if (flags_ & AUDIO_LIBRARY_READY) return true;
  if (!audio_.Start()) return false;
  flags_ |= AUDIO_LIBRARY_READY;
  return true;
}

void SoundLibrary::UnloadAudioLibrary() {
  audio_.Stop();
  sampleCache_.clear();
  flags_ &= ~AUDIO_LIBRARY_READY;
}

platform::AudioSample SoundLibrary::FindSample(const std::string& key) const {
  if (!(flags_ & AUDIO_LIBRARY_READY)) return 0;
  auto it = sampleCache_.find(key);
  return it == sampleCache_.end() ? 0 : it->second;
}

platform::AudioSample SoundLibrary::LoadSample(const std::string& path) {
  std::string ext = GetFileExtension(path);
  platform::AudioSample sample = 0;
  if (ext == ".wav" || ext == ".mp3" || ext == ".ogg") {
    sample = audio_.LoadSampleFile(platform::ToNativePath(path), kMaxPlaybacks);
  } else if (ext == ".sound") {
    sample = audio_.LoadSampleFile(platform::ToNativePath(path), kMaxPlaybacks);
    // A file on disk wins; the pack is asked only when that load gives 0.
    if (!sample) sample = LoadPackSound(GetFileTitle(path));
  } else if (ext.empty()) {
    sample = LoadPackSound(GetFileTitle(path));
  }
  // Failures are not cached, so the next request for the path tries again. A pack sound is also
  // stored under the requested path, which is what FindSample will be given.
  if (sample) sampleCache_[path] = sample;
  return sample;
}

platform::AudioSample SoundLibrary::LoadPackSound(const std::string& title) {
  ResourceRecord* record = resources_.FindByName(title + ".sound");
  if (!record) return 0;
  // A record without bytes gives 0 but is still unloaded below.
  platform::AudioSample sample = record->bytes ? audio_.LoadSampleMemory(*record->bytes, kMaxPlaybacks) : 0;
  // The sample holds its own copy of the sound.
  resources_.UnloadById(record->id);
  return sample;
}

platform::AudioSample SoundLibrary::LoadProgramSoundResource(int id, const std::string& key,
                                                             const char* typeName) {
  std::optional<std::string> bytes = FindProgramSound(id, typeName);
  if (!bytes) return 0;
  platform::AudioSample sample = audio_.LoadSampleMemory(*bytes, kMaxPlaybacks);
  // The caller must look up with this same key, or the sound is loaded again each time.
  if (sample) sampleCache_[key] = sample;
  return sample;
}

std::optional<std::string> SoundLibrary::FindProgramSound(int id, std::string_view typeName) const {
  if (!findProgramSound_) return std::nullopt;
  return findProgramSound_(id, typeName);
}

SoundLibrary& GetSoundLibrary() {
  // The manager is made first, so it outlives the library and its hook.
  ResourceManager& resources = GetResourceManager();
  static SoundLibrary library(platform::GetAudioLibrary(), resources);
  return library;
}
