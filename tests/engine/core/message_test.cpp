/*
 * Drives the world's message calls and checks who frees a message's data block, when, and how
 * often. A table runs SendMessage and DispatchMessage against one registered object per row, with
 * blocks that bump a counter when they die. The remaining tests pop messages in order, let a world
 * die with one still queued, and hand popped destroy commands to RunDestroyCommand followed by
 * Settle. The logs belong to the fixture and outlast the objects writing to them, so counts can
 * still be read after an object is gone.
 */
#include <gtest/gtest.h>

#include "log_reader.h"
#include "world_fixture.h"

namespace {

class MessageTest : public WorldTest {};

enum class Op { kSend, kDispatch };
// kScene is sent as target 0, kKnown as the control id of the row's own object, and kUnknown as
// 9999, an id that no object here has.
enum class Target { kScene, kKnown, kUnknown };
enum class Data { kNone, kOwned, kFresh, kLent };

struct DeliveryCase {
  Op op;
  uint32_t code;
  Target target;
  int mode;
  int handlerResult;
  Data data;
  // expected
  int result;
  // Messages still waiting after the call, against handler runs during it; no row expects both to
  // be nonzero.
  size_t queued;
  size_t delivered;
  int freedAfterCall;  // deletions right after the call returns
};

TEST_F(MessageTest, DeliveryAndOwnership) {
  const DeliveryCase cases[] = {
      // code 0 does nothing; an owned block is freed, not leaked
      {Op::kSend, 0, Target::kKnown, 0, 1, Data::kOwned, 0, 0, 0, 1},
      {Op::kDispatch, 0, Target::kKnown, 0, 1, Data::kOwned, 0, 0, 0, 1},
      // at once: nonzero frees an owned block, zero leaves it to the handler
      {Op::kSend, 200001, Target::kKnown, 0, 1, Data::kOwned, 1, 0, 1, 1},
      {Op::kSend, 200001, Target::kKnown, 0, 0, Data::kOwned, 1, 0, 1, 0},
      {Op::kSend, 200001, Target::kKnown, 0, 1, Data::kNone, 1, 0, 1, 0},
      {Op::kDispatch, 200001, Target::kKnown, 0, 1, Data::kOwned, 1, 0, 1, 1},
      {Op::kDispatch, 200001, Target::kKnown, 2, 0, Data::kOwned, 1, 0, 1, 0},
      // a fresh copy is always freed; a lent block never
      {Op::kSend, 37, Target::kKnown, 0, 0, Data::kFresh, 1, 0, 1, 1},
      {Op::kSend, 37, Target::kKnown, 0, 1, Data::kLent, 1, 0, 1, 0},
      // queued: Send for modes 1 and 2, Dispatch only for mode 1, and both without target
      {Op::kSend, 200001, Target::kKnown, 1, 1, Data::kOwned, 1, 1, 0, 0},
      {Op::kSend, 200001, Target::kKnown, 2, 1, Data::kOwned, 1, 1, 0, 0},
      {Op::kDispatch, 200001, Target::kKnown, 1, 1, Data::kOwned, 1, 1, 0, 0},
      {Op::kSend, 210001, Target::kScene, 0, 1, Data::kOwned, 1, 1, 0, 0},
      {Op::kDispatch, 210001, Target::kScene, 0, 1, Data::kOwned, 1, 1, 0, 0},
      // unknown target delivered at once: 0, and the block is freed
      {Op::kSend, 200001, Target::kUnknown, 0, 1, Data::kOwned, 0, 0, 0, 1},
      {Op::kDispatch, 200001, Target::kUnknown, 0, 1, Data::kOwned, 0, 0, 0, 1},
      {Op::kDispatch, 200001, Target::kUnknown, 1, 1, Data::kOwned, 1, 1, 0, 0},
  };
  int row = 0;
  for (const DeliveryCase& c : cases) {
    SCOPED_TRACE(row++);
    // A new log per row keeps the counts apart. The logs sit in a deque, so references handed out
    // earlier stay valid when another is added.
    ObjectLog& log = NewLog();
    Probe* probe = Register(&log, c.handlerResult);
    // A handler that returns 0 for an owned block has to take it over. The probe moves it into
    // kept, so deaths stays 0 after the call and reaches 1 with the reset below. The fresh block
    // answered with 0 is not kept, which is why that row expects 1 at once.
    probe->keep = c.handlerResult == 0 && c.data == Data::kOwned;
    int deaths = 0;
    // Lives on the stack for one turn of the loop. Its own destructor adds to deaths only after
    // the row's last check.
    Tracked lentBlock(&deaths);
    MessageData data;
    switch (c.data) {
      case Data::kNone: break;
      case Data::kOwned: data = MessageData::Own(std::make_unique<Tracked>(&deaths)); break;
      case Data::kFresh: data = MessageData::Fresh(std::make_unique<Tracked>(&deaths)); break;
      case Data::kLent: data = MessageData::Lend(&lentBlock); break;
    }
    uint32_t target = c.target == Target::kScene   ? 0
                      : c.target == Target::kKnown ? probe->GetControlId()
                                                   : 9999;
    int result = c.op == Op::kSend
                     ? world->SendMessage(target, c.code, std::move(data), c.mode)
                     : world->DispatchMessage({c.code, std::move(data), target}, c.mode);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(world->GetMessageCount(), c.queued);
    EXPECT_EQ(log.codes.size(), c.delivered);
    EXPECT_EQ(deaths, c.freedAfterCall);
    // The popped message is a local of this block. When it goes out of scope, a queued owned block
    // goes with it, which brings deaths to 1 before the final check.
    if (c.queued != 0) {
      EngineMessage m = world->PopMessage();
      EXPECT_EQ(m.code, c.code);
      EXPECT_EQ(m.target, target);
    }
    // Has to come before Clear, which deletes the probe; the pointer must not be used after that.
    probe->kept.reset();
    world->Clear();
    // Whatever was not lent is freed exactly once in the end.
    EXPECT_EQ(deaths, c.data == Data::kOwned || c.data == Data::kFresh ? 1 : 0);
  }
}

TEST_F(MessageTest, QueueIsFirstInFirstOut) {
  // Code 0 is refused with result 0 and takes no place in the queue, so the first pop below
  // already yields 210001.
  EXPECT_EQ(world->PostMessage(0, MessageData()), 0);
  EXPECT_EQ(world->PostMessage(210001, MessageData()), 1);
  EXPECT_EQ(world->PostMessage(210002, MessageData()), 1);
  EXPECT_EQ(world->PopMessage().code, 210001u);
  EXPECT_EQ(world->PopMessage().code, 210002u);
  // An empty queue yields a message with code 0, no data and target 0. As code 0 cannot be posted,
  // a caller can tell this apart from a real message.
  EngineMessage empty = world->PopMessage();
  EXPECT_EQ(empty.code, 0u);
  EXPECT_FALSE(empty.data);
  EXPECT_EQ(empty.target, 0u);
}

TEST_F(MessageTest, QueuedBlocksAreFreedWithTheWorld) {
  int deaths = 0;
  {
    // A separate world, so that its scope can end with the message still queued. The counter is
    // declared outside because the block writes to it while that world is destroyed.
    EngineCore other;
    other.PostMessage(210001, MessageData::Own(std::make_unique<Tracked>(&deaths)));
  }
  EXPECT_EQ(deaths, 1);
}

TEST_F(MessageTest, DestroyCommandsLookTheirTargetUpWhenHandled) {
  ObjectLog& log = NewLog();
  Probe* object = Register(&log);
  Entity* entity = Make(0, 0);
  Entity* child = Make(0, 0);
  entity->AddChild(child, kBindDestroy);
  // Ids are read up front: the commands destroy the entities and the object, and the pointers
  // dangle from then on.
  uint32_t childId = child->GetId();
  uint32_t controlId = object->GetControlId();

  // In each pair the second command finds its target already gone. It has to pass without a second
  // deletion and without a line in the log file.
  world->PostMessage(kMsgDestroyEntity, TargetId(entity->GetId()));
  world->PostMessage(kMsgDestroyEntity, TargetId(childId));  // dies with its parent first
  world->PostMessage(kMsgDeleteControl, TargetId(controlId));
  world->PostMessage(kMsgDeleteControl, TargetId(controlId));
  LogReader logFile;
  while (world->GetMessageCount() != 0) {
    EngineMessage msg = world->PopMessage();
    world->RunDestroyCommand(msg);
    msg.data.Settle();  // the scene's result for these commands: nothing left to keep
  }
  EXPECT_EQ(world->GetEntityCount(), 0u);
  EXPECT_EQ(log.deletions, 1);
  EXPECT_EQ(logFile.Appended(), "");

  ObjectLog& second = NewLog();
  Probe* other = Register(&second);
  // This command also names its target by control id, and it deletes the object exactly once.
  world->PostMessage(kMsgDestroyObject, TargetId(other->GetControlId()));
  EngineMessage msg = world->PopMessage();
  world->RunDestroyCommand(msg);
  msg.data.Settle();
  EXPECT_EQ(second.deletions, 1);
}

}  // namespace
