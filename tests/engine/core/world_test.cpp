/*
 * Tests the world as a whole: destroying entity trees, clearing, the gate that paces frames, focus
 * among controls, running without a screen, and a file removal tied to construction. The fixture
 * supplies a fake screen and a fake clock, so time moves only when a test moves it. Focus changes
 * are read from the message codes that each probe logged, in the order they arrived. Where
 * something is about to be destroyed, ids are saved first and looked up again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine_clock.h"
#include "world_fixture.h"

namespace {

class WorldStateTest : public WorldTest {};

TEST_F(WorldStateTest, DestroyingAParentDestroysOnlyChildrenBoundForIt) {
  Entity* parent = Make(0, 0);
  Entity* doomed = Make(0, 0);
  Entity* grandchild = Make(0, 0);
  Entity* kept = Make(0, 0);
  parent->AddChild(doomed, kBindDestroy);
  doomed->AddChild(grandchild, kBindDestroy);
  // Bound by position only, so it loses its parent but stays in the world, with its sprite still
  // on layer 1. The other two go with the parent, the grandchild by way of the doomed child.
  parent->AddChild(kept, kBindPosition);
  uint32_t ids[] = {parent->GetId(), doomed->GetId(), grandchild->GetId()};
  uint32_t keptId = kept->GetId();
  uint32_t keptKey = kept->GetSpriteKey();

  world->DestroyEntity(parent->GetId());
  for (uint32_t id : ids) EXPECT_EQ(world->GetEntity(id), nullptr);
  ASSERT_EQ(world->GetEntity(keptId), kept);
  EXPECT_EQ(kept->GetParent(), nullptr);
  EXPECT_NE(screen->Find(1, keptKey), nullptr);
  EXPECT_EQ(screen->SpriteCount(1), 1u);
  world->DestroyEntity(12345);  // unknown: nothing
  EXPECT_EQ(world->GetEntityCount(), 1u);
}

TEST_F(WorldStateTest, ClearEmptiesTheWorldButKeepsTheCounters) {
  ObjectLog& log = NewLog();
  // Both probes write to the same log, which is why two deletions are expected below.
  Register(&log);
  Register(&log);
  Entity* e = Make(0, 0);
  uint32_t lastEntity = e->GetId();
  world->PostMessage(210001, MessageData());
  world->Clear();
  EXPECT_EQ(world->GetEntityCount(), 0u);
  EXPECT_EQ(world->GetControlCount(), 0u);
  EXPECT_EQ(world->GetObjectCount(), 0u);
  EXPECT_EQ(log.deletions, 2);
  EXPECT_EQ(screen->SpriteCount(1), 0u);
  // Ids go on counting after Clear, so an id kept from before cannot hit a new entity. Control
  // records do the same: the two probes had 1 and 2, so the next is 3.
  EXPECT_GT(Make(0, 0)->GetId(), lastEntity);
  EXPECT_EQ(world->CreateControl()->id, 3u);
}

TEST_F(WorldStateTest, FrameGateOpensAtThePollTime) {
  world->SetFrameInterval(30);
  clock->SetTick(0);
  std::vector<uint32_t> opened;
  // The first poll opens at once: the clock is already past the interval.
  clock->SetTick(1000);
  // Polls every 7 ms, from 1000 to 1098. At 1028 only 28 of the 30 ms have passed, so the gate
  // opens at 1035. The next interval counts from that poll and not from 1030, which gives 1070.
  for (int i = 0; i < 15; ++i) {
    if (world->IsFrameDue()) opened.push_back(world->GetNow());
    clock->Advance(7);
  }
  EXPECT_EQ(opened, (std::vector<uint32_t>{1000, 1035, 1070}));
  // A frame is drawn at the world's "now" (the last poll), not at the clock's time.
  PixelBuffer host;
  EXPECT_EQ(world->Render(host), 0);
  // The loop has moved the clock on to 1105, but the last poll was at 1098.
  EXPECT_EQ(screen->renderedAt, (std::vector<uint32_t>{1098}));
  // A world built without a screen cannot draw and returns -1.
  EXPECT_EQ(EngineCore().Render(host), -1);
}

TEST_F(WorldStateTest, FrameGateSurvivesTheTickWrap) {
  // 16 ms before the 32-bit tick wraps. After 30 ms the tick reads 14, yet the unsigned difference
  // is still 30, short of the default 40. Ten more make exactly 40, and that is enough to open.
  clock->SetTick(0xFFFFFFF0u);
  EXPECT_EQ(world->GetFrameInterval(), 40u);
  EXPECT_EQ(world->IsFrameDue(), 1);
  clock->Advance(30);  // wraps
  EXPECT_EQ(world->IsFrameDue(), 0);
  clock->Advance(10);
  EXPECT_EQ(world->IsFrameDue(), 1);
}

TEST_F(WorldStateTest, FocusMovesBetweenLayerFourControls) {
  ObjectLog& first = NewLog();
  ObjectLog& second = NewLog();
  ObjectLog& low = NewLog();
  Probe* a = Register(&first);
  Probe* b = Register(&second);
  Probe* c = Register(&low);
  world->BindControl(a->GetControl(), Make(0, 0, 4), 0x90);
  world->BindControl(b->GetControl(), Make(0, 0, 4), 0x90);
  // On layer 3, while the other two are on layer 4; the layer is the only difference in how the
  // three are bound.
  world->BindControl(c->GetControl(), Make(0, 0, 3), 0x90);

  world->SetFocus(c->GetControlId());  // not on layer 4: nothing
  EXPECT_EQ(world->GetFocusObject(), 0u);
  EXPECT_TRUE(low.codes.empty());

  world->SetFocus(a->GetControlId());
  EXPECT_EQ(first.codes, (std::vector<uint32_t>{kMsgFocusGained}));
  // The gain is delivered within SetFocus, since the probe has logged it and nothing is queued.
  EXPECT_EQ(world->GetMessageCount(), 0u);  // nobody held it: nobody is told it was lost
  world->SetFocus(b->GetControlId());
  EXPECT_EQ(first.codes, (std::vector<uint32_t>{kMsgFocusGained, kMsgFocusLost}));
  EXPECT_EQ(second.codes, (std::vector<uint32_t>{kMsgFocusGained}));
  EXPECT_EQ(world->GetFocusObject(), b->GetControlId());

  // Giving up the focus returns it to the earlier holder, which is told with a new
  // kMsgFocusGained.
  world->KillFocus(b->GetControlId());
  EXPECT_EQ(second.codes, (std::vector<uint32_t>{kMsgFocusGained, kMsgFocusLost}));
  EXPECT_EQ(first.codes.back(), kMsgFocusGained);
  EXPECT_EQ(world->GetFocusObject(), a->GetControlId());

  // A destroyed entity leaves the focus list.
  world->DestroyEntity(a->GetEntityId());
  EXPECT_EQ(world->GetFocusObject(), 0u);

  // Returns the previous capture id, 0 at first and then 7. The id is stored as given: no control
  // has the id 7 here.
  EXPECT_EQ(world->SetCaptureControl(7), 0u);
  EXPECT_EQ(world->SetCaptureControl(0), 7u);
}

TEST_F(WorldStateTest, FocusGoesNowhereWhenTheLosingHolderDeletesTheNewOne) {
  // Losing the focus, the holder deletes the control that was to take it.
  struct Closer : EngineNode {
    // 0 means nothing to delete. It is set only after the holder has the focus, so the deletion
    // happens exactly when the focus is to move on.
    uint32_t victim = 0;
    int OnMessage(EngineMessage* msg) override {
      // Runs in the middle of SetFocus and deletes the record and object that the focus was meant
      // for. SetFocus may not rely on what it looked up before sending the loss, and the old
      // holder keeps the focus.
      if (msg->code == kMsgFocusLost && victim != 0) core->DeleteControl(victim);
      return 1;
    }
  };
  Closer* holder = world->RegisterObject(std::make_unique<Closer>());
  ObjectLog& log = NewLog();
  Probe* next = Register(&log);
  world->BindControl(holder->GetControl(), Make(0, 0, 4), 0x90);
  world->BindControl(next->GetControl(), Make(0, 0, 4), 0x90);
  world->SetFocus(holder->GetControlId());
  holder->victim = next->GetControlId();
  world->SetFocus(next->GetControlId());
  EXPECT_EQ(log.deletions, 1);
  EXPECT_EQ(world->GetFocusObject(), holder->GetControlId());
}

TEST(WorldWithoutScreen, EntitiesStayInTheWorld) {
  // This test does not use the fixture and needs its own clock, declared first so that it outlives
  // the world.
  platform::ScopedFakeClock clock(100);
  EngineCore world;
  Entity* e = world.CreateEntity(kEntityPlain, "x", 5, 6, 10, 10, 0.0, 0, 1, 1.0);
  // With no screen, attaching returns 0, but the entity stays usable: moving it by 1 still takes x
  // from 5 to 6.
  EXPECT_EQ(e->AttachToScreen(world.GetScreen(), 1), 0u);
  e->MoveBy(1, 1);
  EXPECT_EQ(e->GetX(), 6);
  ControlRecord* r = world.CreateControlForEntity(e->GetId(), 0x90);
  world.SetFocus(r->id);
  // The entity never came onto layer 4, so its control cannot take the focus.
  EXPECT_EQ(world.GetFocusObject(), 0u);
  world.Clear();
  EXPECT_EQ(world.GetEntityCount(), 0u);
}

}  // namespace

namespace {

TEST(WorldConstruction, DeletesTheStaleFileInTheProgramFolderOnly) {
  platform_test::ScratchProgramDir programDir;
  platform_test::ScratchProgramDir elsewhere;  // stands for the current directory
  // The two names differ in upper and lower case, so the file has to be found whatever its
  // spelling. The one in the current directory must be left alone.
  std::filesystem::path inProgram = std::filesystem::path(programDir.path()) / "gamelog.INI";
  std::filesystem::path inCurrent = std::filesystem::path(elsewhere.path()) / "GameLog.ini";
  std::ofstream(inProgram) << "x";
  std::ofstream(inCurrent) << "x";
  // The current directory belongs to the whole process. It is put back before the checks and
  // before the temporary folder is removed.
  std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.path());
  {
    // Makes programDir the program folder while the world is built; constructing the world is what
    // deletes the file.
    platform::ScopedProgramDir scoped(platform::NativePath(programDir.path() + "/"));
    EngineCore world;
  }
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(inProgram));
  EXPECT_TRUE(std::filesystem::exists(inCurrent));
}

}  // namespace
