#pragma once
// A message of the world: a code, its data block and the control it is for
// (0 = the scene). Number spaces of the codes:
//   0               no message
//   1 .. 23         input events (also the indices of a control's route table)
//   31 .. 96        system commands, handled by the scene itself
//   69, 70, 71..76  control messages, delivered to a control
//   131, 132        script interpreter messages
//   200001 and up   object events
//   210001 and up   scene events

#include <cstdint>
#include <memory>

#include "engine/core/data_block.h"

enum EngineMessageCode : uint32_t {
  kMsgNone = 0,
  kMsgFocusGained = 15,
  kMsgFocusLost = 16,
  kMsgSystemFirst = 31,
  kMsgSystemLast = 96,
  kMsgControlDisabled = 69,
  kMsgControlEnabled = 70,
  kMsgDestroyObject = 93,  // data: TargetIdBlock with the object's control id
  kMsgDestroyEntity = 94,  // data: TargetIdBlock with the entity id
  kMsgDeleteControl = 95,  // data: TargetIdBlock with the control id
};

struct EngineMessage {
  uint32_t code = 0;
  MessageData data;
  uint32_t target = 0;
};

// The destroy commands carry ids, looked up when the command is handled, so a
// target that died while the command waited in the queue is simply not found.
struct TargetIdBlock : DataBlock {
  explicit TargetIdBlock(uint32_t targetId) : id(targetId) {}
  uint32_t id;
};

inline MessageData TargetId(uint32_t id) {
  return MessageData::Own(std::make_unique<TargetIdBlock>(id));
}
