#pragma once
// A player on its own library, resource manager and recording audio.

#include <gtest/gtest.h>

#include "engine/resource/resource_manager.h"
#include "engine/sound/sound_library.h"
#include "engine/sound/sound_player.h"
#include "tests/engine/sound/recording_audio.h"

namespace sound_test {

class SoundFixture : public ::testing::Test {
 protected:
  SoundFixture() { player.SetSoundDirectory("snd\\"); }

  RecordingAudio audio;
  ResourceManager resources;
  SoundLibrary library{audio, resources};
  SoundPlayer player{library};
};

}  // namespace sound_test
