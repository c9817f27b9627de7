#pragma once
// Timed actions. An Apply is stepped by its callback at its own interval until
// the callback reports it finished; command records, queued among the Applies,
// group and control them. Both live by value in the world's lists.

#include <cstdint>
#include <memory>

#include "engine/core/data_block.h"
#include "engine/core/engine_message.h"

class EngineCore;
class Entity;

constexpr int32_t kNoTarget = -100;
constexpr int kActionKindWords = 13;

struct ActionRecord {
  uint32_t dueBase = 0;   // due when now >= dueBase + step
  int32_t value = 0;      // per callback: wait time, repeat count, frame-time limit
  uint32_t ownStart = 0;  // creation time; the frame callback's first step time
  uint32_t step = 0;      // milliseconds
  int32_t targetX = kNoTarget;
  int32_t targetY = kNoTarget;
  int32_t words[kActionKindWords] = {};  // kind words 1..13 are words[0..12]
  // The block that kind words 12 and 13 name: freed when the Apply finishes.
  std::unique_ptr<DataBlock> ownedBlock;
  EngineMessage completion;

  int32_t& Word(int n) { return words[n - 1]; }
  int32_t Word(int n) const { return words[n - 1]; }
};

// Returns nonzero when the Apply is finished. It may change any word of the
// record, the step interval included.
using ApplyCallback = int (*)(Entity* target, ActionRecord& action, EngineCore& world, uint32_t now);

// Stamps the record with the engine time read now (not a stale last reading,
// which would make a new Apply start late and catch up).
void InitActionRecord(ActionRecord& record, uint32_t step, uint32_t completionCode,
                      MessageData completionData, uint32_t completionTarget);

enum ApplyFlags : uint32_t {
  kApplyDestroyTarget = 0x1,
  kApplyChainHead = 0x10,
};

enum ApplyCommand : uint32_t {
  kCmdEnterContext = 1,
  kCmdSequentialContext = 2,
  kCmdLeaveContext = 4,
  kCmdStartEvent = 8,
  kCmdWakeChain = 16,
  kCmdResumeEntity = 64,
  kCmdCancel = 256,
  kCmdCancelEntity = 512,
  kCmdHoldEntity = 4096,
  kCmdHoldApply = 8192,
};

struct Apply {
  uint32_t id = 0;     // 0: a command record (pending) or a cancelled Apply (active)
  uint32_t flags = 0;  // ApplyFlags; a command record's command code
  ActionRecord action;
  uint32_t target = 0;  // entity id, looked up at every step; 0 = none
  ApplyCallback callback = nullptr;
  uint32_t chain = 0;
  uint32_t context = 0;  // event context at activation
  uint32_t trigger = 0;
  uint32_t waiting = 0;  // a command record's mode in the low byte
  uint32_t level = 0;
  uint32_t successor = 0;  // a command record's subject: an Apply or entity id
  bool cancelledPending = false;  // its target died before it was activated
  bool quiet = false;             // finishes without its message and without destroying
};

struct CommandArgs {
  uint32_t subject = 0;
  uint32_t chain = 0;
  uint32_t event = 0;
  uint32_t trigger = 0;
  int mode = 0;
  uint32_t level = 0;
};

Apply MakeCommand(uint32_t code, const CommandArgs& args);

// A group of Applies that start together; Events can nest and follow each other.
struct Event {
  uint32_t parent = 0;
  uint32_t pending = 0;
  uint32_t previous = 0;  // the Event this one waits for
  uint32_t next = 0;      // started when this one completes
};
