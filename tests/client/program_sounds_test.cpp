/*
 * Plays sounds by id and flags through a SoundLibrary whose finder returns fixed bytes, then
 * compares the calls taken down by the recording audio.
 */
#include "client/program_sounds.h"

#include <gtest/gtest.h>

#include "engine/resource/resource_manager.h"
#include "engine/sound/sound_library.h"
#include "tests/engine/sound/recording_audio.h"

namespace {

TEST(ProgramSounds, PlayFromTheApplicationsResourcesByIdAndType) {
  sound_test::RecordingAudio audio;
  SoundLibrary library(audio, GetResourceManager());
  // Knows a single id and type. Any other id yields nullopt, so the kSoundCallPlayer request
  // returns false and leaves no entry in the recording.
  library.SetProgramSoundFinder([](int id, std::string_view type) -> std::optional<std::string> {
    if (id == kSoundBoxShown && type == "sound") return "box wave";
    return std::nullopt;
  });
  EXPECT_TRUE(PlaySoundResourceFlags(library, kSoundBoxShown,
                                     SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOSTOP));
  EXPECT_TRUE(PlaySoundResourceFlags(library, kSoundBoxShown, SND_ASYNC));
  EXPECT_FALSE(PlaySoundResourceFlags(library, kSoundCallPlayer, SND_ASYNC));
  // Both play from memory, even the call without SND_MEMORY; SND_NOSTOP is the flag that makes the
  // two entries differ.
  EXPECT_EQ(audio.Take(), (std::vector<std::string>{"simple memory box wave nostop",
                                                    "simple memory box wave"}));
}

}  // namespace
