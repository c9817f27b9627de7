/*
 * Checks background music: opening, playing, closing and the polling that restarts a piece once it
 * has ended. SetMusicFile already opens the file, PlayMusic starts it, and from then on
 * TickMusicLoop has to be called regularly, because the end is noticed only by asking the music on
 * each 101st tick. The recorded calls show when the player asks and what it does with the answer.
 */
#include <gmock/gmock.h>

#include "engine/core/engine_core.h"
#include "tests/engine/sound/sound_fixture.h"

namespace sound_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using MusicTest = SoundFixture;

void Tick(SoundPlayer& player, int ticks) {
  for (int i = 0; i < ticks; ++i) player.TickMusicLoop();
}

TEST_F(MusicTest, EndedMusicIsRestartedAtTheFirstPollEvery101Ticks) {
  player.SetMusicFile("Bgm1.mid");
  player.PlayMusic();
  EXPECT_THAT(audio.Take(), ElementsAre("music open snd/Bgm1.mid", "music play"));
  EXPECT_TRUE(player.IsMusicOpen());
  EXPECT_TRUE(player.IsMusicPlaying());

  // The first 100 ticks just count, the 101st asks for the mode. As the music still runs, nothing
  // is restarted.
  Tick(player, 100);
  EXPECT_THAT(audio.Take(), IsEmpty());
  Tick(player, 1);
  EXPECT_THAT(audio.Take(), ElementsAre("music mode"));  // still playing

  // The music ends right after a poll, so the silence lasts a whole period before tick 101 finds
  // it stopped, rewinds and plays it.
  audio.musicStopped = true;
  Tick(player, 100);
  EXPECT_THAT(audio.Take(), IsEmpty());
  Tick(player, 1);
  EXPECT_THAT(audio.Take(), ElementsAre("music mode", "music rewind", "music play"));
  EXPECT_TRUE(player.IsMusicPlaying());
  // The restart begins a new full period.
  Tick(player, 100);
  EXPECT_THAT(audio.Take(), IsEmpty());
  Tick(player, 1);
  EXPECT_THAT(audio.Take(), ElementsAre("music mode", "music rewind", "music play"));
}

TEST_F(MusicTest, NothingIsPolledBeforePlayOrAfterClose) {
  player.SetMusicFile("Bgm1.mid");
  // Ticks before PlayMusic are not answered with a poll, although the file is already open.
  Tick(player, 300);
  player.PlayMusic();
  EXPECT_EQ(player.CloseMusic(), 0);
  Tick(player, 300);
  EXPECT_THAT(audio.Take(), ElementsAre("music open snd/Bgm1.mid", "music play", "music close"));
  EXPECT_FALSE(player.IsMusicOpen());
  EXPECT_FALSE(player.IsMusicPlaying());
}

TEST_F(MusicTest, CloseWithNothingOpenDoesNothingAndPlayNeedsOpenMusic) {
  EXPECT_EQ(player.CloseMusic(), 0);
  // No file was ever set, so there is nothing to play and the playing state stays off.
  player.PlayMusic();
  EXPECT_FALSE(player.IsMusicPlaying());
  EXPECT_THAT(audio.Take(), IsEmpty());
}

TEST_F(MusicTest, NewFileClosesTheOldOneAndOpenIsNotRepeated) {
  player.SetMusicFile("Bgm1.mid");
  player.PlayMusic();
  // The file is open already, so this adds no second open to the list.
  player.OpenMusic();
  player.SetMusicFile("Bgm2.mid");
  EXPECT_THAT(audio.Take(),
              ElementsAre("music open snd/Bgm1.mid", "music play", "music close", "music open snd/Bgm2.mid"));
  // The new file is opened but not started: the caller has to call PlayMusic again.
  EXPECT_FALSE(player.IsMusicPlaying());
}

// The player keeps the states open and playing without a music object behind them. 202 ticks cover
// two polls, yet no mode query appears. Rewind and close report the failure by a nonzero result,
// where closing with nothing open gives 0.
TEST_F(MusicTest, FileThatDoesNotOpenCountsAsOpenAndFailsQuietly) {
  audio.missing = {"snd/none.mid"};
  player.SetMusicFile("none.mid");
  player.PlayMusic();
  EXPECT_TRUE(player.IsMusicOpen());
  EXPECT_TRUE(player.IsMusicPlaying());
  Tick(player, 202);
  EXPECT_NE(player.RewindMusic(), 0);
  EXPECT_NE(player.CloseMusic(), 0);
  EXPECT_THAT(audio.Take(), ElementsAre("music open snd/none.mid"));
}

// Unlike effects, music is opened and played while the player is muted.
TEST_F(MusicTest, MuteLeavesTheMusicAlone) {
  player.SetMuted(true);
  player.SetMusicFile("Bgm1.mid");
  player.PlayMusic();
  EXPECT_THAT(audio.Take(), ElementsAre("music open snd/Bgm1.mid", "music play"));
}

TEST_F(MusicTest, TheWorldsPlayerPollsEvery101TicksAndClosesItsMusicWithTheWorld) {
  {
    EngineCore world;
    SoundPlayer& attached = AttachSoundPlayer(world, library);
    attached.SetMusicFile("Bgm1.mid");
    attached.PlayMusic();
    Tick(attached, 100);
    // This player was given no sound directory, so the path has no snd/ in front.
    EXPECT_THAT(audio.Take(), ElementsAre("music open Bgm1.mid", "music play"));
    Tick(attached, 1);
    EXPECT_THAT(audio.Take(), ElementsAre("music mode"));
  }
  // Leaving the block destroys the world and its player with it, and that closes the music.
  EXPECT_THAT(audio.Take(), ElementsAre("music close"));
}

}  // namespace
}  // namespace sound_test
