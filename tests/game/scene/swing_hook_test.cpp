/*
 * Drives one hook of chair 1 through swinging, shooting, hitting, pulling in and hiding, against a
 * fake host and a fake clock. Most tests set a time, hand the hook a single tick and then read its
 * length and the scene events it queued; two others let the engine's own timers deliver the ticks.
 * The swing runs on the engine clock, while shots and pulls run on the host's round time, so a
 * test may move the round time alone. Speeds are pixels per 30 ms, and the rope ranges from 30
 * pixels at rest to 700 at full reach.
 */
#include "game/scene/swing_hook.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/anim_entity.h"
#include "engine/core/engine_clock.h"
#include "engine/core/engine_core.h"
#include "engine/render/line_entity.h"
#include "game/scene/scene_event_data.h"
#include "game/scene/scene_events.h"
#include "tests/engine/core/fake_screen.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/platform/scratch_dir.h"

namespace {

// The answers are plain fields that a test changes between ticks. With no field sprite to offer,
// object positions come from the game record.
class FakeHookHost : public SwingHookHost {
 public:
  uint32_t RoundNow() const override { return now; }
  int SwingSpeedFactor() const override { return factor; }
  int OwnChair() const override { return ownChair; }
  const GameStateRecord& GameState() const override { return game; }
  PlayAreaOffset Offset() const override { return offset; }
  Entity* FieldSprite(int) const override { return nullptr; }
  PictureRef FieldObjectPicture(int) const override { return fieldPicture; }
  PictureRef KindPicture(int) const override { return fieldPicture; }

  uint32_t now = 10000;
  int factor = 0;
  int ownChair = 0;
  GameStateRecord game{};
  PlayAreaOffset offset{10, 20};
  PictureRef fieldPicture{};
};

class SwingHookTest : public ::testing::Test {
 protected:
  SwingHookTest() {
    // The fake clock is a member and so already in place when the engine clock is reset here.
    ResetEngineClock();
    EngineTimeMs();
    // The pictures are registered before the hook is created, so that its sprites can find them by
    // name.
    for (const char* name : {"钩子左", "钩子右", "钩中左", "钩中右", "冻钩左", "冻钩右", "Obj矿物51_碎"}) {
      RegisterGamePicture(name, 20, 20);
    }
    host.fieldPicture = {RegisterGamePicture("field", 40, 30), 0, 0, 40, 30};
    for (FieldObject& o : host.game.Objects) o.Kind = -1;
    world = std::make_unique<EngineCore>(std::make_unique<FakeScreen>());
    // The world owns the hook and the fixture only borrows the pointer. The host is declared
    // before the world, so it is destroyed after the hook that was built on it.
    hook = world->RegisterObject(std::make_unique<SwingHook>(host, 1));
    hook->SetOrigin(400, 100);
    // Whatever setting up the hook queued is thrown away, so a test's first Drain shows only its
    // own events.
    Drain();
  }
  // Runs before the members are destroyed, while the fake clock is still installed.
  ~SwingHookTest() override { ResetEngineClock(); }

  // Engine and round time move on together.
  void Advance(uint32_t ms) {
    clock->Advance(ms);
    EngineTimeMs();
    host.now += ms;
  }
  void Tick(uint32_t code) {
    // The tick goes straight to the hook, past the queue and the timers, so a test decides the
    // exact moment at which the hook looks at the time.
    EngineMessage msg{code, MessageData{}, hook->GetControlId()};
    hook->OnMessage(&msg);
  }
  // The scene events the hook sent, in order; the queue is emptied.
  std::vector<EngineMessage> Drain() {
    std::vector<EngineMessage> out;
    // A code of 0 means the queue is empty. Messages with a target are addressed to a control,
    // such as the hook's ticks, and are dropped here.
    for (EngineMessage m = world->PopMessage(); m.code != 0; m = world->PopMessage()) {
      if (m.target == 0) out.push_back(std::move(m));
    }
    return out;
  }
  // A shot straight down (phase 22) at `speed`.
  void FireDown(double speed) {
    // Phase 22 is angle 0, so with the origin at y 100 the tip's y is 100 plus the rope length.
    hook->Reset(22, true);
    hook->Fire(22, speed);
  }
  FieldObject& Put(int slot, int kind, int x, int y, int radius) {
    FieldObject& o = host.game.Objects[slot];
    // The appearance time stays 0, which at round time 10000 is well past the 1000 ms during which
    // a new object cannot be hit.
    o = FieldObject{kind, x, y, radius, 0, 0, 0, 0, 1};
    return o;
  }

  platform_test::ScratchProgramDir programDir;
  platform::ScopedFakeClock clock{50000};
  FakeHookHost host;
  std::unique_ptr<EngineCore> world;
  SwingHook* hook = nullptr;
};

// SetChair moves sprites that already exist to the new chair's layers. The catch's layer lies
// between those of the two halves, and the right half hangs on the left one, whose id stands for
// the whole hook.
TEST_F(SwingHookTest, AttachesItsSpritesOnTheChairsLayers) {
  EXPECT_EQ(hook->LayerBase(), 4100);
  ASSERT_NE(hook->LeftHalf(), nullptr);
  EXPECT_EQ(hook->GetEntityId(), hook->LeftHalf()->GetId());
  EXPECT_EQ(hook->LeftHalf()->GetChild(0), hook->RightHalf());
  hook->SetChair(2);
  EXPECT_EQ(hook->Rope()->GetLayer(), 4180);
  EXPECT_EQ(hook->CatchSprite()->GetLayer(), 4200);
  EXPECT_EQ(hook->LeftHalf()->GetLayer(), 4210);
  EXPECT_EQ(hook->RightHalf()->GetLayer(), 4190);
  EXPECT_EQ(hook->CaughtKind(), -1);
}

// The phase advances by one every 30 ms, times the factor over ten, with 0 counting as ten. For
// example, factor 5 after 330 ms gives 11 x 0.5 = 5.5, cut to 5, and factor -10 after 300 ms runs
// ten phases backwards from 0 to 80. A full swing is 90 phases, so 2700 ms lead back to 0.
TEST_F(SwingHookTest, SwingPhaseFollowsTheEngineClockAndTheRoomsFactor) {
  const struct {
    int factor;
    uint32_t ms;
    int phase;
  } cases[] = {{0, 300, 10}, {0, 2700, 0}, {0, 2729, 0}, {0, 2730, 1}, {15, 300, 15}, {5, 300, 5}, {5, 330, 5},
               {-10, 300, 80}};
  for (const auto& c : cases) {
    host.factor = c.factor;
    hook->Reset(0, true);
    EXPECT_TRUE(hook->IsSwinging());
    EXPECT_DOUBLE_EQ(hook->RopeLength(), 30.0);
    Advance(c.ms);
    Tick(kHookSwingTick);
    EXPECT_EQ(hook->Phase(), c.phase) << c.factor << " " << c.ms;
  }
}

TEST_F(SwingHookTest, RestartingTheSwingLeavesOneTickChain) {
  // Each Reset starts the swing's ticks anew and has to replace the chain before it; otherwise
  // twenty chains would run side by side.
  for (int i = 0; i < 20; ++i) hook->Reset(0, true);
  world->RunApplies();
  // Long enough for a few ticks: every tick that comes due reaches the hook.
  for (int step = 0; step < 6; ++step) {
    Advance(50);
    world->RunApplies();
    for (EngineMessage m = world->PopMessage(); m.code != 0; m = world->PopMessage()) {
      if (m.target != 0) world->DispatchMessage(std::move(m), 0);
    }
    world->RunApplies();
  }
  // A tick may be active or still pending at this point, so both counts are added.
  EXPECT_EQ(world->GetApplyCount() + world->GetPendingApplyCount(), 1u) << "one tick waits, not twenty";
  EXPECT_GT(hook->Phase(), 0) << "the one chain swings on";
}

// On the game's 30 ms frame interval and its 5 ms timer, each tick of a
// swing and of a shot reaches the hook 30 ms after the one before.
TEST_F(SwingHookTest, TicksComeEvery30Milliseconds) {
  world->SetFrameInterval(30);
  for (bool shot : {false, true}) {
    // The tick left waiting by the pass before is cancelled, so that it cannot add to this pass's
    // count.
    world->CancelAllApplies();
    world->RunApplies();
    if (shot) {
      FireDown(10);
    } else {
      hook->Reset(0, true);
    }
    // A tick shows as a change of tip or phase: in 30 ms the swing moves one phase and a shot at
    // speed 10 moves 10 pixels. The phase is compared too because neighbouring phases can share an
    // angle, as 44 and 45 do.
    int redraws = 0;
    HookPoint last = hook->Tip();
    int lastPhase = hook->Phase();
    for (int t = 0; t < 60; ++t) {
      Advance(5);
      world->RunApplies();
      for (EngineMessage m = world->PopMessage(); m.code != 0; m = world->PopMessage()) {
        if (m.target != 0) world->DispatchMessage(std::move(m), 0);
      }
      const HookPoint tip = hook->Tip();
      if (tip.x != last.x || tip.y != last.y || hook->Phase() != lastPhase) ++redraws;
      last = tip;
      lastPhase = hook->Phase();
    }
    EXPECT_EQ(redraws, 10) << (shot ? "shot" : "swing") << ": 300 ms";
  }
}

TEST_F(SwingHookTest, SwingStartsFromThePhaseGivenAndStopsWhileTheRopeIsCut) {
  hook->Reset(80, true);
  Advance(600);
  Tick(kHookSwingTick);
  EXPECT_EQ(hook->Phase(), 10);  // 80 + 20, past the end of the swing
  hook->SetRopeCut(true);
  Advance(300);
  Tick(kHookSwingTick);
  EXPECT_EQ(hook->Phase(), 10);
}

TEST_F(SwingHookTest, TheRopeEndsTenPixelsShortOfTheTipInTwoParallelLines) {
  hook->Reset(22, true);  // straight down
  Tick(kHookSwingTick);    // drawn at the swing's length, 30
  // Tip() is in play area coordinates, without the host's offset of (10, 20). The sprites and the
  // rope include it: the half is at 130 + 20 = 150, and the rope runs from 100 + 20 = 120 to 150 -
  // 10 = 140.
  EXPECT_EQ(hook->Tip().x, 400);
  EXPECT_EQ(hook->Tip().y, 130);
  EXPECT_EQ(hook->LeftHalf()->GetX(), 410);
  EXPECT_EQ(hook->LeftHalf()->GetY(), 150);
  const LinePointList* rope = LineEntity::Data(*hook->Rope());
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->minX, 410);
  EXPECT_EQ(rope->maxX, 411);
  EXPECT_EQ(rope->minY, 120);
  EXPECT_EQ(rope->maxY, 140);
  EXPECT_TRUE(hook->Rope()->IsVisible());
}

TEST_F(SwingHookTest, AFrozenRopeTakesTheIcyColour) {
  hook->Reset(22, true);
  Tick(kHookSwingTick);
  const LinePointList* rope = LineEntity::Data(*hook->Rope());
  ASSERT_NE(rope, nullptr);
  ASSERT_FALSE(rope->points.empty());
  EXPECT_EQ(rope->points[0].red, 0x38);
  EXPECT_EQ(rope->points[0].green, 0x52);
  EXPECT_EQ(rope->points[0].blue, 0x3D);
  hook->ShowFrozen();
  // The same list is read again through the old pointer: the hook recolours its rope in place and
  // at once, with no tick in between.
  ASSERT_FALSE(rope->points.empty());
  EXPECT_EQ(rope->points[0].red, 0x1C);
  EXPECT_EQ(rope->points[0].green, 0xB0);
  EXPECT_EQ(rope->points[0].blue, 0xEE);
  hook->Unfreeze(false);
  EXPECT_EQ(rope->points[0].red, 0x38);
}

TEST_F(SwingHookTest, OnlyTheOwnChairsHookPlaysThePullSound) {
  Put(4, 0, 400, 520, 10);
  size_t queued[2] = {};
  for (int own : {0, 1}) {
    host.ownChair = own;  // the hook is chair 1's
    world->CancelAllApplies();
    world->RunApplies();
    // The sound is not heard but counted: it is one more waiting apply on top of those that any
    // pull queues.
    const size_t before = world->GetApplyCount() + world->GetPendingApplyCount();
    hook->RetractWithCatch(GrabRecord{1, 4, 6, 300, 0}, nullptr);
    queued[own] = world->GetApplyCount() + world->GetPendingApplyCount() - before;
  }
  EXPECT_EQ(queued[1], queued[0] + 1);
}

TEST_F(SwingHookTest, AnEmptyShotTurnsBackAtFullLengthAndReturnsAtDoubleSpeed) {
  FireDown(10);
  EXPECT_FALSE(hook->IsSwinging());
  EXPECT_TRUE(hook->IsMoving());
  // 670 pixels at 10 per 30 ms take 2010 ms, so at 2009 the rope is still a fraction short of 700.
  Advance(2009);
  Tick(kHookExtendTick);
  EXPECT_GT(hook->Speed(), 0);
  EXPECT_TRUE(Drain().empty());
  Advance(1);  // 2010 ms: exactly 700 pixels
  Tick(kHookExtendTick);
  // A negative speed pulls the rope in.
  EXPECT_DOUBLE_EQ(hook->Speed(), -20);
  std::vector<EngineMessage> events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, kEvRopeAnimation);
  ASSERT_NE(events[0].data.As<TargetIdBlock>(), nullptr);
  EXPECT_EQ(events[0].data.As<TargetIdBlock>()->id, hook->GetEntityId());
  // The way back is timed from the turn: 670 pixels at 20 per 30 ms take 1005 ms, so one more
  // millisecond is needed after these 1004.
  Advance(1004);
  Tick(kHookRetractTick);
  EXPECT_TRUE(hook->IsMoving());
  EXPECT_TRUE(Drain().empty());
  Advance(1);
  Tick(kHookRetractTick);
  EXPECT_FALSE(hook->IsMoving());
  EXPECT_DOUBLE_EQ(hook->RopeLength(), 30.0);
  events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, kEvHookBack);
  ASSERT_NE(events[0].data.As<SceneSeatBlock>(), nullptr);
  EXPECT_EQ(events[0].data.As<SceneSeatBlock>()->seat, 1);
}

TEST_F(SwingHookTest, AHookHoldingACatchExtendsWithoutHitting) {
  // The object stays in its slot when it is caught, so an empty hook on this path would report a
  // hit.
  Put(3, 0, 400, 150, 10);  // in the shot's way
  hook->Reset(22, true);
  hook->RetractWithCatch(GrabRecord{1, 3, 6, 100, 0}, nullptr);
  hook->Fire(22, 10);  // a shot while a kind is on the hook
  host.now += 300;
  Tick(kHookExtendTick);
  EXPECT_TRUE(hook->IsMoving());
  EXPECT_TRUE(Drain().empty());
}

TEST_F(SwingHookTest, AHitStopsTheHookAndReportsTheSlotAndLength) {
  Put(3, 3, 400, 400, 45);  // reach 55: hit once the tip is below y 345
  Put(7, 0, 400, 390, 10);
  FireDown(10);
  Advance(3000 - 1);  // far enough to pass through both, had they not been hit
  host.now = 10000 + 2000;  // round time: target 696 px
  Tick(kHookExtendTick);
  EXPECT_FALSE(hook->IsMoving());
  // One tick covers the whole way to 696, yet the hook stops at the first pixel inside slot 3's
  // reach. The path is therefore searched, not just its end. Slot 7, with a reach of 23, would be
  // hit only from y 368.
  EXPECT_EQ(hook->Tip().y, 346);
  std::vector<EngineMessage> events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, kEvHookHit);
  const auto* hit = events[0].data.As<SceneGrabBlock>();
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->grab.Seat, 1);
  EXPECT_EQ(hit->grab.Slot, 3);
  // The hook only reports the hit; the pull speed comes with the answer. The length is the tip's
  // 346 less the origin's 100.
  EXPECT_EQ(hit->grab.PullSpeed, 0);
  EXPECT_EQ(hit->grab.RopeLength, 246);
  Tick(kHookExtendTick);  // a stopped hook waits for the answer
  EXPECT_TRUE(Drain().empty());
}

TEST_F(SwingHookTest, ARefusedGrabExtendsOnFromTheHit) {
  Put(3, 0, 400, 200, 10);
  FireDown(10);
  host.now += 300;  // target 130: the tip reaches the object at 78
  Tick(kHookExtendTick);
  ASSERT_FALSE(hook->IsMoving());
  const double stopped = hook->RopeLength();
  Drain();
  // Without this the resumed hook would hit the same object again.
  host.game.Objects[3].Catchable = 0;
  hook->Resume();
  Tick(kHookExtendTick);
  EXPECT_TRUE(hook->IsMoving());
  // The shot keeps its original start time, so with no time gone by it jumps from 78 to the 130 it
  // would have reached unhindered.
  EXPECT_DOUBLE_EQ(hook->RopeLength(), 130);
  EXPECT_GT(hook->RopeLength(), stopped);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(SwingHookTest, AGrantedGrabPullsTheCatchInAtItsPullSpeed) {
  Put(4, 0, 400, 520, 10);
  hook->Reset(22, true);
  GrabRecord grab{};
  grab.Seat = 1;
  grab.Slot = 4;
  grab.PullSpeed = 6;
  grab.RopeLength = 400;
  hook->RetractWithCatch(grab, nullptr);
  EXPECT_EQ(hook->CaughtKind(), 0);
  EXPECT_TRUE(hook->CatchSprite()->IsVisible());
  EXPECT_EQ(hook->CatchSprite()->GetWidth(), 40);
  // The catch hangs from the tip, wherever the object lay in the field; its own y was 520.
  EXPECT_EQ(hook->CatchPosition().y, 100 + 400 + 10);  // radius 10: no margin
  // From 400 to 30 at 6 per 30 ms takes 370 / 6 x 30 = 1850 ms.
  host.now += 1849;
  Tick(kHookRetractTick);
  EXPECT_TRUE(hook->IsMoving());
  EXPECT_TRUE(Drain().empty());
  host.now += 1;
  Tick(kHookRetractTick);
  EXPECT_FALSE(hook->IsMoving());
  EXPECT_EQ(Drain().size(), 1u);
}

TEST_F(SwingHookTest, ACatchOnTheRopeHangsRadiusLessFiveBelowTheTip) {
  Put(4, 3, 400, 520, 45);
  hook->Reset(22, true);
  GrabRecord grab{1, 4, 6, 300, 0};
  hook->RetractWithCatch(grab, nullptr);
  EXPECT_EQ(hook->CatchPosition().y, 100 + 300 + 45 - 5);
}

TEST_F(SwingHookTest, ADynamiteSpeedChangeCountsFromTheStartOfThePull) {
  Put(4, 3, 400, 520, 45);
  hook->Reset(22, true);
  hook->RetractWithCatch(GrabRecord{1, 4, 2, 400, 0}, nullptr);
  host.now += 300;
  Tick(kHookRetractTick);
  EXPECT_DOUBLE_EQ(hook->RopeLength(), 380);
  hook->DropCatchAndSetSpeed(-20);
  EXPECT_EQ(hook->CaughtKind(), -1);
  EXPECT_FALSE(hook->CatchSprite()->IsVisible());
  Tick(kHookRetractTick);
  // The new speed counts for the whole 300 ms since the grab: 400 - 10 x 20 = 200. The 20 pixels
  // already pulled at the old speed are not kept.
  EXPECT_DOUBLE_EQ(hook->RopeLength(), 200);
}

TEST_F(SwingHookTest, AGrabOutsideTheFieldOrTheRopesReachIsKeptInBounds) {
  hook->Reset(22, true);
  // Slots run from 0 to 19; a grab naming another one leaves the hook as it was.
  hook->RetractWithCatch(GrabRecord{1, 20, 6, 300, 0}, nullptr);
  hook->RetractWithCatch(GrabRecord{1, -1, 6, 300, 0}, nullptr);
  EXPECT_FALSE(hook->IsMoving());
  EXPECT_EQ(hook->CaughtKind(), -1);
  Put(4, 0, 400, 520, 10);
  hook->RetractWithCatch(GrabRecord{1, 4, 6, 2000000000, 0}, nullptr);
  // An oversized length is cut to the full reach.
  EXPECT_DOUBLE_EQ(hook->RopeLength(), 700);
  EXPECT_EQ(hook->Tip().y, 800);
}

TEST_F(SwingHookTest, AFreezeItemHangsUntilItsPullSpeedIsGiven) {
  Put(4, 0, 400, 520, 10);
  hook->Reset(22, true);
  hook->RetractWithCatch(GrabRecord{1, 4, 0, 300, 0}, nullptr);
  host.now += 5000;
  Tick(kHookRetractTick);
  // A pull speed of 0 keeps the length at 300 however much time passes.
  EXPECT_DOUBLE_EQ(hook->RopeLength(), 300);
  hook->ShowFrozen();
  EXPECT_TRUE(hook->IsFrozen());
  hook->Unfreeze(true);
  EXPECT_FALSE(hook->IsFrozen());
  hook->SetSpeed(-10);
  hook->RetractWithItem(0, nullptr);
  // The remaining 270 pixels at 10 per 30 ms take 810 ms.
  host.now += 810;
  Tick(kHookRetractTick);
  EXPECT_DOUBLE_EQ(hook->RopeLength(), 30);
  EXPECT_FALSE(hook->IsMoving());
}

TEST_F(SwingHookTest, HidingStopsTheHookAndDropsTheCatch) {
  Put(4, 0, 400, 520, 10);
  hook->Reset(22, true);
  hook->RetractWithCatch(GrabRecord{1, 4, 6, 300, 0}, nullptr);
  hook->Hide();
  // A hidden hook is neither moving nor swinging, unlike a reset one, which swings.
  EXPECT_FALSE(hook->IsMoving());
  EXPECT_FALSE(hook->IsSwinging());
  EXPECT_FALSE(hook->LeftHalf()->IsVisible());
  EXPECT_FALSE(hook->Rope()->IsVisible());
  EXPECT_EQ(hook->CaughtKind(), -1);
}

}  // namespace
