#pragma once
// A world's sound player: short effects, from effect files below the sound
// folder or from the program's sound resources, and one piece of background
// music that starts again whenever it has ended.
//
// Effects take the audio library (shared samples, several playbacks at once)
// once the player has switched it on; otherwise, and when the library cannot
// start, they take the simple route, which plays one sound at a time and
// leaves a sound that still plays alone. Without a sound device both are
// silent. Muting affects effects only. UI thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/effect_player.h"
#include "engine/sound/sound_library.h"

class EngineCore;

class SoundPlayer : public EffectPlayer {
 public:
  static constexpr int kDefaultEffectVolume = 50;
  static constexpr int kDefaultPollPeriod = 100;

  explicit SoundPlayer(SoundLibrary& library, int effectVolume = kDefaultEffectVolume,
                       int pollPeriod = kDefaultPollPeriod);
  // Closes the music.
  ~SoundPlayer() override;
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // The folder (ending in '\') that effect and music names are below.
  // Returns the text's length + 1.
  size_t SetSoundDirectory(std::string_view dir);
  // True when the audio library is ready; effects then go through it.
  bool EnableAudioLibrary();
  void DisableAudioLibrary() { useLibrary_ = false; }
  void SetMuted(bool muted) { muted_ = muted; }

  // --- effects ---
  void PlayEffectFile(const char* name) override;
  // A program sound resource, e.g. (29010, "sound").
  void PlaySystemEffect(int id, const char* typeName);
  // 0 while the audio library is off; else the cached or newly loaded sample.
  platform::AudioSample GetFileSample(const std::string& path);
  platform::AudioSample GetSystemSample(int id, const char* typeName);
  void PlaySample(platform::AudioSample sample);

  // --- music ---
  // Closes open music, then opens the sound folder's file `name`.
  void SetMusicFile(const char* name);
  // Counts as open afterwards even when the file could not be opened.
  void OpenMusic();
  // Starts it and keeps it looping.
  void PlayMusic();
  // 0 when nothing was open or it closed; non-zero when the close failed.
  int CloseMusic();
  // 0 when it went back to the start.
  int RewindMusic();
  // Once per engine tick: every poll period + 1 ticks, music that has ended
  // is started again.
  void TickMusicLoop();
  bool IsMusicOpen() const { return musicOpen_; }
  bool IsMusicPlaying() const { return playing_; }
  const SoundLibrary& Library() const { return library_; }

 private:
  SoundLibrary& library_;
  bool musicOpen_ = false;
  bool playing_ = false;
  bool looping_ = false;
  int effectVolume_;
  int pollPeriod_;
  int countdown_ = 0;
  bool muted_ = false;
  std::string musicPath_;
  std::string soundDir_;
  bool useLibrary_ = false;
  std::unique_ptr<platform::AudioMusic> music_;  // null while closed or when the open failed
};

// Gives the world a sound player (on the process's sound library unless
// told otherwise) and returns it; the world owns it.
SoundPlayer& AttachSoundPlayer(EngineCore& world, SoundLibrary& library = GetSoundLibrary());
