#include "platform/audio_sdl_music.h"

#include <SDL_mixer.h>

namespace platform {
namespace {

class SdlMusic;
// The mixer plays one music at a time; this is the one that was started last.
SdlMusic* g_started = nullptr;

class SdlMusic : public AudioMusic {
 public:
  explicit SdlMusic(Mix_Music* music) : music_(music) {}
  ~SdlMusic() override {
    if (g_started == this) g_started = nullptr;
    Mix_FreeMusic(music_);  // halts it when it is the one playing
  }
  SdlMusic(const SdlMusic&) = delete;
  SdlMusic& operator=(const SdlMusic&) = delete;

  bool Play() override {
    if (IsPlaying()) return true;
    if (Mix_PlayMusic(music_, 0) != 0) return false;
    g_started = this;
    return true;
  }
  bool Rewind() override {
    if (IsPlaying()) Mix_HaltMusic();
    return true;
  }
  bool IsStopped() override { return !IsPlaying(); }

 private:
  bool IsPlaying() const { return g_started == this && Mix_PlayingMusic() != 0; }

  Mix_Music* music_;
};

}  // namespace

std::unique_ptr<AudioMusic> OpenSdlMusic(const NativePath& path) {
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (!music) return nullptr;
  return std::make_unique<SdlMusic>(music);
}

}  // namespace platform
