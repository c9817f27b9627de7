/*
 * Follows the waiting indicator through time and checks which table events show it, then sends
 * server messages through the scene to see which piece receives them. The fixture starts the scene
 * in its constructor, so these tests begin with a finished set-up and own chair 0. Run advances
 * the fake clock frame by frame, and the indicator's steps happen only there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "game/game_message_envelope.h"
#include "game/record_io.h"
#include "scene_fixture.h"

namespace {

class SceneWaiting : public SceneTest {
 protected:
  SceneWaiting() { Start(1024, 768); }
  // Lets 30 ms frames of timed actions run and the scene take its events.
  void Run(int ms) {
    // Time is rounded up to whole frames: 540 ms are 18 frames, past one step of 500 ms but short
    // of two.
    for (int t = 0; t < ms; t += 30) {
      clock->Advance(30);
      scene.World().RunApplies();
      scene.PumpMessages();
    }
  }
  Entity* Waiting() { return scene.WaitingPicture(); }
};

TEST_F(SceneWaiting, TheDotsAppearOneByOneEvery500Ms) {
  scene.ShowWaiting(1);
  const int widths[] = {260, 272, 284, 295, 260};
  // Half the missing width, rounded down: (260 - 295) / 2 gives -18. The shift keeps the left edge
  // still while dots appear on the right.
  const int shifts[] = {-18, -12, -6, 0, -18};
  for (int step = 0; step < 5; ++step) {
    ASSERT_TRUE(Waiting()->IsVisible()) << step;
    const EntityTransform t = Waiting()->GetTransform();
    EXPECT_EQ(t.width, widths[step]) << step;
    EXPECT_EQ(t.centreX, 512 + shifts[step]) << step;
    EXPECT_EQ(t.centreY, 384) << step;
    Run(540);
  }
  // Asking again restarts the dots without a second chain of steps.
  scene.ShowWaiting(1);
  Run(540);
  // A second chain beside the first would have made two steps by now and given 284.
  EXPECT_EQ(Waiting()->GetTransform().width, 272);
  scene.ShowWaiting(0);
  // Long enough for two more steps, so a step left over from before the hiding would show the
  // indicator again.
  Run(1020);
  EXPECT_FALSE(Waiting()->IsVisible());
}

TEST_F(SceneWaiting, APlayerLeavingClearsItsChairAndShowsTheWaitingIndicator) {
  state.Seats[1].Score = 700;
  scene.OnUserLeft(1);
  EXPECT_EQ(state.Seats[1].Score, 0);
  EXPECT_TRUE(parts.Called("seats.ClearPlayer 1"));
  EXPECT_TRUE(Waiting()->IsVisible());
  scene.ShowWaiting(0);
  // While the result box is shown the indicator stays hidden.
  scene.ShowEntity(scene.ResultBox(), 1);
  scene.ClearReadyMarks();
  EXPECT_FALSE(Waiting()->IsVisible());
  EXPECT_TRUE(parts.Called("seats.HideReadySign 2"));
  // Chairs run from 0 to 2; another number is ignored.
  scene.OnUserLeft(3);  // no such chair
  EXPECT_FALSE(parts.Called("seats.ClearPlayer 3"));
}

TEST_F(SceneWaiting, ServerMessagesGoToTheirPieceAndRefusedOnesNowhere) {
  // Set-up calls are removed because the whole list is compared at the end.
  parts.calls.clear();
  GameMessageEnvelope header{};
  header.Code = GM_READY;
  scene.OnGameMessage(BuildGameMessage(header, RecordBytes(ReadyRecord{.Chair = 1})));
  header.Code = GM_FIRE;
  scene.OnGameMessage(BuildGameMessage(header, RecordBytes(FireRecord{.Seat = 2, .Phase = 3, .FireSpeed = 10})));
  header.Code = GM_FIRE;  // seat 3 does not exist
  scene.OnGameMessage(BuildGameMessage(header, RecordBytes(FireRecord{.Seat = 3, .Phase = 3, .FireSpeed = 10})));
  header.Code = 19840335;  // unused
  scene.OnGameMessage(BuildGameMessage(header, {}));
  const std::vector<std::string> expected = {"round.OnTableMessage " + std::to_string(GM_READY),
                                             "hook.OnPlayMessage " + std::to_string(GM_FIRE)};
  // Comparing the complete list also proves that the message for seat 3 and the unused code
  // reached no piece.
  EXPECT_EQ(parts.calls, expected);
}

}  // namespace
