// The real audio library on SDL's dummy driver: no sound is heard, but the
// mixer runs, so samples and music play out in real time.

#include "platform/audio_library.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/file.h"
#include "tests/platform/scratch_dir.h"

namespace platform {
namespace {

// Lowest byte first: 22050 (0x5622) in 4 bytes becomes 22 56 00 00. `bytes` may be at most 4, as
// shifting a 32-bit value by 32 is undefined.
void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A mono 16-bit WAVE file with a quiet tone of `milliseconds`.
std::string ToneWave(int milliseconds) {
  constexpr uint32_t kRate = 22050;
  // Rounds down: 50 ms give 1102 frames. The product is 32-bit and would wrap beyond about 194
  // seconds.
  uint32_t frames = kRate * milliseconds / 1000;
  std::string wave = "RIFF";
  // The bytes that follow this field: 4 for WAVE, 24 for the format chunk, 8 for the head of the
  // data chunk, then 2 for each frame.
  PutLe(wave, 36 + frames * 2, 4);
  wave += "WAVEfmt ";
  PutLe(wave, 16, 4);
  PutLe(wave, 1, 2);  // PCM
  PutLe(wave, 1, 2);  // mono
  PutLe(wave, kRate, 4);
  PutLe(wave, kRate * 2, 4);
  PutLe(wave, 2, 2);
  PutLe(wave, 16, 2);
  wave += "data";
  PutLe(wave, frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    // Goes through int16_t first because converting a negative double straight to an unsigned type
    // is undefined.
    PutLe(wave, static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.1))), 2);
  }
  return wave;
}

// One quarter note of middle C.
std::string OneNoteMidi() {
  // Each event follows its delta time: note on at 0, note off 0x60 = 96 ticks later, then the end
  // of the track. The header below sets 96 ticks to the quarter note.
  std::string track = {0x00, char(0x90), 60, 100, 0x60, char(0x80), 60, 0, 0x00, char(0xFF), 0x2F, 0x00};
  std::string midi = "MThd";
  midi += std::string{0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
  midi += "MTrk";
  // The length is four bytes, highest first. Filling only the last one works up to 255; the track
  // has 12.
  midi += std::string{0, 0, 0, static_cast<char>(track.size())};
  return midi + track;
}

class AudioLibraryTest : public ::testing::Test {
 protected:
  // The final 0 leaves a driver already set in the environment in place. This runs before the
  // first SetUp opens the device.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
  void SetUp() override { ASSERT_TRUE(audio.Start()) << "the dummy sound device did not open"; }
  void TearDown() override { audio.Stop(); }

  AudioLibrary& audio = GetAudioLibrary();
  platform_test::ScratchDir dir;
};

TEST_F(AudioLibraryTest, FourthPlaybackOfASampleTakesOverTheFirst) {
  // The 3 allows three playbacks at once. The tone lasts 3 seconds so that the earlier ones are
  // still sounding when the fourth and fifth calls need a place; the oldest gives way first.
  AudioSample sample = audio.LoadSampleMemory(ToneWave(3000), 3);
  ASSERT_NE(sample, 0u);
  int first = audio.PlaySample(sample, 50);
  int second = audio.PlaySample(sample, 50);
  int third = audio.PlaySample(sample, 50);
  ASSERT_GE(first, 0);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_NE(first, third);
  EXPECT_EQ(audio.PlaySample(sample, 50), first);
  EXPECT_EQ(audio.PlaySample(sample, 50), second);
}

TEST_F(AudioLibraryTest, SamplesLoadFromFilesAndMemoryUntilStopped) {
  ASSERT_TRUE(WriteWholeFile(NativePath(dir.path() + "tone.wav"), ToneWave(50)));
  AudioSample fromFile = audio.LoadSampleFile(NativePath(dir.path() + "tone.wav"), 3);
  EXPECT_NE(fromFile, 0u);
  EXPECT_EQ(audio.LoadSampleFile(NativePath(dir.path() + "missing.wav"), 3), 0u);
  EXPECT_EQ(audio.LoadSampleMemory("not a sound at all", 3), 0u);
  EXPECT_EQ(audio.LoadSampleMemory("", 3), 0u);

  audio.Stop();
  // A handle from before Stop no longer plays, and after Stop even a good wave does not load.
  EXPECT_EQ(audio.PlaySample(fromFile, 50), -1);
  EXPECT_EQ(audio.LoadSampleMemory(ToneWave(50), 3), 0u);
}

TEST_F(AudioLibraryTest, MusicPlaysToItsEndAndStartsAgain) {
  ASSERT_TRUE(WriteWholeFile(NativePath(dir.path() + "short.wav"), ToneWave(100)));
  std::unique_ptr<AudioMusic> music = audio.OpenMusic(NativePath(dir.path() + "short.wav"));
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsStopped());
  ASSERT_TRUE(music->Play());
  EXPECT_FALSE(music->IsStopped());

  // The tone lasts 100 ms; the deadline turns music that never ends into a failure instead of a
  // hang.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!music->IsStopped() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(music->IsStopped()) << "the music never ended";

  ASSERT_TRUE(music->Play());
  EXPECT_FALSE(music->IsStopped());
  EXPECT_TRUE(music->Rewind());
  EXPECT_TRUE(music->IsStopped());
  EXPECT_EQ(audio.OpenMusic(NativePath(dir.path() + "missing.mid")), nullptr);
}

TEST_F(AudioLibraryTest, MidiMusicOpensWithTheSoundFont) {
  ASSERT_TRUE(WriteWholeFile(NativePath(dir.path() + "bgm.mid"), OneNoteMidi()));
  std::unique_ptr<AudioMusic> music = audio.OpenMusic(NativePath(dir.path() + "bgm.mid"));
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->Play());
}

TEST_F(AudioLibraryTest, SimpleRouteLeavesAPlayingSoundAloneOnlyWhenAsked) {
  std::string tone = ToneWave(3000);
  EXPECT_TRUE(audio.PlaySoundMemory(tone, true));
  // False here means that the first tone, 3 seconds long, is still playing and was left alone. The
  // same result reports a sound that cannot be loaded, as the last two checks show.
  EXPECT_FALSE(audio.PlaySoundMemory(tone, true));
  EXPECT_TRUE(audio.PlaySoundMemory(tone, false));
  EXPECT_FALSE(audio.PlaySoundFile(NativePath(dir.path() + "missing.wav"), false));
  EXPECT_FALSE(audio.PlaySoundMemory("garbage", false));
}

}  // namespace
}  // namespace platform
