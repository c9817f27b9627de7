/*
 * Follows sound effects from the player through the sample cache to the recorded audio calls. An
 * effect takes one of two routes: once EnableAudioLibrary has succeeded it is loaded as a sample,
 * cached by its path and played by number, and before that it goes out as a simple sound with
 * nothing cached. The tests call Take to drop the setup calls and then compare the exact list, so
 * an extra load or play fails them as much as a missing one.
 */
#include <fstream>

#include <gmock/gmock.h>

#include "engine/core/engine_core.h"
#include "engine/resource/resource_hash.h"
#include "engine/resource/resource_types.h"
#include "tests/engine/sound/sound_fixture.h"
#include "tests/platform/scratch_dir.h"

namespace sound_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using EffectTest = SoundFixture;

TEST_F(EffectTest, SameEffectFileIsLoadedOnceAndPlayedAtTheEffectVolume) {
  EXPECT_TRUE(player.EnableAudioLibrary());
  // The first call loads the file as sample 1 and plays it, the second finds it in the cache and
  // just plays.
  player.PlayEffectFile("fire.wav");
  player.PlayEffectFile("fire.wav");
  EXPECT_THAT(audio.Take(), ElementsAre("start", "load file snd/fire.wav max 3", "play 1 volume 50",
                                        "play 1 volume 50"));
  // The cache key keeps the backslash of the sound directory, while the audio library is given the
  // path with a slash.
  EXPECT_EQ(library.FindSample("snd\\fire.wav"), 1u);
}

struct ExtensionCase {
  const char* name;
  bool loadsFile;
};

// The extension is matched without regard to case. Other extensions are turned away before the
// audio library is asked, so not even a failed load shows up.
TEST_F(EffectTest, OnlyKnownExtensionsLoadFromTheirFile) {
  player.EnableAudioLibrary();
  audio.Take();
  for (ExtensionCase c : {ExtensionCase{"a.wav", true}, {"b.MP3", true}, {"c.Ogg", true}, {"d.sound", true},
                          {"e.mid", false}, {"f.txt", false}}) {
    SCOPED_TRACE(c.name);
    player.PlayEffectFile(c.name);
    std::vector<std::string> calls = audio.Take();
    if (c.loadsFile) {
      // A load and a play. The size is asserted first because calls[0] is read next.
      ASSERT_EQ(calls.size(), 2u);
      EXPECT_EQ(calls[0], std::string("load file snd/") + c.name + " max 3");
    } else {
      EXPECT_THAT(calls, IsEmpty());
    }
  }
}

// A failure is not remembered: the second play asks for the file again, and the cache still
// answers 0.
TEST_F(EffectTest, SampleThatDoesNotLoadIsSkippedAndTriedAgain) {
  player.EnableAudioLibrary();
  audio.missing = {"snd/gone.wav"};
  audio.Take();
  player.PlayEffectFile("gone.wav");
  player.PlayEffectFile("gone.wav");
  EXPECT_THAT(audio.Take(), ElementsAre("load file snd/gone.wav max 3", "load file snd/gone.wav max 3"));
  EXPECT_EQ(library.FindSample("snd\\gone.wav"), 0u);
}

TEST_F(EffectTest, PackSoundsStandInForNamesWithoutExtensionAndMissingSoundFiles) {
  platform_test::ScratchDir dir;
  std::ofstream(dir.path() + "boom.wav") << "BOOM";
  // The resource is named boom.sound but takes its bytes from the scratch file, which is why BOOM
  // turns up in the recorded memory loads.
  ASSERT_NE(resources.Register("boom.sound", dir.path() + "boom.wav", 0, kTypeSound, RSHash(".wav"), 0, 0), 0u);
  player.EnableAudioLibrary();
  audio.missing = {"snd/boom.sound"};
  audio.Take();

  // Without an extension no file is tried and the pack is asked at once.
  player.PlayEffectFile("boom");
  EXPECT_THAT(audio.Take(), ElementsAre("load memory BOOM max 3", "play 1 volume 50"));
  // With .sound the file comes first and the pack steps in when it fails. The same bytes are
  // loaded a second time as sample 2, because the cache goes by path and not by content.
  player.PlayEffectFile("boom.sound");
  EXPECT_THAT(audio.Take(), ElementsAre("load file snd/boom.sound max 3", "load memory BOOM max 3",
                                        "play 2 volume 50"));
  // Each is cached under its own path.
  EXPECT_EQ(library.FindSample("snd\\boom"), 1u);
  EXPECT_EQ(library.FindSample("snd\\boom.sound"), 2u);

  // Neither an extension nor a pack entry: the effect is dropped without a call.
  player.PlayEffectFile("unknown");
  EXPECT_THAT(audio.Take(), IsEmpty());
}

TEST_F(EffectTest, ProgramSoundIsFoundOnceAndCachedUnderItsKey) {
  int finds = 0;
  library.SetProgramSoundFinder([&](int id, std::string_view type) -> std::optional<std::string> {
    ++finds;
    if (id != 29010 || type != "sound") return std::nullopt;
    return "PRESS";
  });
  player.EnableAudioLibrary();
  audio.Take();
  player.PlaySystemEffect(29010, "sound");
  player.PlaySystemEffect(29010, "sound");
  // The second play is served from the cache, so the finder is not asked again.
  EXPECT_EQ(finds, 1);
  EXPECT_THAT(audio.Take(), ElementsAre("load memory PRESS max 3", "play 1 volume 50", "play 1 volume 50"));
  EXPECT_EQ(library.FindSample("系统音效29010sound.sound"), 1u);

  // The finder has nothing for this id, so nothing is loaded or played.
  player.PlaySystemEffect(29099, "sound");
  EXPECT_THAT(audio.Take(), IsEmpty());
}

// The library is never enabled here. Files and program sounds are handed over directly with the
// nostop mark, the id the finder does not know makes no call, and the sample getters answer 0.
TEST_F(EffectTest, WithoutTheLibraryEffectsTakeTheSimpleRoute) {
  library.SetProgramSoundFinder([](int id, std::string_view) -> std::optional<std::string> {
    if (id != 29011) return std::nullopt;
    return "HOVER";
  });
  player.PlayEffectFile("fire.wav");
  player.PlaySystemEffect(29011, "sound");
  player.PlaySystemEffect(29012, "sound");
  EXPECT_THAT(audio.Take(), ElementsAre("simple file snd/fire.wav nostop", "simple memory HOVER nostop"));
  EXPECT_EQ(player.GetFileSample("snd\\fire.wav"), 0u);
  EXPECT_EQ(player.GetSystemSample(29011, "sound"), 0u);
}

TEST_F(EffectTest, WhenTheLibraryCannotStartEffectsStayOnTheSimpleRoute) {
  audio.canStart = false;
  // The failed start is reported to the caller and leaves the flags at 0, so the next effect goes
  // out as a simple sound.
  EXPECT_FALSE(player.EnableAudioLibrary());
  EXPECT_EQ(library.GetFlags(), 0u);
  player.PlayEffectFile("fire.wav");
  EXPECT_THAT(audio.Take(), ElementsAre("start", "simple file snd/fire.wav nostop"));
}

// Muting stops effects before anything is loaded, on both routes, but it does not keep the library
// from starting. The load after unmuting shows that the muted plays left nothing in the cache.
TEST_F(EffectTest, MutedPlaysNothingOnEitherRoute) {
  library.SetProgramSoundFinder([](int, std::string_view) -> std::optional<std::string> { return "X"; });
  player.SetMuted(true);
  player.PlayEffectFile("fire.wav");
  player.PlaySystemEffect(29010, "sound");
  player.EnableAudioLibrary();
  player.PlayEffectFile("fire.wav");
  player.PlaySystemEffect(29010, "sound");
  EXPECT_THAT(audio.Take(), ElementsAre("start"));

  player.SetMuted(false);
  player.PlayEffectFile("fire.wav");
  EXPECT_THAT(audio.Take(), ElementsAre("load file snd/fire.wav max 3", "play 1 volume 50"));
}

TEST_F(EffectTest, FullReleaseStopsTheLibraryUntilAPlayerEnablesItAgain) {
  player.EnableAudioLibrary();
  EXPECT_TRUE(player.EnableAudioLibrary());  // already running: not started twice
  player.PlayEffectFile("fire.wav");
  EXPECT_EQ(library.GetFlags(), uint32_t{AUDIO_LIBRARY_READY});

  // This begins and ends one use of the resource manager, and ending it stops the audio library
  // and empties the sample cache.
  resources.BeginUse();
  resources.Release();
  EXPECT_EQ(library.GetFlags(), 0u);
  EXPECT_EQ(library.FindSample("snd\\fire.wav"), 0u);
  // The player still takes the library's route, where nothing loads now.
  player.PlayEffectFile("fire.wav");
  EXPECT_THAT(audio.Take(), ElementsAre("start", "load file snd/fire.wav max 3", "play 1 volume 50", "stop",
                                        "load file snd/fire.wav max 3"));

  player.EnableAudioLibrary();
  player.PlayEffectFile("fire.wav");
  // The number is 2 because the recorder goes on counting across the stop, which proves a fresh
  // load and not a leftover sample 1.
  EXPECT_THAT(audio.Take(), ElementsAre("start", "load file snd/fire.wav max 3", "play 2 volume 50"));
}

TEST_F(EffectTest, TheWorldsPlayerPlaysTimedEffectsAtVolume50) {
  EngineCore world;
  SoundPlayer& attached = AttachSoundPlayer(world, library);
  EXPECT_EQ(world.GetSoundPlayer(), &attached);
  // The world's player is a separate one from the fixture's, so it needs its own sound directory.
  attached.SetSoundDirectory("snd\\");
  attached.EnableAudioLibrary();
  world.GetSoundPlayer()->PlayEffectFile("fire.wav");
  EXPECT_THAT(audio.Take(), ElementsAre("start", "load file snd/fire.wav max 3", "play 1 volume 50"));
}

}  // namespace
}  // namespace sound_test
