/*
 * Checks EngineControl against a small test world: what its setters do to the bound entity, how
 * event routes, capture, focus and parents behave, and when a change asks for the hover to be
 * checked again. A test gets a control from Bound(), calls it, and then reads the result from the
 * entity, from the control's record in the world, or from the codes that reached it. Queued
 * messages are read separately through Drain(), so direct delivery and posting can be told apart.
 * The last test covers the point-in-entity test by itself, without a world.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/control_fixture.h"

namespace {

// A control that writes down what reaches it.
class Listening : public EngineControl {
 public:
  int OnMessage(EngineMessage* msg) override {
    // Only the code is kept, so tests compare the order and number of messages, not their data.
    got.push_back(msg->code);
    return 1;
  }
  Codes got;
};

class EngineControlTest : public ControlTest {
 protected:
  // A control bound to a 20 x 20 entity at (100, 100) with a move route, so
  // that the entity is mouse-sensitive.
  Listening* Bound() {
    // Adding comes first: a control without a record ignores SetRoute, as the no-op test below
    // shows.
    Listening* c = Add(std::make_unique<Listening>());
    c->SetRoute(kEvMove, 0, nullptr);
    c->BindEntity(MakeEntity(100, 100));
    return c;
  }
};

TEST_F(EngineControlTest, RouteCommandZeroStandsForTheEventAndTargetsTheControl) {
  Listening* c = Bound();
  c->SetRoute(8, 0, nullptr);
  c->SetRoute(9, 500, nullptr);
  c->SetRoute(30, 0, nullptr);
  const EventRoute* click = c->GetControl()->GetRoute(8);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->command, 8u);
  EXPECT_EQ(click->target, c->GetControlId());
  EXPECT_EQ(c->GetControl()->GetRoute(9)->command, 500u);
  // Route 30 does not exist: the table holds 30 routes, 0 to 29.
  EXPECT_EQ(c->GetControl()->GetRoute(29), nullptr);
}

TEST_F(EngineControlTest, BindingOwnsTheEntityAndDiesWithIt) {
  Listening* c = Bound();
  uint32_t id = c->GetControlId();
  uint32_t entityId = c->GetEntityId();
  // An exact comparison, so a further flag set by binding would fail here too. The checks after
  // each destruction go by id and need neither object to be alive.
  EXPECT_EQ(c->GetControl()->flags, uint32_t{kControlOwnsEntity | kControlDiesWithEntity});
  world->DestroyEntity(entityId);
  EXPECT_EQ(world->GetControl(id), nullptr);

  Listening* d = Bound();
  entityId = d->GetEntityId();
  d->Destroy();
  EXPECT_EQ(world->GetEntity(entityId), nullptr);
}

TEST_F(EngineControlTest, WithoutRecordOrEntityEverythingIsANoOp) {
  // Never passed to Add, so it has no record in the world; the control further down has a record
  // but no entity. Both states must be harmless, and neither may post a message.
  Listening unregistered;
  unregistered.MoveBy(5, 5);
  unregistered.Hide();
  unregistered.SetEnabled(0);
  unregistered.SetRoute(8, 0, nullptr);
  unregistered.SetFocus();
  EXPECT_EQ(unregistered.GetLayer(), 0);
  EXPECT_EQ(unregistered.IsVisible(), 0);
  EXPECT_EQ(unregistered.AttachToParentId(1), 0);
  EXPECT_EQ(unregistered.SetCapture(), 0u);

  Listening* unbound = Add(std::make_unique<Listening>());
  unbound->MoveTo(10, 10);
  unbound->Show();
  EXPECT_EQ(unbound->GetLayer(), 0);
  EXPECT_EQ(unbound->IsVisible(), 0);
  EXPECT_EQ(world->GetMessageCount(), 0u);
}

TEST_F(EngineControlTest, SettersReachTheEntityAndItsScreen) {
  Listening* c = Bound();
  Entity* e = c->GetBoundEntity();
  // The By calls add to what the To calls set: (50, 60) plus (5, -5) gives (55, 55), and 45 plus 5
  // gives 50 degrees.
  c->MoveTo(50, 60);
  c->MoveBy(5, -5);
  c->SetLayer(7);
  c->SetSize(30, 40);
  c->RotateTo(45);
  c->RotateBy(5);
  c->SetAlpha(0.5);
  EXPECT_EQ(e->GetX(), 55);
  EXPECT_EQ(e->GetY(), 55);
  EXPECT_EQ(c->GetLayer(), 7);
  EXPECT_EQ(e->GetWidth(), 30);
  EXPECT_DOUBLE_EQ(e->GetAngle(), 50.0);
  EXPECT_DOUBLE_EQ(e->GetAlpha(), 0.5);
  EXPECT_FALSE(e->IsDirty());  // refreshed after each change
  c->Hide();
  EXPECT_EQ(c->IsVisible(), 0);
  c->Show();
  EXPECT_EQ(c->IsVisible(), 1);
}

TEST_F(EngineControlTest, EnablingTellsTheControlAndRoutesFollowIt) {
  Listening* c = Bound();
  c->SetRoute(8, 0, nullptr);
  // Disabling hides the route from GetRoute but keeps it: after enabling it is found again without
  // a second SetRoute.
  c->SetEnabled(0);
  EXPECT_EQ(c->GetControl()->GetRoute(8), nullptr);
  c->SetEnabled(1);
  EXPECT_NE(c->GetControl()->GetRoute(8), nullptr);
  EXPECT_EQ(c->got, (Codes{kMsgControlDisabled, kMsgControlEnabled}));
}

TEST_F(EngineControlTest, CaptureAndParents) {
  Listening* parent = Bound();
  Listening* c = Bound();
  // SetCapture returns the previous holder: 0 at first, then the id of c once the parent takes
  // over. The release is called on c although the parent holds the capture, and still clears it.
  EXPECT_EQ(c->SetCapture(), 0u);
  EXPECT_EQ(parent->SetCapture(), c->GetControlId());
  c->ReleaseCapture();
  EXPECT_EQ(world->GetCaptureControl(), 0u);
  // Success is reported as 999999, and an id that no control has gives 0. A later attach replaces
  // the earlier parent.
  EXPECT_EQ(c->AttachToParentId(parent->GetControlId()), 999999);
  EXPECT_EQ(c->GetControl()->parentId, parent->GetControlId());
  EXPECT_EQ(c->AttachToParentId(9999), 0);
  EXPECT_EQ(c->AttachToParent(router), 999999);
  EXPECT_EQ(c->GetControl()->parentId, router->GetControlId());
}

TEST_F(EngineControlTest, FocusTellsTheHolderAndAsksForAHoverCheck) {
  Listening* c = Bound();
  c->SetFocus();
  EXPECT_EQ(world->GetFocusObject(), c->GetControlId());
  c->KillFocus();
  EXPECT_EQ(world->GetFocusObject(), 0u);
  // The focus messages are already recorded before Drain() runs, so they are delivered directly;
  // the hover checks wait in the queue, one for each focus change.
  EXPECT_EQ(c->got, (Codes{kMsgFocusGained, kMsgFocusLost}));
  EXPECT_EQ(Drain(), (Codes{SC_RECHECK_HOVER, SC_RECHECK_HOVER}));
}

struct HoverCase {
  const char* name;
  int cursorX;  // the cursor rests at (cursorX, 100); the control is at (100, 100)
  void (*change)(EngineControl&);
  // How many SC_RECHECK_HOVER messages the change alone must post.
  size_t rechecks;
};

class HoverRecheckTest : public EngineControlTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverRecheckTest, PostsOnlyWhenTheHoverNoLongerMatches) {
  const HoverCase& p = GetParam();
  Listening* c = Bound();
  router->OnMouseMove(p.cursorX, 100);
  // The entity is 20 wide around x = 100, so its right edge is at 110: a cursor at 108 hovers it,
  // one at 140 or 200 does not.
  EXPECT_EQ(router->GetEventBlock().hoveredEntity == c->GetEntityId(), p.cursorX < 110);
  // Empties the queue of whatever the mouse move left, so that only messages caused by the change
  // are counted.
  Drain();
  p.change(*c);
  Codes expected(p.rechecks, SC_RECHECK_HOVER);
  EXPECT_EQ(Drain(), expected);
}

// A check is due when the recorded hover and the new box disagree. Shrinking to 10 x 10 leaves 95
// to 105, so a cursor at 108 falls out and one message is posted; moving by 3 keeps a cursor at
// 100 inside, so none is.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoverRecheckTest,
    ::testing::Values(
        HoverCase{"MovedAwayFromTheCursor", 100, [](EngineControl& c) { c.MoveBy(40, 0); }, 1},
        HoverCase{"MovedWithinTheCursor", 100, [](EngineControl& c) { c.MoveBy(3, 3); }, 0},
        HoverCase{"MovedUnderTheCursor", 140, [](EngineControl& c) { c.MoveTo(140, 100); }, 1},
        HoverCase{"MovedElsewhere", 200, [](EngineControl& c) { c.MoveTo(140, 100); }, 0},
        HoverCase{"HoveredHidden", 100, [](EngineControl& c) { c.Hide(); }, 1},
        HoverCase{"NotHoveredHidden", 200, [](EngineControl& c) { c.Hide(); }, 0},
        HoverCase{"ShrunkAwayFromTheCursor", 108, [](EngineControl& c) { c.SetSize(10, 10); }, 1},
        HoverCase{"AlphaNeverChecks", 100, [](EngineControl& c) {
                    c.SetAlpha(0.2);
                    // Moving the entity directly makes the hover stale without the control
                    // noticing. If SetAlpha compared the two, the next call would post a message.
                    c.GetBoundEntity()->MoveBy(50, 0);  // behind its back
                    c.SetAlpha(0.3);
                  }, 0},
        HoverCase{"ClipNeverChecks", 100, [](EngineControl& c) {
                    c.GetBoundEntity()->MoveBy(50, 0);
                    c.SetClipRect({0, 0, 10, 10});
                  }, 0},
        HoverCase{"DisabledUnderTheCursorRechecksInPlace", 100, [](EngineControl& c) { c.SetEnabled(0); }, 0}),
    [](const ::testing::TestParamInfo<HoverCase>& p) { return p.param.name; });

struct InsideCase {
  int w, h;
  double angle;
  int x, y;
  bool inside;
};

TEST(EntityContainsPointTest, StrictBoxTurnedBackByTheAngle) {
  // The offset from the centre must be strictly less than half the size: 10 fails for a width of
  // 20 but passes for 21, where half is 10.5. At 45 degrees the 60 x 10 box points up and to the
  // right, so (115, 85) lies about 21 along its long axis, within 30, while (115, 115) lies 21
  // across it, beyond 5.
  for (InsideCase c : {InsideCase{20, 20, 0, 109, 100, true}, {20, 20, 0, 110, 100, false},
                       {21, 21, 0, 110, 100, true}, {20, 20, 0, 91, 91, true},
                       {60, 10, 0, 100, 120, false}, {60, 10, 90, 100, 120, true},
                       {60, 10, 90, 120, 100, false}, {60, 10, 45, 115, 85, true}, {60, 10, 45, 115, 115, false}}) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " @" << c.angle << " (" << c.x << "," << c.y << ")");
    Entity e;
    e.Init(kEntityPlain);
    e.SetInitialState("", 100, 100, c.w, c.h, c.angle, 1, 1, 1.0);
    EXPECT_EQ(EntityContainsPoint(e, c.x, c.y), c.inside);
  }
}

}  // namespace
