/*
 * Fills the records of timed actions and of the commands queued among them.
 */
#include "engine/core/apply.h"

#include "engine/core/engine_clock.h"

void InitActionRecord(ActionRecord& record, uint32_t step, uint32_t completionCode,
                      MessageData completionData, uint32_t completionTarget) {
  // One reading sets both times, so the first step falls due exactly one interval after the start.
  uint32_t now = EngineTimeMs();
  record.dueBase = now;
  record.ownStart = now;
  record.value = 0;
  record.step = step;
  record.targetX = kNoTarget;
  record.targetY = kNoTarget;
  for (int32_t& w : record.words) w = 0;
  // A reused record gives up its old block here, once the words that name it are cleared.
  record.ownedBlock.reset();
  record.completion = EngineMessage{completionCode, std::move(completionData), completionTarget};
}

Apply MakeCommand(uint32_t code, const CommandArgs& args) {
  // The id stays 0, which marks a pending record as a command.
  Apply a;
  a.flags = code;
  a.successor = args.subject;
  a.chain = args.chain;
  a.context = args.event;
  a.trigger = args.trigger;
  // Only the low byte of the mode is kept: -1 becomes 255.
  a.waiting = static_cast<uint32_t>(args.mode) & 0xFF;
  a.level = args.level;
  return a;
}
