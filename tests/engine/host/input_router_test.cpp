/*
 * Feeds mouse, wheel and key input straight into the router and checks which events come out, in
 * what order and for whom. An event can reach both a control, whose Recorder keeps what it got,
 * and the scene, whose queue is read with Drain. Each gets just the codes it has routes for, so
 * the lists passed to Object and SceneRoutes decide what a test can see. Delays are counted in
 * Ticks, and a press holds the hover on its entity until the release.
 */
#include <gtest/gtest.h>

#include "router_fixture.h"

namespace {

TEST_F(RouterTest, EnterMoveAndLeaveReachTheHoveredControlAndTheScene) {
  SceneRoutes({kEvMove, kEvLeave});
  Recorder* a = Object(50, 50, {kEvMove, kEvEnter, kEvLeave});
  router->OnMouseMove(50, 50);
  router->OnMouseMove(52, 50);
  router->OnMouseMove(150, 50);
  EXPECT_EQ(a->Codes(), (Events{kEvEnter, kEvMove, kEvMove, kEvLeave}));
  EXPECT_EQ(Drain(), (Events{kEvMove, kEvMove, kEvMove, kEvLeave}));
  // got[2] is the second move, after the enter and the first move, so dx is 52 - 50 = 2. The
  // recorded block keeps the state at delivery, while the router's own block has dropped the
  // hovered entity since the leave.
  const InputEventBlock& state = a->got[2].block;
  EXPECT_EQ(state.x, 52);
  EXPECT_EQ(state.dx, 2);
  EXPECT_EQ(state.hoveredEntity, a->GetEntityId());
  EXPECT_EQ(state.hoveredControl, a->GetControlId());
  EXPECT_EQ(state.hoveredTransform.centreX, 50);
  EXPECT_EQ(router->GetEventBlock().hoveredEntity, 0u);
  EXPECT_EQ(router->GetHoverState(), &router->GetEventBlock());
}

struct DoubleClickCase {
  const char* name;
  // Whether the control has a route for kEvDoubleClick; without one the second press arrives as a
  // plain left-down.
  bool route9;
  // Ticks between the first release and the second press.
  int ticks;
  bool moveBetween;
  Events second;  // what the second press delivers to the control
};

class DoubleClickTest : public RouterTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickTest, SecondPress) {
  const DoubleClickCase& c = GetParam();
  std::vector<int> events = {kEvLeftDown, kEvLeftUp};
  if (c.route9) events.push_back(kEvDoubleClick);
  Recorder* a = Object(50, 50, events);
  router->OnMouseMove(50, 50);
  router->OnLeftButtonDown();
  router->OnLeftButtonUp();
  Ticks(c.ticks);
  if (c.moveBetween) router->OnMouseMove(51, 50);
  a->got.clear();
  router->OnLeftButtonDown();
  EXPECT_EQ(a->Codes(), c.second);
}

// Four ticks still make a double click and five do not; a move of one pixel cancels it even after
// a single tick. The case names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClickTest,
    ::testing::Values(DoubleClickCase{"Quick", true, 4, false, {kEvDoubleClick}},
                      DoubleClickCase{"QuickWithoutRoute9", false, 4, false, {kEvLeftDown}},
                      DoubleClickCase{"TooLate", true, 5, false, {kEvLeftDown}},
                      DoubleClickCase{"MovedBetween", true, 1, true, {kEvLeftDown}}),
    [](const ::testing::TestParamInfo<DoubleClickCase>& p) { return p.param.name; });

// The scene routes kEvDoubleClick too, so a first press wrongly paired with the router's initial
// state would show up here.
TEST_F(RouterTest, FirstPressIsNoDoubleClick) {
  SceneRoutes({kEvLeftDown, kEvDoubleClick});
  Object(50, 50, {kEvLeftDown});
  router->OnMouseMove(50, 50);
  Drain();
  router->OnLeftButtonDown();
  EXPECT_EQ(Drain(), (Events{kEvLeftDown}));
}

TEST_F(RouterTest, PressCaptureGivesNoClickAndBIsEnteredAfterTheRelease) {
  Recorder* a = Object(50, 50, {kEvEnter, kEvLeave, kEvLeftDown, kEvLeftUp, kEvClick});
  Recorder* b = Object(150, 50, {kEvEnter, kEvLeave, kEvLeftDown, kEvLeftUp, kEvClick});
  router->OnMouseMove(50, 50);
  router->OnLeftButtonDown();
  router->OnMouseMove(150, 50);
  EXPECT_TRUE(b->Codes().empty());  // its enter waits for the capture to end
  router->OnLeftButtonUp();
  // The release comes away from the pressed entity, so a gets neither the left-up nor the click it
  // has routes for, only the leave.
  EXPECT_EQ(a->Codes(), (Events{kEvEnter, kEvLeftDown, kEvLeave}));
  EXPECT_EQ(b->Codes(), (Events{kEvEnter}));
  EXPECT_EQ(router->GetEventBlock().pressedEntity, 0u);
}

TEST_F(RouterTest, ClickNeedsPressAndReleaseOverTheSameEntity) {
  SceneRoutes({kEvLeftUp, kEvClick});
  Recorder* a = Object(50, 50, {kEvLeftDown, kEvLeftUp, kEvClick});
  router->OnMouseMove(50, 50);
  router->OnLeftButtonDown();
  router->OnLeftButtonUp();
  EXPECT_EQ(a->Codes(), (Events{kEvLeftDown, kEvLeftUp, kEvClick}));
  EXPECT_EQ(Drain(), (Events{kEvLeftUp, kEvClick}));
}

TEST_F(RouterTest, LeftDragGoesToTheHoveredControlInsteadOfAHitTest) {
  SceneRoutes({kEvLeftDrag});
  Recorder* a = Object(50, 50, {kEvLeftDown, kEvLeftDrag, kEvLeave});
  Object(150, 50, {kEvEnter});
  router->OnMouseMove(50, 50);
  router->OnLeftButtonDown();
  router->OnMouseMove(150, 50);  // dragged over the other entity: still a's drag
  // a has a route for kEvLeave, yet gets none, since it stays the hovered entity while the button
  // is down.
  EXPECT_EQ(a->Codes(), (Events{kEvLeftDown, kEvLeftDrag}));
  EXPECT_EQ(Drain(), (Events{kEvLeftDrag}));
  EXPECT_EQ(router->GetEventBlock().hoveredEntity, a->GetEntityId());
}

TEST_F(RouterTest, HoverFiresOnceAfterTheDelayAndAgainAfterAPress) {
  SceneRoutes({kEvHover});
  Recorder* a = Object(50, 50, {kEvHover, kEvLeftDown});
  router->OnMouseMove(50, 50);
  Ticks(15);
  EXPECT_TRUE(a->Codes().empty());
  Ticks(1);
  EXPECT_EQ(a->Codes(), (Events{kEvHover}));
  Ticks(5);
  EXPECT_EQ(a->Codes(), (Events{kEvHover}));
  router->OnMouseMove(55, 50);  // moving within the entity keeps the time running
  // The press allows another hover event without restarting the time: 21 ticks have already
  // passed, more than the 16 needed, so one further tick fires it.
  router->OnLeftButtonDown();
  Ticks(1);
  EXPECT_EQ(a->Codes(), (Events{kEvHover, kEvLeftDown, kEvHover}));
  EXPECT_EQ(Drain(), (Events{kEvHover, kEvHover}));
}

TEST_F(RouterTest, HeldKeyRepeatsEveryTickFromSixHundredMilliseconds) {
  SceneRoutes({kEvKeyDown, kEvKeyRepeat, kEvKeyUp});
  Recorder* focus = Object(50, 50, {kEvKeyDown, kEvKeyRepeat, kEvKeyUp});
  Recorder* other = Object(150, 50, {kEvKeyDown});
  world->SetCaptureControl(focus->GetControlId());
  router->OnMouseMove(150, 50);
  router->OnKeyDown('A', 1, 0x1E0001);
  Ticks(5);
  EXPECT_EQ(focus->Codes(), (Events{kEvKeyDown}));
  // Repeats start on the sixth tick and come once per tick, so ticks 6, 7 and 8 give three.
  Ticks(3);
  EXPECT_EQ(focus->Codes(), (Events{kEvKeyDown, kEvKeyRepeat, kEvKeyRepeat, kEvKeyRepeat}));
  EXPECT_EQ(router->GetEventBlock().keyFlags, 0x1E0001u | kKeyRepeating);
  router->OnKeyUp('A', 1, 0xC01E0001);
  Ticks(3);
  EXPECT_EQ(focus->Codes().back(), uint32_t{kEvKeyUp});
  EXPECT_EQ(focus->Codes().size(), 5u);
  EXPECT_TRUE(other->Codes().empty());  // keys go to the keyboard focus, not the hovered one
  EXPECT_EQ(router->GetEventBlock().keyHeld, 0u);
  EXPECT_EQ(router->GetEventBlock().keyReleased, uint32_t{'A'});
  EXPECT_EQ(Drain(), (Events{kEvKeyDown, kEvKeyRepeat, kEvKeyRepeat, kEvKeyRepeat, kEvKeyUp}));
}

TEST_F(RouterTest, MiddleClickEndsTheCaptureSoTheNextEntityIsEntered) {
  Recorder* a = Object(50, 50, {kEvMiddleDown, kEvMiddleUp});
  Recorder* b = Object(150, 50, {kEvEnter});
  router->OnMouseMove(50, 50);
  router->OnMiddleButtonDown();
  router->OnMiddleButtonUp();
  router->OnMouseMove(150, 50);
  EXPECT_EQ(a->Codes(), (Events{kEvMiddleDown, kEvMiddleUp}));
  EXPECT_EQ(b->Codes(), (Events{kEvEnter}));
}

TEST_F(RouterTest, WheelGoesToTheSceneAndTheFocusHolderOnly) {
  SceneRoutes({kEvWheelUp, kEvWheelDown});
  Recorder* hovered = Object(50, 50, {kEvWheelUp, kEvWheelDown});
  Recorder* focus = Object(150, 50, {kEvWheelUp, kEvWheelDown}, 4);
  world->SetFocus(focus->GetControlId());
  focus->got.clear();  // its focus-gained message
  router->OnMouseMove(50, 50);
  router->OnMouseWheel(120);
  // The low 16 bits are read as signed: 0xFF88 is 65416 - 65536 = -120, a wheel-down. The call
  // after it passes a positive whole value, but its low half is 0, so it sends nothing.
  router->OnMouseWheel(0x1FF88);  // low 16 bits: -120
  router->OnMouseWheel(0x10000);  // low 16 bits: 0
  EXPECT_TRUE(hovered->Codes().empty());
  EXPECT_EQ(focus->Codes(), (Events{kEvWheelUp, kEvWheelDown}));
  EXPECT_EQ(Drain(), (Events{kEvWheelUp, kEvWheelDown}));
}

TEST_F(RouterTest, LeavingTheWindowReleasesButtonsThenLeaves) {
  Recorder* a = Object(50, 50, {kEvLeave, kEvLeftUp, kEvClick, kEvRightUp});
  router->OnMouseMove(50, 50);
  router->OnRightButtonDown();
  router->OnLeftButtonDown();
  router->OnMouseLeave();
  // The releases come while a is still hovered, which is why the left button also gives a click;
  // leaving first would end the hover and lose it.
  EXPECT_EQ(a->Codes(), (Events{kEvRightUp, kEvLeftUp, kEvClick, kEvLeave}));
  EXPECT_EQ(router->GetEventBlock().x, -10000);
  EXPECT_EQ(router->GetEventBlock().state & (kInputLeftHeld | kInputRightHeld), 0u);
}

TEST_F(RouterTest, EntityWithoutControlIsHoveredButGetsNothing) {
  Entity* plain = world->CreateEntity(kEntityPlain, "", 50, 50, 20, 20, 0.0, 1, 1, 1.0);
  plain->AttachToScreen(screen, 2);
  plain->SetMouseSensitive(1);
  plain->Refresh();
  router->OnMouseMove(50, 50);
  EXPECT_EQ(router->GetEventBlock().hoveredEntity, plain->GetId());
  EXPECT_NE(router->GetEventBlock().state & kInputMoved, 0u);  // no control took the move
  world->DestroyEntity(plain->GetId());
  router->OnMouseMove(51, 50);  // the hovered entity is gone: left quietly
  EXPECT_EQ(router->GetEventBlock().hoveredEntity, 0u);
}

TEST_F(RouterTest, ResetControlKeepsTheRoutersId) {
  const uint32_t id = router->GetControlId();
  SceneRoutes({kEvMove});
  router->ResetControl();
  EXPECT_EQ(router->GetControlId(), id);
  // The id must resolve to the router's current record, or holders of the id would reach a stale
  // one.
  EXPECT_EQ(world->GetControl(id), router->GetControl());
  EXPECT_EQ(Drain(), (Events{kEvMove}));  // the hover recheck is a move
}

}  // namespace
