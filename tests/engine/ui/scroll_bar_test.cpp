/*
 * Drives a real scroll bar inside the test world and compares where its thumb sits, how its parts
 * look and which positions its owner is told. The fixture creates the owner first, because the
 * bar's setup needs the owner's id. A test then sets a range, sends codes to the bar or works the
 * router's mouse, and reads the outcome from the canvases and the owner's list. That list grows
 * over the whole test, so an expected list covers the earlier steps too.
 */
#include <gmock/gmock.h>

#include "engine/render/canvas_entity.h"
#include "engine/ui/button_text.h"
#include "engine/ui/scroll_bar.h"
#include "tests/engine/render/canvas_fixtures.h"
#include "tests/engine/ui/button_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uint32_t kCommand = 900;

// Writes down the positions its bar tells it.
class BarOwner : public EngineControl {
 public:
  int OnMessage(EngineMessage* msg) override {
    if (msg->code == kCommand) {
      auto* block = msg->data.As<ScrollPositionBlock>();
      // A payload of another type is noted as -1, so it shows up as a wrong position instead of
      // vanishing.
      positions.push_back(block != nullptr ? block->position : -1);
    }
    return 1;
  }
  std::vector<int32_t> positions;
};

class ScrollBarTest : public ButtonTest {
 protected:
  // A 200 x 20 bar centred at (200, 150): the track runs from x 100 to 300.
  ScrollBarTest() {
    owner = Add(std::make_unique<BarOwner>());
    bar = Add(std::make_unique<ScrollBar>());
    bar->Setup(owner->GetControlId(), kCommand, 20, 200);
    bar->MoveTo(200, 150);
  }
  // Hands the code straight to the bar by its id, with the point as fresh data, so no mouse has to
  // be over a part first.
  int Send(uint32_t code, int x = 0, int y = 0) {
    InputEventBlock state;
    state.x = x;
    state.y = y;
    return world->SendMessage(bar->GetControlId(), code,
                              MessageData::Fresh(std::make_unique<InputEventData>(state)), 0);
  }
  Entity* Thumb() const { return bar->GetThumb()->GetCanvas(); }

  BarOwner* owner = nullptr;
  ScrollBar* bar = nullptr;
};

TEST_F(ScrollBarTest, PartsAreLaidOutAlongTheAnchorAndDieWithIt) {
  Entity* anchor = bar->GetBoundEntity();
  EXPECT_EQ(anchor->GetWidth(), 200);
  EXPECT_EQ(anchor->GetHeight(), 20);
  EXPECT_EQ(bar->GetTrack()->GetCanvas()->GetX(), 200);
  EXPECT_EQ(bar->GetTrack()->GetCanvas()->GetWidth(), 200);
  EXPECT_EQ(bar->GetTrack()->GetCanvas()->GetLayer(), anchor->GetLayer() + 1);
  EXPECT_EQ(Thumb()->GetLayer(), anchor->GetLayer() + 2);
  // The arrows lie outside the 200 pixels of the track: half of a 20 pixel arrow past each end
  // gives 300 + 10 and 100 - 10.
  EXPECT_EQ(bar->GetFirstArrow()->GetCanvas()->GetX(), 310);
  EXPECT_EQ(bar->GetSecondArrow()->GetCanvas()->GetX(), 90);
  EXPECT_EQ(bar->GetFirstArrow()->GetCanvas()->GetWidth(), 20);
  EXPECT_EQ(CanvasEntity::Data(*bar->GetTrack()->GetCanvas())->fillColour, 0xFFFFFFu);
  EXPECT_EQ(bar->GetThumb()->GetState().borderColour, 0x00FF00u);
  // The id has to be read while the thumb still exists; after Destroy it is the only way to ask
  // for it.
  uint32_t thumbId = bar->GetThumb()->GetControlId();
  bar->Destroy();
  EXPECT_EQ(world->GetControl(thumbId), nullptr);
}

TEST_F(ScrollBarTest, RangeSetsTheThumbAndThePageStep) {
  // Half of the range is in view, so the thumb gets half of the 200 pixels and its centre starts
  // at 100 + 50 = 150. A page step of -1 becomes three line steps, 3 x 5 = 15.
  bar->SetRange(0, 100, 50, 5, -1);
  EXPECT_EQ(bar->GetThumbLength(), 100);
  EXPECT_EQ(bar->GetPageStep(), 15);
  EXPECT_EQ(Thumb()->GetX(), 150);
  // Here -1 keeps the earlier value. The thumb of 100 has 100 pixels to travel, so position 50 of
  // 100 puts its centre at 150 + 50.
  bar->SetRange(50, -1, -1, -1, -1);
  EXPECT_EQ(Thumb()->GetX(), 200);
  // In proportion the thumb would be 200 x 2 / 100 = 4 pixels long, so the minimum takes over.
  bar->SetRange(50, 100, 2, 5, 7);
  EXPECT_EQ(bar->GetThumbLength(), ScrollBar::kMinimumThumb);
  EXPECT_EQ(bar->GetPageStep(), 7);
  bar->SetRange(0, 100, 100, 5, 7);
  EXPECT_EQ(bar->GetThumbLength(), 0);  // the whole range is in view
  EXPECT_THAT(owner->positions, IsEmpty());
}

TEST_F(ScrollBarTest, WheelMovesByThePageStep) {
  // The page step is 3 x 20 = 60. The last turn would lead to 40 - 60 = -20 and stops at 0.
  bar->SetRange(100, 1000, 100, 20, -1);
  Send(kEvWheelDown);
  Send(kEvWheelUp);
  Send(kEvWheelUp);
  Send(kEvWheelUp);
  EXPECT_THAT(owner->positions, ElementsAre(160, 100, 40, 0));
}

TEST_F(ScrollBarTest, WithoutRangeNothingMoves) {
  bar->SetRange(0, 0, 0, 5, -1);
  int x = Thumb()->GetX();
  // A braced list in a range-for needs a single element type, hence the conversion of each code.
  for (uint32_t code : {uint32_t{kEvWheelUp}, uint32_t{kEvWheelDown}, uint32_t{kScrollThumbDragged},
                        uint32_t{kScrollFirstArrowDown}, uint32_t{kScrollSecondArrowDown}, uint32_t{kScrollTrackDown}}) {
    Send(code, 250, 150);
  }
  EXPECT_THAT(owner->positions, IsEmpty());
  EXPECT_EQ(Thumb()->GetX(), x);
  EXPECT_EQ(bar->GetPosition(), 0);
}

TEST_F(ScrollBarTest, DraggingStopsAtTheEnds) {
  // The thumb's centre can travel from 150 to 250, one pixel for each position, so x 230 means
  // position 80.
  bar->SetRange(0, 100, 50, 5, -1);
  Send(kScrollThumbDragged, 230, 150);
  Send(kScrollThumbDragged, 1000, 170);
  EXPECT_EQ(Thumb()->GetX(), 250);
  Send(kScrollThumbDragged, -1000, 150);
  EXPECT_EQ(Thumb()->GetX(), 150);
  EXPECT_EQ(Thumb()->GetY(), 150);
  EXPECT_THAT(owner->positions, ElementsAre(80, 100, 0));
}

TEST_F(ScrollBarTest, TurnedBarTakesPointsAlongItsOwnAxis) {
  bar->SetRange(0, 100, 50, 5, -1);
  bar->RotateTo(270);
  // Turned by 270 degrees the bar's axis runs down the screen.
  EXPECT_EQ(Thumb()->GetX(), 200);
  EXPECT_EQ(Thumb()->GetY(), 100);
  // Only the way along the axis counts: y 180 is 80 below the start at 100, and the 10 pixels to
  // the side are dropped.
  Send(kScrollThumbDragged, 190, 180);
  EXPECT_EQ(Thumb()->GetX(), 200);
  EXPECT_EQ(Thumb()->GetY(), 180);
  EXPECT_THAT(owner->positions, ElementsAre(80));
}

TEST_F(ScrollBarTest, ArrowsStepByTheLineAndDimWhilePressed) {
  bar->SetRange(0, 12, 6, 5, -1);
  Send(kScrollFirstArrowDown);
  EXPECT_DOUBLE_EQ(bar->GetFirstArrow()->GetCanvas()->GetAlpha(), 0.3);
  Send(kScrollFirstArrowLeft);
  EXPECT_DOUBLE_EQ(bar->GetFirstArrow()->GetCanvas()->GetAlpha(), 1.0);
  Send(kScrollFirstArrowDown);
  Send(kScrollFirstArrowDown);
  Send(kScrollSecondArrowDown);
  Send(kScrollSecondArrowDown);
  Send(kScrollSecondArrowDown);
  Send(kScrollSecondArrowDown);
  // Eight messages give eight positions: leaving the arrow repeats the 5, 10 + 5 stops at 12, 2 -
  // 5 stops at 0, and a press at the end still reports.
  EXPECT_THAT(owner->positions, ElementsAre(5, 5, 10, 12, 7, 2, 0, 0));
}

TEST_F(ScrollBarTest, PressOnTheTrackJumpsTheThumbAndHighlightsUntilReleased) {
  bar->SetRange(0, 100, 20, 5, -1);  // a thumb of 40, which travels 160
  bar->Show();
  Entity* track = bar->GetTrack()->GetCanvas();
  CanvasData* data = CanvasEntity::Data(*track);
  const uint32_t white = data->ColorToPixel(0xFFFFFF);
  const uint32_t black = data->ColorToPixel(0x000000);
  router->OnMouseMove(220, 150);  // over the track, right of the thumb
  router->OnLeftButtonDown();
  EXPECT_EQ(Thumb()->GetX(), 220);
  // The centre travels from 120 to 280, so x 220 is 100 of 160 pixels, or 62.5 of 100, cut to 62.
  EXPECT_THAT(owner->positions, ElementsAre(62));
  // The track's pixels 99 to 139 lie under the thumb; beyond it to the pressed end is dark.
  EXPECT_EQ(PixelOf(*track, 170, 10), black);
  EXPECT_EQ(PixelOf(*track, 50, 10), white);
  router->OnLeftButtonUp();
  EXPECT_EQ(PixelOf(*track, 170, 10), white);

  router->OnMouseMove(290, 150);  // as far as the thumb goes: nothing beyond it
  router->OnLeftButtonDown();
  EXPECT_EQ(bar->GetPosition(), 100);
  EXPECT_EQ(Thumb()->GetX(), 280);
  // The thumb now covers screen x 260 to 300; track pixel 150 is screen x 250, just before it, and
  // must stay light.
  EXPECT_EQ(PixelOf(*track, 150, 10), white);
}

}  // namespace
