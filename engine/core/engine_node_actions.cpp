// The scene facade's timed actions and command records.

#include <algorithm>
#include <cstdint>

#include "engine/core/anim_entity.h"
#include "engine/core/apply_steps.h"
#include "engine/core/engine_core.h"
#include "engine/core/engine_object.h"

namespace {

// Turns scene calls into queued work for the core. Action functions fill an ActionRecord, pick a
// step callback and go through QueueAction; the others mostly post command records to the same
// queue, so their effect comes in queue order with the actions. The numbered words of a record
// carry the parameters for its callback, with fractions stored as scaled integers. Without a core
// the functions do nothing and return 0.
constexpr uint32_t kAcceleratedCancelLevel = 3;
// Returned where a command was queued but there is no id to give.
constexpr uint32_t kNoResult = 999999;

ActionRecord Record(uint32_t step, uint32_t code, MessageData data, uint32_t target) {
  ActionRecord a;
  InitActionRecord(a, step, code, std::move(data), target);
  return a;
}

// Clamped before the cast, because converting a double outside the int32_t range is undefined. The
// cast cuts off the rest: 0.25 gives 25, 1.239 gives 123.
int32_t Hundredths(double v) { return static_cast<int32_t>(std::clamp(v * 100.0, -2.0e9, 2.0e9)); }

}  // namespace

// Zero and negative steps fall back to the frame interval.
uint32_t EngineNode::StepOf(int step) const {
  return step > 0 ? static_cast<uint32_t>(step) : core->GetFrameInterval();
}

uint32_t EngineNode::QueueAction(Entity* entity, ActionRecord action, ApplyCallback callback, uint32_t chain,
                                 uint32_t flags) {
  const uint32_t target = entity != nullptr ? entity->GetId() : 0;
  // Only a chained action has its number checked against the Event counter; chain 0 stands alone.
  // Both paths return 0 for an entity that is off screen.
  if (chain != 0) {
    return core->AddApplyFromAction(target, std::move(action), callback, chain, flags, 0, kActionLevel);
  }
  return core->AddApply(target, std::move(action), callback, 0, flags, 0, kActionLevel);
}

size_t EngineNode::QueueCommand(uint32_t code, const CommandArgs& args) {
  return core->PostApplyRecord(MakeCommand(code, args));
}

uint32_t EngineNode::QueueMove(Entity* entity, uint32_t chain, int x, int y, int speed, int step,
                               uint32_t code, MessageData data, uint32_t target) {
  if (core == nullptr || entity == nullptr) return 0;
  ActionRecord a = Record(StepOf(step), code, std::move(data), target);
  a.targetX = x;
  a.targetY = y;
  a.Word(2) = Hundredths(speed);
  return QueueAction(entity, std::move(a), ApplyMoveStep, chain, 0);
}

uint32_t EngineNode::QueueMoveAccelerated(Entity* entity, uint32_t chain, int x, int y, int speed, int speedCap,
                                          int acceleration, double growth, int step, uint32_t code,
                                          MessageData data, uint32_t target, int destroy) {
  if (core == nullptr || entity == nullptr) return 0;
  if (chain == 0) {
    // Queued ahead of the new move, so it cannot cancel that move. It drops the entity's Applies
    // up to level 3 together with their completion messages. A chained move skips this, as its
    // predecessors may belong to the same entity.
    QueueCommand(kCmdCancelEntity, {.subject = entity->GetId(), .mode = 1, .level = kAcceleratedCancelLevel});
  }
  ActionRecord a = Record(StepOf(step), code, std::move(data), target);
  a.targetX = x;
  a.targetY = y;
  a.Word(2) = Hundredths(speed);
  a.Word(3) = speedCap;
  a.Word(4) = acceleration;
  // Growth is kept in thousandths, 1.5 as 1500, while the cap and the acceleration above are
  // stored unscaled.
  a.Word(5) = static_cast<int32_t>(std::clamp(growth * 1000.0, -2.0e9, 2.0e9));
  return QueueAction(entity, std::move(a), ApplyMoveStep, chain, destroy ? uint32_t{kApplyDestroyTarget} : 0u);
}

uint32_t EngineNode::QueueWait(uint32_t ms, uint32_t code, MessageData data, uint32_t target, uint32_t chain) {
  if (core == nullptr) return 0;
  ActionRecord a = Record(core->GetFrameInterval(), code, std::move(data), target);
  // Capped so that a long wait does not turn negative: 3000000000 becomes 2147483647.
  a.value = static_cast<int32_t>(std::min<uint32_t>(ms, INT32_MAX));
  return QueueAction(nullptr, std::move(a), ApplyWait, chain, 0);
}

uint32_t EngineNode::QueueNotify(int step, uint32_t code, MessageData data, uint32_t target, uint32_t chain) {
  if (core == nullptr) return 0;
  return QueueAction(nullptr, Record(StepOf(step), code, std::move(data), target), ApplyFinishAtOnce, chain, 0);
}

uint32_t EngineNode::QueueRepeatMessage(int step, uint32_t code, MessageData data, uint32_t target, int count,
                                        uint32_t chain) {
  if (core == nullptr) return 0;
  ActionRecord a = Record(StepOf(step), code, std::move(data), target);
  a.value = count;
  return QueueAction(nullptr, std::move(a), ApplyPostMessage, chain, 0);
}

uint32_t EngineNode::QueueFrames(Entity* entity, int mode, int count, int startFrame, uint32_t chain,
                                 uint32_t code, MessageData data, uint32_t target) {
  if (core == nullptr || entity == nullptr || mode < 0 || mode > 3) return 0;
  // The start frame is set during this call, not when the Apply begins. Its duration becomes the
  // first step, or the frame interval if it is not positive.
  const int duration = AnimEntity::SetFrame(*entity, startFrame);
  ActionRecord a = Record(StepOf(duration), code, std::move(data), target);
  a.Word(2) = mode;
  a.Word(3) = count;
  if (mode == 0 && count != -1) {
    // The limit as the callers have always had it: count x count loops' time.
    const int64_t limit = int64_t{count} * count * AnimEntity::GetTotalDuration(*entity) -
                          AnimEntity::GetDurationBetween(*entity, 0, startFrame);
    // For count 2, a loop of 500 and 100 already behind the start frame, the limit is 2 x 2 x 500
    // - 100 = 1900.
    a.value = static_cast<int32_t>(std::clamp<int64_t>(limit, INT32_MIN, INT32_MAX));
  }
  return QueueAction(entity, std::move(a), ApplyFrameStep, chain, 0);
}

uint32_t EngineNode::QueueDestroy(Entity* entity, uint32_t chain, uint32_t target, uint32_t code,
                                  MessageData data) {
  if (core == nullptr || entity == nullptr) return 0;
  ActionRecord a = Record(core->GetFrameInterval(), code, std::move(data), target);
  // The flag makes FinishApply destroy the entity after the completion message has gone out. With
  // a chain, the entity lives until its turn comes.
  return QueueAction(entity, std::move(a), ApplyFinishAtOnce, chain, kApplyDestroyTarget);
}

uint32_t EngineNode::QueueSetVisible(Entity* entity, int visible, uint32_t chain, int step, uint32_t code,
                                     MessageData data, int destroy) {
  if (core == nullptr || entity == nullptr) return 0;
  // There is no target parameter here: the completion goes to target 0, the scene.
  ActionRecord a = Record(StepOf(step), code, std::move(data), 0);
  a.Word(2) = visible;
  return QueueAction(entity, std::move(a), ApplySetVisible, chain, destroy ? uint32_t{kApplyDestroyTarget} : 0u);
}

uint32_t EngineNode::QueueFade(Entity* entity, double alphaStep, double targetAlpha, uint32_t chain, int step,
                               uint32_t code, MessageData data, int destroy, uint32_t target) {
  if (core == nullptr || entity == nullptr) return 0;
  ActionRecord a = Record(StepOf(step), code, std::move(data), target);
  // Steps below 0.01 are cut to 0 by the scaling: 0.05 is stored as 5, 0.005 as 0.
  a.Word(2) = Hundredths(alphaStep);
  a.Word(3) = Hundredths(targetAlpha);
  return QueueAction(entity, std::move(a), ApplyFadeStep, chain, destroy ? uint32_t{kApplyDestroyTarget} : 0u);
}

uint32_t EngineNode::QueueResize(Entity* entity, int startWidth, int startHeight, int targetWidth,
                                 int targetHeight, int widthStep, int heightStep, uint32_t chain, int step,
                                 uint32_t code, MessageData data, uint32_t target) {
  if (core == nullptr || entity == nullptr) return 0;
  // The start size takes effect immediately, even if the chain still has earlier actions to run or
  // the queuing below is refused.
  entity->SetSize(startWidth, startHeight);
  entity->Refresh();
  ActionRecord a = Record(StepOf(step), code, std::move(data), target);
  a.Word(2) = targetWidth;
  a.Word(3) = targetHeight;
  a.Word(4) = widthStep;
  a.Word(5) = heightStep;
  return QueueAction(entity, std::move(a), ApplyResizeStep, chain, 0);
}

uint32_t EngineNode::QueuePlaySound(const char* name, uint32_t chain, uint32_t code, MessageData data,
                                    uint32_t target) {
  if (core == nullptr || name == nullptr) return 0;
  ActionRecord a = Record(core->GetFrameInterval(), code, std::move(data), target);
  // A name that cannot be stored ends the call before anything is queued.
  if (!SetSoundName(a, name)) return 0;
  return QueueAction(nullptr, std::move(a), ApplyPlaySound, chain, 0);
}

// ---- Command records ----

size_t EngineNode::CancelEventApplies(uint32_t chain, uint32_t level, int mode) {
  if (core == nullptr) return 0;
  // Chain 0 is stopped here, since in the core it would match the Applies that have no chain. The
  // queue length is returned, as after a real command.
  if (chain == 0) return core->GetPendingApplyCount();
  return QueueCommand(kCmdCancel, {.chain = chain, .mode = mode, .level = level});
}

size_t EngineNode::CancelEntityApplies(uint32_t entityId, uint32_t level, int mode) {
  if (core == nullptr) return 0;
  // An entity id of 0 is still queued but matches nothing in the core.
  return QueueCommand(kCmdCancelEntity, {.subject = entityId, .mode = mode, .level = level});
}

size_t EngineNode::CancelApply(uint32_t applyId, uint32_t level, int mode) {
  if (core == nullptr) return 0;
  // An id of 0 must not reach RunCommand, which reads a zero subject as a request to cancel by
  // chain.
  if (applyId == 0) return core->GetPendingApplyCount();
  return QueueCommand(kCmdCancel, {.subject = applyId, .mode = mode, .level = level});
}

uint32_t EngineNode::HoldApply(uint32_t applyId, uint32_t trigger) {
  if (core == nullptr) return 0;
  QueueCommand(kCmdHoldApply, {.subject = applyId, .trigger = trigger});
  return kNoResult;
}

size_t EngineNode::StartEvent(uint32_t eventId) {
  if (core == nullptr) return 0;
  return QueueCommand(kCmdStartEvent, {.event = eventId});
}

uint32_t EngineNode::BeginEvent() {
  if (core == nullptr) return 0;
  // The Event is created at once, so the caller can use its id right away; the context opens only
  // when the command is reached. Actions queued from there until EndEvent wait for StartEvent.
  const uint32_t id = core->NewEvent();
  QueueCommand(kCmdEnterContext, {.event = id});
  return id;
}

uint32_t EngineNode::BeginSequentialEvent() {
  if (core == nullptr) return 0;
  // The new Event comes into being when the command runs, so its id is not known here.
  QueueCommand(kCmdSequentialContext, {});
  return kNoResult;
}

uint32_t EngineNode::EndEvent() {
  if (core == nullptr) return 0;
  // Closes the context without starting the Event; its Applies go on waiting until it is started.
  QueueCommand(kCmdLeaveContext, {});
  return kNoResult;
}

uint32_t EngineNode::NewEvent() { return core != nullptr ? core->NewEvent() : 0; }

// Unlike NewEvent, this reserves a number without creating an Event, which is enough to chain
// actions.
uint32_t EngineNode::NewEventId() { return core != nullptr ? core->AllocEventId() : 0; }
