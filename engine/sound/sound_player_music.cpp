/*
 * Holds at most one music stream and loops it by polling: once PlayMusic has started it, regular
 * TickMusicLoop calls notice that it has stopped, rewind it and play it again.
 */
#include "engine/sound/sound_player.h"

namespace {

constexpr int kMusicFailed = 1;

}  // namespace

void SoundPlayer::SetMusicFile(const char* name) {
  // Without this close, OpenMusic would return at its musicOpen_ test and keep the previous
  // stream.
  CloseMusic();
  musicPath_ = soundDir_ + name;
  OpenMusic();
}

void SoundPlayer::OpenMusic() {
  if (musicOpen_) return;
  music_ = library_.Audio().OpenMusic(platform::ToNativePath(musicPath_));
  // Open even when the file was refused: play and poll then fail quietly.
  musicOpen_ = true;
}

void SoundPlayer::PlayMusic() {
  if (!musicOpen_) return;
  if (music_) music_->Play();
  playing_ = true;
  looping_ = true;
  countdown_ = pollPeriod_;
}

int SoundPlayer::CloseMusic() {
  if (!musicOpen_) return 0;
  int result = music_ ? 0 : kMusicFailed;
  music_.reset();
  playing_ = false;
  musicOpen_ = false;
  looping_ = false;
  return result;
}

int SoundPlayer::RewindMusic() { return music_ && music_->Rewind() ? 0 : kMusicFailed; }

void SoundPlayer::TickMusicLoop() {
  if (!playing_ || !looping_) return;
  // With pollPeriod_ 3, three ticks count down to 0 and the fourth polls.
  if (countdown_ != 0) {
    --countdown_;
    return;
  }
  countdown_ = pollPeriod_;
  if (music_ && music_->IsStopped()) {
    playing_ = false;
    RewindMusic();
    PlayMusic();
  }
}
