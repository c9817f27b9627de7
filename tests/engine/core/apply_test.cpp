/*
 * Runs timed actions, called Applies, through the world's queue and checks when they start,
 * finish, get cancelled or destroy their targets. Commands share that queue with new Applies, so
 * the order of posting decides what a command affects, and both take effect in a later pass. Each
 * Tick moves the fake clock, runs one pass and notes the scene's messages with the pass time. The
 * expected times therefore follow from 1000, where the clock starts. Chains and Events delay
 * Applies until earlier work is done or a start command arrives.
 */
#include <gtest/gtest.h>

#include "apply_fixture.h"

namespace {

TEST_F(ApplyTest, ChainedAppliesRunStrictlyInOrder) {
  uint32_t chain = world->AllocEventId();
  for (uint32_t code : {210001u, 210002u, 210003u}) {
    // Unchained, the three would all be due at 1030; sharing a chain makes each 30 ms count from
    // the end of the one before.
    ASSERT_NE(world->AddApplyFromAction(0, Action(30, code), ApplyFinishAtOnce, chain, 0, 0, 2), 0u);
  }
  Ticks(12, 10);
  // Each starts at the pass in which its predecessor finished.
  EXPECT_EQ(seen, (Seen{{210001, 1030}, {210002, 1060}, {210003, 1090}}));
  EXPECT_FALSE(world->HasPendingWork());
}

TEST_F(ApplyTest, CancelTakesEffectInQueueOrder) {
  uint32_t chain = world->AllocEventId();
  // Level 7 lies above the level 2 that these tests give their Applies, so the level does not
  // protect them here; mode 1 drops the completion message.
  CommandArgs cancelChain{.chain = chain, .mode = 1, .level = 7};
  Command(kCmdCancel, cancelChain);  // before: nothing of that chain exists yet
  world->AddApplyFromAction(0, Action(10, 210001), ApplyFinishAtOnce, chain, 0, 0, 2);
  uint32_t later = Add(Action(10, 210002), ApplyFinishAtOnce);
  Command(kCmdCancel, {.subject = later, .mode = 1, .level = 7});  // after: cancelled
  Ticks(3, 10);
  EXPECT_EQ(seen, (Seen{{210001, 1010}}));
  EXPECT_EQ(world->GetApplyCount(), 0u);
}

TEST_F(ApplyTest, CancelModesKeepOrDropTheCompletionMessage) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    ObjectLog& log = NewLog();
    Probe* probe = Register(&log);
    int deaths = 0;
    uint32_t id = Add(Action(1000, 200001, MessageData::Own(std::make_unique<Tracked>(&deaths)),
                             probe->GetControlId()),
                      ApplyFinishAtOnce);
    // Lets a pass take up the new Apply, so that the cancel meets a running one.
    Tick(1);
    world->CancelApplyById(id, 2, mode);
    // Mode 0 keeps the data block for the message still to come; modes 1 and 2 free it during the
    // cancel itself.
    EXPECT_EQ(deaths, mode == 0 ? 0 : 1);
    Tick(1);  // finishes at once, long before it was due
    EXPECT_EQ(log.codes.size(), mode == 0 ? 1u : 0u);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(world->GetApplyCount(), 0u);
  }
  // The level limit protects higher levels.
  uint32_t id = Add(Action(1000, 210001), ApplyFinishAtOnce);
  Tick(1);
  // A limit of 1 is below the Apply's level 2, so it keeps running.
  world->CancelApplyById(id, 1, 0);
  Tick(1);
  EXPECT_TRUE(seen.empty());
}

TEST_F(ApplyTest, DestroyFlagDestroysTheTargetOnceAndEndsItsOtherApplies) {
  Entity* box = Make(0, 0);
  Entity* neighbour = Make(0, 0);
  uint32_t boxId = box->GetId();
  ASSERT_NE(Add(Action(20, 210001), ApplyFinishAtOnce, boxId, 0, kApplyDestroyTarget), 0u);
  ActionRecord fade = Action(10, 210002);
  fade.Word(2) = -1;  // a long fade
  fade.Word(3) = 0;
  ASSERT_NE(Add(std::move(fade), ApplyFadeStep, boxId, 0, kApplyDestroyTarget), 0u);
  // At 1020 the first Apply ends and destroys the box. The fade loses its target in the same pass
  // and ends too, rather than stepping an entity that is gone.
  Ticks(2, 10);
  EXPECT_EQ(world->GetEntity(boxId), nullptr);
  EXPECT_FALSE(world->EntityHasApplies(boxId));
  // The fade finished unstepped, its message kept and its destroy flag finding nothing.
  EXPECT_EQ(seen, (Seen{{210001, 1020}, {210002, 1020}}));
  EXPECT_EQ(world->GetEntity(neighbour->GetId()), neighbour);
  EXPECT_FALSE(world->HasPendingWork());
}

TEST_F(ApplyTest, TargetDestroyedBeforeItsApplyWasActivated) {
  Entity* box = Make(0, 0);
  uint32_t boxId = box->GetId();
  ActionRecord fade = Action(10, 210001);
  fade.Word(2) = -10;
  ASSERT_NE(Add(std::move(fade), ApplyFadeStep, boxId, 0, kApplyDestroyTarget), 0u);
  // The Apply is still queued when its target disappears. The next pass ends it at 1001, without
  // waiting for its 10 ms, and still delivers the message.
  world->DestroyEntity(boxId);
  Tick(1);
  EXPECT_EQ(seen, (Seen{{210001, 1001}}));
  EXPECT_FALSE(world->HasPendingWork());
}

TEST_F(ApplyTest, CancelledFlagOneApplyDoesNotDestroyAgain) {
  Entity* box = Make(0, 0);
  uint32_t boxId = box->GetId();
  Add(Action(1000), ApplyWait, boxId, 0, kApplyDestroyTarget);
  Tick(1);
  world->DestroyEntity(boxId);
  // A new entity made before the next pass must not fall to the destroy flag of the old Apply.
  Entity* after = Make(0, 0);
  Tick(1);
  EXPECT_EQ(world->GetEntity(after->GetId()), after);
  EXPECT_EQ(world->GetEntityCount(), 1u);
}

TEST_F(ApplyTest, RepeatedMessageIsDispatchedCountPlusOneTimes) {
  ObjectLog& log = NewLog();
  Probe* probe = Register(&log);
  int deaths = 0;
  ActionRecord a = Action(10, 200001, MessageData::Own(std::make_unique<Tracked>(&deaths)),
                          probe->GetControlId());
  // Two repeats come first and only borrow the block; the third dispatch is the final message,
  // which owns it and frees it.
  a.value = 2;
  Add(std::move(a), ApplyPostMessage);
  Ticks(2, 10);
  EXPECT_EQ(log.codes.size(), 2u);
  EXPECT_EQ(deaths, 0);  // lent to the repeats, though their handler returned 1
  Tick(10);
  EXPECT_EQ(log.codes.size(), 3u);
  EXPECT_EQ(log.data[0], log.data[2]);
  EXPECT_EQ(deaths, 1);
  Tick(10);
  EXPECT_EQ(log.codes.size(), 3u);
}

TEST_F(ApplyTest, DroppingARepeatedMessageDropsTheRepeatsThatLendItsBlock) {
  for (bool quietly : {false, true}) {
    SCOPED_TRACE(quietly);
    int deaths = 0;
    ActionRecord a = Action(10, 210001, MessageData::Own(std::make_unique<Tracked>(&deaths)));
    a.value = 2;
    uint32_t id = Add(std::move(a), ApplyPostMessage);
    clock->Advance(10);
    // Tick would pop the message at once, so the pass is run by hand to leave the repeat waiting.
    world->RunApplies();
    ASSERT_EQ(world->GetMessageCount(), 1u);  // a repeat waits in the scene's queue, lending the block
    if (quietly) {
      world->CancelAllApplies();
    } else {
      world->CancelApplyById(id, 7, 1);
    }
    EXPECT_EQ(deaths, 1);
    // The waiting repeat has to go together with the block, or it would later hand out freed data.
    EXPECT_EQ(world->GetMessageCount(), 0u);
    Tick(10);
    EXPECT_EQ(world->GetApplyCount(), 0u);
  }
}

TEST_F(ApplyTest, SequentialEventStartsAfterTheLastApplyOfTheFirst) {
  uint32_t e = world->NewEvent();
  Command(kCmdEnterContext, {.event = e});
  Add(Action(50, 210001), ApplyFinishAtOnce);
  Add(Action(100, 210002), ApplyFinishAtOnce);
  // Opens a second Event that waits for the whole first one. The start command runs at 1010, the
  // longer Apply ends at 1110, and the 10 ms after it end at 1120.
  Command(kCmdSequentialContext);
  Add(Action(10, 210003), ApplyFinishAtOnce);
  Command(kCmdLeaveContext);
  Command(kCmdStartEvent, {.event = e});
  Ticks(15, 10);
  EXPECT_EQ(seen, (Seen{{210001, 1060}, {210002, 1110}, {210003, 1120}}));
  EXPECT_EQ(world->GetEventContext(), 0u);
  EXPECT_EQ(world->GetApplyCount(), 0u);  // both Events completed and were removed
}

TEST_F(ApplyTest, ContextAppliesWaitUntilTheirEventStarts) {
  uint32_t e = world->NewEvent();
  Command(kCmdEnterContext, {.event = e});
  Add(Action(10, 210001), ApplyFinishAtOnce);
  Command(kCmdLeaveContext);
  Ticks(5, 10);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(world->GetEventPendingCount(e), 1u);
  // The command takes effect in the pass at 1060 and the 10 ms count from there, not from when the
  // Apply was added.
  Command(kCmdStartEvent, {.event = e});
  Ticks(2, 10);
  EXPECT_EQ(seen, (Seen{{210001, 1070}}));
}

TEST_F(ApplyTest, NestedEventStartsWithItsParentAndCountsItDown) {
  uint32_t outer = world->NewEvent();
  uint32_t inner = world->NewEvent();
  Command(kCmdEnterContext, {.event = outer});
  Add(Action(10, 210001), ApplyFinishAtOnce);
  Command(kCmdEnterContext, {.event = inner});
  Add(Action(30, 210002), ApplyFinishAtOnce);
  Command(kCmdLeaveContext);                   // back in the outer context
  Command(kCmdStartEvent, {.event = inner});  // inside its parent: does not start by itself
  Command(kCmdLeaveContext);
  Tick(1);
  EXPECT_EQ(world->GetEventParent(inner), outer);
  EXPECT_EQ(world->GetEventPendingCount(outer), 2u);  // its Apply and the nested Event
  EXPECT_EQ(world->GetEventContext(), 0u);
  Ticks(4, 10);
  EXPECT_TRUE(seen.empty());

  // The outer Event starts at 1051, and the inner one with it: 10 and 30 ms later are 1061 and
  // 1081.
  Command(kCmdStartEvent, {.event = outer});
  Ticks(4, 10);
  EXPECT_EQ(seen, (Seen{{210001, 1061}, {210002, 1081}}));
  EXPECT_FALSE(world->HasEvent(inner));
  EXPECT_FALSE(world->HasEvent(outer));
}

TEST_F(ApplyTest, LeavingWithoutEnteringAndAnEmptySequence) {
  Command(kCmdLeaveContext);
  Tick(1);
  EXPECT_EQ(world->GetEventContext(), 0u);

  // A sequential context after an empty, unchained Event goes on in that Event.
  uint32_t e = world->NewEvent();
  Command(kCmdEnterContext, {.event = e});
  Command(kCmdSequentialContext);
  Tick(1);
  EXPECT_EQ(world->GetEventContext(), e);
  Command(kCmdLeaveContext);
  Tick(1);
}

TEST_F(ApplyTest, ModeTwoCatchesUpWhereModeOneDoesNot) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    ResetEngineClock();
    SetTimerMode(mode);
    seen.clear();
    ActionRecord a = Action(10, 210001);
    // A large repeat count keeps the Apply alive, so the number of messages equals the number of
    // steps taken.
    a.value = 100;
    uint32_t id = Add(std::move(a), ApplyPostMessage);
    clock->Advance(49);
    Ticks(6, 1);  // passes at +50 .. +55
    size_t steps = seen.size();
    // Mode 1 counts the next 10 ms from the late pass at +50, so nothing more is due by +55. Mode
    // 2 counts from the missed due times +10 to +50 and makes them up one per pass.
    EXPECT_EQ(steps, mode == 1 ? 1u : 5u);
    world->CancelApplyById(id, 7, 1);
    Tick(1);
  }
}

TEST_F(ApplyTest, NewAppliesAreStampedWithAFreshClockRead) {
  EngineTimeMs();
  clock->Advance(500);  // nobody reads the clock meanwhile
  ActionRecord a = Action(30);
  EXPECT_EQ(a.dueBase, 1500u);
  EXPECT_EQ(a.ownStart, 1500u);
  EXPECT_EQ(a.targetX, -100);
  EXPECT_EQ(a.targetY, -100);
}

TEST_F(ApplyTest, DueTestSurvivesTheTickWrap) {
  clock->SetTick(0xFFFFFFF0u);
  Add(Action(30, 210001), ApplyFinishAtOnce);
  Ticks(2, 10);  // 0x...FA, 0x04: only 20 ms
  EXPECT_TRUE(seen.empty());
  // This pass is at tick 0x0E, 30 ms after the start when the difference is taken modulo 2^32.
  Tick(10);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ApplyTest, CreationIsRefusedForTargetsThatCannotBeStepped) {
  // The entity exists but was never attached to a screen, which is enough for refusal. An unknown
  // target id and a chain id that was never allocated are refused as well.
  Entity* offScreen = world->CreateEntity(kEntityPlain, "x", 0, 0, 1, 1, 0.0, 0, 1, 1.0);
  EXPECT_EQ(Add(Action(10), ApplyWait, offScreen->GetId()), 0u);
  EXPECT_EQ(Add(Action(10), ApplyWait, 999), 0u);
  EXPECT_EQ(world->AddApplyFromAction(0, Action(10), ApplyWait, 5, 0, 0, 2), 0u);
  EXPECT_FALSE(world->HasPendingWork());
  EXPECT_EQ(world->RunApplies(), 0);
}

TEST_F(ApplyTest, HoldResumeAndTriggers) {
  Entity* box = Make(0, 0);
  ActionRecord move = Action(10);
  move.targetX = 100;
  move.targetY = 0;
  // A speed of 100 over 10 ms is one pixel per step, so X counts the steps taken.
  move.Word(2) = 100;
  Add(std::move(move), ApplyMoveStep, box->GetId());
  Tick(10);
  EXPECT_EQ(box->GetX(), 1);
  Command(kCmdHoldEntity, {.subject = box->GetId()});
  Ticks(3, 10);
  EXPECT_EQ(box->GetX(), 1);
  Command(kCmdResumeEntity, {.subject = box->GetId()});
  Ticks(2, 10);  // restarted at the first, stepped at the second
  EXPECT_EQ(box->GetX(), 2);

  // The non-zero trigger keeps the Apply asleep even though 30 ms go by, three times its step;
  // only the wake call lets it run.
  uint32_t held = Add(Action(10, 210001), ApplyFinishAtOnce, 0, 0, 0, 77);
  Ticks(3, 10);
  EXPECT_TRUE(seen.empty());
  world->WakeApplyById(held);
  Ticks(1, 10);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ApplyTest, ClearEndsEverythingSilently) {
  Entity* box = Make(0, 0);
  Add(Action(10, 210001), ApplyFinishAtOnce, box->GetId(), 0, kApplyDestroyTarget);
  Add(Action(10, 210002), ApplyWait);
  // Both Applies are still queued. They are dropped with their messages and the destroy flag, so
  // the box survives.
  world->CancelAllApplies();
  EXPECT_EQ(world->GetEntity(box->GetId()), box);
  EXPECT_EQ(world->GetMessageCount(), 0u);
  EXPECT_FALSE(world->HasPendingWork());
}

}  // namespace
