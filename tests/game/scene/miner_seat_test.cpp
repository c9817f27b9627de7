// What a seat shows by itself: a free seat shows nothing of a player, the
// score popups read as the counter's glyphs, the gem slots stop at three and
// the gem frame and its flash appear only for the six frame colours.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/anim_entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/number_display.h"
#include "game/scene/scene_pictures.h"
#include "tests/game/scene/round_fixture.h"

namespace {

class SeatTest : public RoundTest {
 protected:
  MinerSeat& Seat(int chair) { return *game.Seats().Seat(chair); }

  // The popup's pixels equal those of `text` drawn by the seat's counter.
  bool PopupReads(MinerSeat& seat, const std::string& text) {
    Entity* popup = seat.Popup();
    if (popup == nullptr) return false;
    Entity* expected = scene.CreateCanvasEntity(3, 0, 0, 100, 25, 0xFF00FF);
    if (expected == nullptr) return false;
    seat.ScoreCounter()->DrawText(*expected, 0, 0, text, 0);
    const PixelBuffer& a = CanvasEntity::Data(*popup)->buffer;
    const PixelBuffer& b = CanvasEntity::Data(*expected)->buffer;
    const bool same = a.width == b.width && a.height == b.height &&
                      std::memcmp(a.pixels, b.pixels, size_t(a.width) * a.height * 4) == 0;
    expected->Destroy();
    return same;
  }

  uint32_t PictureOf(const Entity& e) { return AnimEntity::Data(e)->picture.pictureId; }
};

TEST_F(SeatTest, AFreeSeatShowsNoMinerCoinOrCounterAndTakesNoPose) {
  Enter();
  MinerSeat& free = Seat(1);
  ASSERT_TRUE(free.Name().empty());
  free.ReadyPose();
  free.Breathe();
  free.PlayWon();
  RunFor(30);
  EXPECT_FALSE(free.Character()->IsVisible());
  EXPECT_FALSE(free.Coin()->IsVisible());
  EXPECT_FALSE(free.ScoreCounter()->GetAnchor()->IsVisible());
  // The seated player's seat beside it shows all three.
  EXPECT_TRUE(OwnSeat().Character()->IsVisible());
  EXPECT_TRUE(OwnSeat().Coin()->IsVisible());
}

TEST_F(SeatTest, ScorePopupsShowTheSignedAmountOrHalfOfItDoubled) {
  Enter();
  MinerSeat& seat = OwnSeat();
  struct Row {
    int amount;
    bool doubled;
    const char* text;
  } rows[] = {{200, true, "+100倍2"}, {-50, false, "-50"}, {30, false, "+30"}, {-40, true, "-20倍2"}};
  for (const Row& r : rows) {
    seat.AddScore(r.amount, r.doubled);
    EXPECT_TRUE(PopupReads(seat, r.text)) << r.amount << " " << r.doubled;
  }
  seat.AddScore(200, true);
  EXPECT_FALSE(PopupReads(seat, "+200")) << "the comparison tells texts apart";
  EXPECT_EQ(seat.ShownScore(), 200 - 50 + 30 - 40 + 200);
}

TEST_F(SeatTest, GemSlotsStopAtThreeAndTheFrameShowsOnlyTheSixColours) {
  Enter();
  MinerSeat& seat = OwnSeat();
  for (int i = 0; i < 4; ++i) seat.GemIntoSlot(11 + i, 0, 1);
  EXPECT_EQ(seat.GemCount(), 3);
  seat.AddGem(15);
  EXPECT_EQ(seat.GemCount(), 3) << "a fourth gem changes nothing";
  EXPECT_EQ(PictureOf(*seat.GemSlot(2)), RegisteredPicture("Obj矿物13").pictureId) << "the third gem keeps its slot";

  struct Row {
    int frame;
    const char* picture;  // null: no frame and no flash
  } rows[] = {{7, "宝石整体框红"}, {9, "宝石整体框绿"}, {13, "宝石整体框橙"}, {12, nullptr}, {-1, nullptr}};
  for (const Row& r : rows) {
    state.Seats[seat.Chair()].GemFrame = r.frame;
    seat.ShowGemFrame();
    seat.ShowGemFlash(0);
    if (r.picture == nullptr) {
      EXPECT_FALSE(seat.GemFrame()->IsVisible()) << r.frame;
      EXPECT_EQ(seat.GemFlash(), nullptr) << r.frame;
    } else {
      EXPECT_TRUE(seat.GemFrame()->IsVisible()) << r.frame;
      EXPECT_EQ(PictureOf(*seat.GemFrame()), RegisteredPicture(r.picture).pictureId) << r.frame;
      EXPECT_NE(seat.GemFlash(), nullptr) << r.frame;
    }
  }
  // Without the room's gem-slot option neither appears, whatever the colour.
  client.gemSlots = false;
  state.Seats[seat.Chair()].GemFrame = 7;
  seat.ShowGemFrame();
  seat.ShowGemFlash(0);
  EXPECT_FALSE(seat.GemFrame()->IsVisible());
  EXPECT_EQ(seat.GemFlash(), nullptr);
  // Another seat never flashes.
  client.gemSlots = true;
  state.Seats[1].GemFrame = 7;
  Seat(1).ShowGemFlash(0);
  EXPECT_EQ(Seat(1).GemFlash(), nullptr);
}

// In three groups: the effect; then together the bonus counting up, its
// popup rising and fading, and the emptied slots 30 ms later; then both go.
TEST_F(SeatTest, AGemCombinationPlaysItsEffectThenCountsWithAFadingPopupWhileTheSlotsEmpty) {
  Enter();
  MinerSeat& seat = OwnSeat();
  seat.GemIntoSlot(11, 0, 1);
  seat.GemIntoSlot(12, 0, 1);
  state.Seats[seat.Chair()].Score = 1500;
  seat.GemIntoSlot(13, 1500, 2);
  EXPECT_EQ(seat.GemCount(), 0);
  Entity* popup = seat.Popup();
  ASSERT_NE(popup, nullptr);
  const uint32_t popupId = popup->GetId();
  EXPECT_TRUE(PopupReads(seat, "+750倍2"));
  RunFor(30);
  EXPECT_FALSE(popup->IsVisible()) << "the popup waits for the effect";
  EXPECT_TRUE(seat.GemSlot(0)->IsVisible());
  ASSERT_TRUE(RunUntil([&] { return popup->IsVisible(); }, 2000));
  const int shownAtY = popup->GetY();
  RunFor(120);
  EXPECT_FALSE(seat.GemSlot(0)->IsVisible()) << "the slots empty 30 ms into the group, not after the rise";
  EXPECT_LT(popup->GetY(), shownAtY);
  EXPECT_LT(popup->GetAlpha(), 1.0);
  EXPECT_GT(seat.ScoreCounter()->GetValue(), 0);
  ASSERT_TRUE(RunUntil([&] { return scene.World().GetEntity(popupId) == nullptr; }, 10000));
  EXPECT_EQ(seat.ScoreCounter()->GetValue(), 1500);
}

}  // namespace
