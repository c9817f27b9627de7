/*
 * Feeds scene events to the scene and checks which piece of the game each one reaches. Most tests
 * hand a code and its data block straight to the scene's handler and read the calls that the
 * recording parts noted, so both the routing and the conditions on it are visible. The last test
 * goes through the world's message queue instead, because its subject is who frees the blocks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/input_event_block.h"
#include "game/scene/scene_event_data.h"
#include "game/scene/scene_events.h"
#include "scene_fixture.h"
#include "tests/game/scene/recording_connection.h"

namespace {

class SceneEvents : public SceneTest {
 protected:
  // Starting the scene makes calls of its own; they are cleared so that a test sees only what its
  // events cause.
  SceneEvents() {
    Start(1024, 768);
    scene.Sender().SetConnection(&connection);
    parts.calls.clear();
  }
  // Skips the queue, so the effect and the handler's answer are there on return. The block belongs
  // to the local message data.
  int Send(uint32_t code, std::unique_ptr<DataBlock> block = nullptr) {
    MessageData data = block ? MessageData::Own(std::move(block)) : MessageData{};
    return scene.OnSceneMessage(code, data, 0);
  }
  // A hovered id of 0 means that nothing lies under the cursor.
  static std::unique_ptr<DataBlock> Input(uint32_t hovered, uint32_t key = 0) {
    InputEventBlock block;
    block.hoveredEntity = hovered;
    block.keyHeld = key;
    return std::make_unique<InputEventData>(block);
  }
  static std::unique_ptr<DataBlock> Seat(int32_t seat) { return std::make_unique<SceneSeatBlock>(seat); }

  RecordingConnection connection;
};

TEST_F(SceneEvents, EachRangeReachesItsPiece) {
  const struct {
    uint32_t code;
    std::string call;
    int result;
  } cases[] = {
      {210002, "round.OnReadyButton", 1},    {210009, "round.ShowResultBox", 1},
      {210012, "round.IntroCountdownStep 0", 1}, {210019, "round.FieldTick", 1},
      {210021, "round.BeginPlay", 1},        {210022, "round.StartRound", 1},
      {210031, "seats.StepOwnMiner", 1},     {210038, "field.SendBossSyncWhenPending", 0},
      {210041, "field.BossFallStep", 1},     {210042, "field.BombStep", 1},
      {210043, "field.BossApproachStep", 1},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the comparison also fails when an event reaches a second piece.
    parts.calls.clear();
    EXPECT_EQ(Send(c.code), c.result) << c.code;
    EXPECT_EQ(parts.calls, std::vector<std::string>{c.call}) << c.code;
  }
  EXPECT_EQ(Send(210018, Seat(2)), 0);
  EXPECT_TRUE(parts.Called("hook.ClaimScore 2"));
  EXPECT_EQ(Send(210008, std::make_unique<SceneDynamiteBlock>(DynamiteRecord{.Seat = 1})), 1);
  EXPECT_TRUE(parts.Called("hook.OnDynamiteArrived 1"));
  // The same code in the table above carries no block and counts as step 0; here the block's word
  // supplies step 2.
  EXPECT_EQ(Send(210012, std::make_unique<SceneWordBlock>(2)), 1);
  EXPECT_TRUE(parts.Called("round.IntroCountdownStep 2"));
  EXPECT_EQ(Send(210036, Seat(1)), 1);
  EXPECT_TRUE(parts.Called("hook.OnFreezeTimeUp 1"));
  EXPECT_EQ(Send(210037, Seat(2)), 1);
  EXPECT_TRUE(parts.Called("hook.OnRopeCutTimeUp 2"));
  EXPECT_EQ(Send(210011, std::make_unique<TargetIdBlock>(77)), 0);
  EXPECT_TRUE(parts.Called("seats.PlayRopeAnimation 77"));
}

TEST_F(SceneEvents, CodesOutsideTheRangesAndEventsWithoutAnActionDoNothing) {
  for (uint32_t code : {210000u, 210045u, 210001u, 210005u, 210006u, 210014u, 210015u, 210023u, 210024u, 210044u}) {
    // The answer 1 is also what many handled events give, so only the empty call list shows that
    // nothing was done.
    EXPECT_EQ(Send(code), 1) << code;
  }
  EXPECT_TRUE(parts.calls.empty());
  EXPECT_TRUE(connection.sent.empty());
  // A seat word outside 0-2 in an event block names no seat.
  EXPECT_EQ(Send(210018, Seat(3)), 0);
  EXPECT_TRUE(parts.calls.empty());
}

TEST_F(SceneEvents, ClicksAndKeysFireOrThrowOnlyWhereTheyMay) {
  Send(210016, Input(0));
  Send(210016, Input(55));  // an object lies under the cursor
  // Two clicks but one shot: the click on object 55 must not fire.
  EXPECT_EQ(parts.calls, std::vector<std::string>{"hook.FireHook"});
  parts.calls.clear();
  Send(210020, Input(0));  // no round runs
  EXPECT_TRUE(parts.calls.empty());
  // Marks a round as running. Dynamite depends on it, whereas the shot above was passed on without
  // it.
  state.StatusFlags = 1;
  Send(210020, Input(0));
  Send(210020, Input(9));
  EXPECT_EQ(parts.calls, std::vector<std::string>{"hook.UseDynamite"});
  parts.calls.clear();
  // Key 0x26 throws dynamite and 0x28 fires; 0x41 has no action and adds no call.
  Send(210030, Input(0, 0x26));
  Send(210030, Input(0, 0x28));
  Send(210030, Input(0, 0x41));
  EXPECT_EQ(parts.calls, (std::vector<std::string>{"hook.UseDynamite", "hook.FireHook"}));
}

TEST_F(SceneEvents, OnlyTheOwnChairsHitIsClaimed) {
  GrabRecord grab{};
  grab.Slot = 4;
  grab.Seat = 1;
  Send(210017, std::make_unique<SceneGrabBlock>(grab));
  EXPECT_TRUE(parts.calls.empty());
  // Chair 0 is the own one, so the same hit is now passed on with its slot.
  grab.Seat = 0;
  Send(210017, std::make_unique<SceneGrabBlock>(grab));
  EXPECT_EQ(parts.calls, std::vector<std::string>{"hook.OnHookHit 4"});
}

TEST_F(SceneEvents, TheResultBoxIsDraggedOnlyWhileVisibleAndStill) {
  Entity* box = scene.ResultBox();
  const int x = box->GetTransform().centreX;
  InputEventBlock drag;
  drag.dx = 12;
  drag.dy = -5;
  Send(210010, std::make_unique<InputEventData>(drag));
  EXPECT_EQ(box->GetTransform().centreX, x);
  scene.ShowEntity(box, 1);
  // While it fades in it stays where it is.
  box->SetAlpha(0.0);
  scene.QueueFade(box, 0.5, 1.0, 0, 30, 0, MessageData{}, 0, 0);
  // Puts the queued fade into effect, so the drag that follows meets a moving box.
  scene.World().RunApplies();
  Send(210010, std::make_unique<InputEventData>(drag));
  EXPECT_EQ(box->GetTransform().centreX, x);
  // Four rounds of 30 ms bring the fade to its end, which the alpha check confirms before the last
  // drag.
  for (int i = 0; i < 4; ++i) {
    clock->Advance(30);
    scene.World().RunApplies();
  }
  ASSERT_DOUBLE_EQ(box->GetAlpha(), 1.0);
  Send(210010, std::make_unique<InputEventData>(drag));
  EXPECT_EQ(box->GetTransform().centreX, x + 12);
}

TEST_F(SceneEvents, ASwungEntityTurnsBackOncePast80Degrees) {
  Entity* e = scene.FieldSprite(0);
  // Each event turns the sprite by 10 degrees. After eight it stands at 80, which is not yet past
  // the limit, so the ninth still goes on to 90; the tenth turns back to 80.
  for (int i = 0; i < 9; ++i) Send(210007, std::make_unique<TargetIdBlock>(e->GetId()));
  EXPECT_NEAR(e->GetAngle(), 90.0, 1e-9);
  Send(210007, std::make_unique<TargetIdBlock>(e->GetId()));
  EXPECT_NEAR(e->GetAngle(), 80.0, 1e-9);
}

TEST_F(SceneEvents, AnEventWhosePieceIsMissingIsLoggedAndLeftAlone) {
  // Takes all the pieces away. The event is still answered with 1, and the log line names its
  // code.
  scene.SetParts(SceneParts{});
  LogReader log;
  EXPECT_EQ(Send(210002), 1);
  EXPECT_NE(log.Appended().find("场景事件210002"), std::string::npos);
}

}  // namespace

namespace {

// Counts its own destruction: a leaked block leaves the count short, and one freed twice may push
// it too high. It derives directly from DataBlock, so handlers also meet a block type they have no
// use for. The counter must outlive the blocks.
struct CountedSceneBlock : DataBlock {
  explicit CountedSceneBlock(int* counter) : deaths(counter) {}
  ~CountedSceneBlock() override { ++*deaths; }
  int* deaths;
};

// Every scene event goes through the world's queue with a block of its own:
// whatever a handler answers, each block is freed once, and none is left for
// the leak checker at exit.
TEST_F(SceneEvents, EverySceneEventsBlockIsFreedOnceThroughTheQueue) {
  int deaths = 0;
  int posted = 0;
  for (uint32_t code = kSceneControlFirst; code <= kSceneSystemLast; ++code) {
    scene.World().PostMessage(code, MessageData::Own(std::make_unique<CountedSceneBlock>(&deaths)));
    ++posted;
  }
  scene.PumpMessages();
  // Checked while the scene still exists, so a block left waiting in the queue counts as missing.
  EXPECT_EQ(deaths, posted);
}

}  // namespace
