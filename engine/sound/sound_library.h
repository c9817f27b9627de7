#pragma once
// The process's side of the sound players: the audio library, started once
// by the first player that asks for it and stopped by the resource manager's
// full release, and the sample cache that every world's player shares.
// Samples come from effect files, from ".sound" resources of the packs and
// from the program's own sound resources, which the application provides.
// UI thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio_library.h"

class ResourceManager;

enum AudioFlags : uint32_t {
  AUDIO_LIBRARY_READY = 1,  // started; samples can be loaded and played
};

class SoundLibrary {
 public:
  // The program's sound resources by id and type name ("sound"): their
  // bytes, or nothing when there is no such resource.
  using ProgramSoundFinder = std::function<std::optional<std::string>(int id, std::string_view typeName)>;

  // Plugs the library's stop into the manager's full release.
  SoundLibrary(platform::AudioLibrary& audio, ResourceManager& resources);
  ~SoundLibrary();
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;

  // Starts the library unless it runs already; false when it cannot start.
  bool LoadAudioLibrary();
  // Stops it and forgets every cached sample (the library frees them).
  void UnloadAudioLibrary();
  uint32_t GetFlags() const { return flags_; }

  // The cached sample of `key`; 0 while the library is not started.
  platform::AudioSample FindSample(const std::string& key) const;
  size_t GetSampleCount() const { return sampleCache_.size(); }
  // An effect file (".wav", ".mp3", ".ogg"), a ".sound" file, or, for no
  // extension or a ".sound" file that does not load, the pack resource
  // "<title>.sound". Cached under `path` when it loads; else 0.
  platform::AudioSample LoadSample(const std::string& path);
  // A program sound resource, cached under `key` when it loads; else 0.
  platform::AudioSample LoadProgramSoundResource(int id, const std::string& key, const char* typeName);

  void SetProgramSoundFinder(ProgramSoundFinder finder) { findProgramSound_ = std::move(finder); }
  std::optional<std::string> FindProgramSound(int id, std::string_view typeName) const;

  platform::AudioLibrary& Audio() const { return audio_; }

 private:
  platform::AudioSample LoadPackSound(const std::string& title);

  platform::AudioLibrary& audio_;
  ResourceManager& resources_;
  uint32_t flags_ = 0;
  std::map<std::string, platform::AudioSample> sampleCache_;
  ProgramSoundFinder findProgramSound_;
};

// The process's library on the system's sound output and resource manager.
SoundLibrary& GetSoundLibrary();
