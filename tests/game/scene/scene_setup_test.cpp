/*
 * Checks what stands on the screen right after set-up, and how layout, ranking and name plates
 * follow the table record afterwards. Most tests use a 1024 x 768 device, where the 780 x 710 play
 * area is centred: (1024 - 780) / 2 = 122 and (768 - 710) / 2 = 29. These two offsets return in
 * the expected positions as the first term of each sum. Changes to the state record show only
 * after the matching scene call, such as Layout or ShowRanking.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/control_record.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/number_display.h"
#include "scene_fixture.h"

namespace {

using SceneSetup = SceneTest;

TEST_F(SceneSetup, ASmallScreenRunsAtTheFixedPlayAreaSizeAndALowDeviceKeepsHeight710) {
  Start(1000, 800, 1024, 700);
  EXPECT_EQ(scene.GetLogicalWidth(), 780);
  EXPECT_EQ(scene.GetLogicalHeight(), 710);
  scene.OnResize(900, 600);
  EXPECT_EQ(scene.GetLogicalHeight(), 710);
  // The width comes from the screen's proportions and not from the device's 900: 710 * 1024 / 700
  // is 1038 in whole numbers.
  EXPECT_EQ(scene.GetLogicalWidth(), 710 * 1024 / 700);
  // Above 600 the logical size follows the device again.
  scene.OnResize(1200, 900);
  EXPECT_EQ(scene.GetLogicalWidth(), 1200);
  EXPECT_EQ(scene.GetLogicalHeight(), 900);
}

TEST_F(SceneSetup, BuildsTheFieldResultAndHudSpritesAndTheSeatsFromTheOwnChair) {
  // Must precede Start, which passes the chair on before the seats are created.
  ownChair = 2;
  Start(1024, 768);
  for (int slot = 0; slot < GameScene::kFieldSpriteCount; ++slot) {
    Entity* sprite = scene.FieldSprite(slot);
    ASSERT_NE(sprite, nullptr) << slot;
    EXPECT_FALSE(sprite->IsVisible());
    EXPECT_TRUE(sprite->IsOnScreen()) << slot;
    EXPECT_EQ(sprite->GetLayerIndex(), 2) << slot;
  }
  // A slot number past the last sprite gives null instead of reading beyond the sprites.
  EXPECT_EQ(scene.FieldSprite(20), nullptr);
  Entity* box = scene.ResultBox();
  ASSERT_NE(box, nullptr);
  // The box exists from set-up on but is parked far outside the view.
  EXPECT_EQ(box->GetTransform().centreX, -100000);
  ControlRecord* control = scene.World().GetControl(box->GetControlId());
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->GetRoute(10), nullptr);
  EXPECT_EQ(control->GetRoute(10)->command, 210010u);
  ASSERT_NE(scene.IntroBoss(), nullptr);
  EXPECT_EQ(scene.IntroBoss()->GetChildCount(), 1u);  // the mode banner rides on the saucer
  ASSERT_NE(scene.WaitingPicture(), nullptr);
  EXPECT_FALSE(scene.WaitingPicture()->IsVisible());
  // Half the width and three quarters of the height: 1024 / 2 = 512 and 768 * 3 / 4 = 576. This is
  // the place before the indicator is first shown.
  EXPECT_EQ(scene.WaitingPicture()->GetTransform().centreX, 512);
  EXPECT_EQ(scene.WaitingPicture()->GetTransform().centreY, 576);
  // Every plate carries its score; the halo marks the own plate.
  EXPECT_EQ(scene.NamePlate(2)->GetChildCount(), 2u);
  EXPECT_EQ(scene.NamePlate(0)->GetChildCount(), 1u);
  // The second number is the view, counted round the table from the own chair: with own chair 2,
  // chair 0 gives (0 - 2 + 3) % 3 = 1 and chair 1 gives 2.
  EXPECT_TRUE(parts.Called("seats.CreateSeat 2 0"));
  EXPECT_TRUE(parts.Called("seats.CreateSeat 0 1"));
  EXPECT_TRUE(parts.Called("seats.CreateSeat 1 2"));
  EXPECT_TRUE(parts.Called("round.OnGlobalInit"));
  EXPECT_TRUE(parts.Called("round.ClearField"));  // no round runs
}

TEST_F(SceneSetup, LayoutPlacesSeatsFromTheirRecordsOnlyWhileARoundRuns) {
  Start(1024, 768);
  EXPECT_EQ(scene.Offset().x, 122);
  EXPECT_EQ(scene.Offset().y, 29);
  // With no round running the seat gets this fixed place, whatever its record holds. Seat
  // positions are relative to the play area, so the offset is not in them.
  EXPECT_TRUE(parts.Called("seats.MoveSeat 1 390 205"));
  EXPECT_TRUE(parts.Called("field.PlaceFieldSprites"));
  // This flag marks a running round, and from here on Layout takes the seat positions from the
  // records.
  state.StatusFlags = 1;
  state.Seats[1].SeatX = 530;
  state.Seats[1].SeatY = 205;
  scene.Layout();
  EXPECT_TRUE(parts.Called("seats.MoveSeat 1 530 205"));
  EXPECT_EQ(scene.TargetCanvas()->GetTransform().centreX, 122 + 95);
  EXPECT_EQ(scene.TimeCanvas()->GetTransform().centreY, 29 + 45);
  // A viewport smaller than the play area: offset 0.
  scene.OnResize(700, 650);
  // Centring would give (700 - 780) / 2 = -40 and (650 - 710) / 2 = -30; negative offsets are held
  // at 0.
  EXPECT_EQ(scene.Offset().x, 0);
  EXPECT_EQ(scene.Offset().y, 0);
}

TEST_F(SceneSetup, TheRoundClockStandsTopRightAndThePlatesShowTheScores) {
  Start(1024, 768);
  NumberDisplay* clock = scene.RoundClock();
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->GetValue(), 30);
  EXPECT_EQ(clock->GetAnchor()->GetTransform().centreX, 122 + 730);
  EXPECT_EQ(clock->GetAnchor()->GetTransform().centreY, 29 + 35);
  // From 30 on the clock takes the third strip.
  EXPECT_EQ(clock->GetCurrentStrip().pictureId, GetResourceManager().FindImageRecord("岚栖数字14"));
  state.Seats[2].Score = 1250;
  scene.ShowRanking();
  EXPECT_EQ(scene.ScoreDisplay(2)->GetValue(), 1250);
  EXPECT_EQ(scene.ScoreDisplay(2)->GetShownCount(), 4);  // leading zeros hidden
  // Every plate shows its score, a 0 too.
  EXPECT_TRUE(scene.ScoreDisplay(2)->GetDigit(0)->IsVisible());
  EXPECT_TRUE(scene.ScoreDisplay(0)->GetDigit(0)->IsVisible());
  // A value of 0 still needs one digit, so only the digits after digit 0 are hidden as leading
  // zeros.
  EXPECT_FALSE(scene.ScoreDisplay(0)->GetDigit(1)->IsVisible());
}

TEST_F(SceneSetup, TheRankingSortsByScoreAndKeepsChairOrderOnTies) {
  Start(1024, 768);
  state.Seats[0].Score = 100;
  state.Seats[1].Score = 300;
  state.Seats[2].Score = 300;
  scene.ShowRanking();
  // Chairs 1 and 2 tie at 300 and the lower chair goes first, which leaves chair 0 with its 100 in
  // the last place.
  const int expectedPlace[3] = {2, 0, 1};  // chair -> place
  const int layers[3] = {1000, 900, 800};
  for (int chair = 0; chair < 3; ++chair) {
    const EntityTransform t = scene.NamePlate(chair)->GetTransform();
    const int place = expectedPlace[chair];
    EXPECT_EQ(t.centreX, 122 + 75) << chair;
    // Places are 32 apart from the top, giving 129, 161 and 193. The z value falls with the place,
    // so the order on the screen and the layering agree.
    EXPECT_EQ(t.centreY, 29 + 100 + 32 * place) << chair;
    EXPECT_EQ(t.z, layers[place]) << chair;
  }
}

TEST_F(SceneSetup, ANameOfAtMost12BytesKeepsTheFixedSizeAndALongerOneIsFittedToThePlate) {
  Start(1024, 768);
  // The fixed size 15 goes down to the even 14; a 22-byte name has no fixed
  // size and is elided to 14 bytes, where 2 x 100 / 16 gives size 12.
  scene.DrawSeatName(1, "矿工一号");
  // Four characters of two bytes make 8 bytes, within the limit of 12.
  EXPECT_EQ(CanvasEntity::Data(*scene.NamePlate(1))->style.size, 14);
  scene.DrawSeatName(1, "一个非常非常长的名字啊");
  EXPECT_EQ(CanvasEntity::Data(*scene.NamePlate(1))->style.size, 12);
  scene.DrawSeatName(1, "abcdefghijkl");  // 12 bytes: still the fixed size
  // Drawing a short name after a fitted one brings the size back, so the smaller size does not
  // stick to the plate.
  EXPECT_EQ(CanvasEntity::Data(*scene.NamePlate(1))->style.size, 14);
}

}  // namespace
