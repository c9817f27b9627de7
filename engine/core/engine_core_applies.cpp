// The world's timed actions: creation, one pass, finishing, cancelling,
// holding and waking.

#include "engine/base/engine_log.h"
#include "engine/core/engine_clock.h"
#include "engine/core/engine_core.h"
#include "platform/clock.h"

namespace {

// Runs the world's timed actions in passes. New Applies and command records enter through one
// queue, pending_, and a pass first drains it in order, so a command acts on the Applies queued
// ahead of it. The pass then steps what is due in active_ and finishes an Apply when its callback
// returns nonzero or its id is 0. Finishing sends the completion message, then wakes the chain's
// successor or counts down the Event. Cancelling zeroes the id and leaves the entry for the walk
// to take out.
constexpr uint32_t kDestroyCancelLevel = 7;

}  // namespace

uint32_t EngineCore::NextApplyId() {
  uint32_t id = ++applyCounter_;
  if (id > kCounterWarning) EngineLog("Apply数量超过2亿，警戒!");
  return id;
}

uint32_t EngineCore::AddApply(uint32_t targetId, ActionRecord action, ApplyCallback callback,
                              uint32_t chain, uint32_t flags, uint32_t trigger, uint32_t level) {
  // Target 0 means no entity. A named target must exist and be on screen, otherwise nothing is
  // queued and the caller gets 0.
  if (targetId != 0) {
    Entity* target = GetEntity(targetId);
    if (target == nullptr || !target->IsOnScreen()) return 0;
  }
  Apply a;
  a.id = NextApplyId();
  a.flags = flags;
  a.action = std::move(action);
  a.target = targetId;
  a.callback = callback;
  a.chain = chain;
  a.trigger = trigger;
  a.level = level;
  pending_.push_back(std::move(a));
  return pending_.back().id;
}

uint32_t EngineCore::AddApplyFromAction(uint32_t targetId, ActionRecord action,
                                        ApplyCallback callback, uint32_t chain, uint32_t flags,
                                        uint32_t trigger, uint32_t level) {
  // Refuses a chain number the Event counter has not reached: with the counter at 5, chain 6 fails
  // and 5 passes. Whether that Event still exists is not checked.
  if (chain > eventCounter_) return 0;
  return AddApply(targetId, std::move(action), callback, chain, flags, trigger, level);
}

size_t EngineCore::PostApplyRecord(Apply record) {
  pending_.push_back(std::move(record));
  return pending_.size();
}

// ---- One pass ----

bool EngineCore::IsApplyDue(ActionRecord& action) const {
  if (platform::TickDiff(now_, action.dueBase + action.step) < 0) return false;
  // Mode 1 drops missed steps, the other branch keeps them. With dueBase 100, step 20 and now_
  // 175, mode 1 is next due at 195; otherwise dueBase becomes 120 and the following passes work
  // off 140 and 160.
  if (GetTimerMode() == 1) {
    action.dueBase = now_;
  } else {
    action.dueBase += action.step;  // a late Apply catches up one step per pass
  }
  return true;
}

int EngineCore::RunApplies() {
  now_ = EngineTimeMs();
  ActivatePendingApplies();
  if (active_.empty()) return 0;
  walking_ = true;
  for (auto it = active_.begin(); it != active_.end();) {
    Apply& a = *it;
    // A cancelled Apply is finished here even while it waits or is not yet due.
    bool finished = a.id == 0;
    if (!finished) {
      if (a.waiting != 0 || !IsApplyDue(a.action)) {
        ++it;
        continue;
      }
      Entity* target = a.target != 0 ? GetEntity(a.target) : nullptr;
      if (a.target != 0 && target == nullptr) {
        CancelApply(a, 0);  // its target is gone: finish it unstepped
        finished = true;
      } else {
        finished = a.callback(target, a.action, *this, now_) != 0;
      }
    }
    if (!finished) {
      ++it;
      continue;
    }
    // Out of the list before finishing, which runs handlers.
    std::list<Apply> done;
    // The iterator moves on before the splice; afterwards it would belong to the other list.
    done.splice(done.begin(), active_, it++);
    FinishApply(done.front());
  }
  walking_ = false;
  return 1;
}

void EngineCore::ActivatePendingApplies() {
  while (!pending_.empty()) {
    Apply a = std::move(pending_.front());
    pending_.pop_front();
    if (a.id == 0) {
      RunCommand(a);
    } else {
      ActivateApply(std::move(a));
    }
  }
}

void EngineCore::ActivateApply(Apply a) {
  if (a.cancelledPending) {
    // Never started: it neither chains nor counts in a context.
    a.id = 0;
    active_.push_back(std::move(a));
    return;
  }
  bool hasPredecessor = false;
  // Links to the chain's last live member. Applies 7, 8 and 9 on chain 3 give 7.successor = 8 and
  // 8.successor = 9; 7 becomes the head, 8 and 9 wait.
  if (a.chain != 0) {
    for (Apply& other : active_) {
      if (other.id != 0 && other.chain == a.chain && other.successor == 0) {
        other.successor = a.id;
        a.waiting = 1;
        hasPredecessor = true;
        break;
      }
    }
  }
  // Chained Applies get the context too, though only the head adds to pending: the last member has
  // no successor, so its finish is what completes the Event.
  a.context = currentContext_;
  if (!hasPredecessor) {
    if (a.chain != 0) a.flags |= kApplyChainHead;
    if (currentContext_ != 0) {
      a.waiting = 1;
      auto ev = events_.find(currentContext_);
      if (ev != events_.end()) ++ev->second.pending;
    }
  }
  if (a.trigger != 0) a.waiting = 1;
  active_.push_back(std::move(a));
}

// ---- Finishing ----

void EngineCore::FinishApply(Apply& a) {
  if (!a.quiet && a.action.completion.code != 0) {
    DispatchMessage(std::move(a.action.completion), 0);
  }
  if (a.successor != 0) {
    for (Apply& next : active_) {
      if (next.id != a.successor) continue;
      RestartApply(next);
      // The head flag moves along, so StartEventFrom and WakeEventApply find the member whose turn
      // it is.
      if (a.flags & kApplyChainHead) next.flags |= kApplyChainHead;
      break;
    }
  } else if (a.context != 0) {
    CompleteEvent(a.context);
  }
  // A completion that was not sent frees its block here: its queued repeats go first.
  if (a.action.completion.data && !a.action.completion.data.IsLent()) {
    DropMessagesLending(a.action.completion.data.Get());
  }
  a.action.ownedBlock.reset();
  // By id: the target may have died since, and must not die twice.
  if (!a.quiet && (a.flags & kApplyDestroyTarget) && a.target != 0) DestroyEntity(a.target);
}

void EngineCore::RestartApply(Apply& a) {
  a.waiting = 0;
  // Must be compared before dueBase is overwritten: ownStart moves along only while the two are
  // still equal.
  if (a.action.ownStart == a.action.dueBase) a.action.ownStart = now_;
  a.action.dueBase = now_;
}

void EngineCore::CancelAllApplies() {
  // Pending Applies are brought in so that they are cancelled as well; queued commands run on the
  // way.
  ActivatePendingApplies();
  if (walking_) {
    // A handler inside a pass: the walk finishes them.
    for (Apply& a : active_) {
      a.id = 0;
      a.quiet = true;
    }
    return;
  }
  while (!active_.empty()) {
    std::list<Apply> done;
    done.splice(done.begin(), active_, active_.begin());
    done.front().quiet = true;
    FinishApply(done.front());
  }
}

// ---- Cancelling, holding, waking ----

void EngineCore::CancelApply(Apply& a, int mode) {
  // With mode 0 the completion stays and is still sent when the Apply finishes; another mode
  // discards it.
  a.id = 0;
  if (mode != 0) {
    // Dropped: a block it owns goes with it, and so do the repeats that still
    // wait in the queue lending it; a lent block is left alone.
    if (!a.action.completion.data.IsLent()) DropMessagesLending(a.action.completion.data.Get());
    a.action.completion = EngineMessage{};
  }
}

void EngineCore::CancelApplyById(uint32_t id, uint32_t level, int mode) {
  if (id == 0) return;
  for (Apply& a : active_) {
    if (a.id == id) {
      // An Apply above the given level survives: level 5 is not cancelled by a call with level 3.
      if (a.level <= level) CancelApply(a, mode);
      return;
    }
  }
}

void EngineCore::CancelEntityApplies(uint32_t entityId, uint32_t level, int mode) {
  for (Apply& a : active_) {
    if (a.id != 0 && a.target == entityId && entityId != 0 && a.level <= level) CancelApply(a, mode);
  }
}

void EngineCore::CancelEventApplies(uint32_t chain, uint32_t level, int mode) {
  for (Apply& a : active_) {
    if (a.chain == chain && a.level <= level) CancelApply(a, mode);
  }
}

void EngineCore::CancelTargetApplies(uint32_t entityId) {
  CancelEntityApplies(entityId, kDestroyCancelLevel, 0);
  for (Apply& a : pending_) {
    // The id must stay nonzero here, because ActivatePendingApplies would take a pending record
    // with id 0 for a command.
    if (a.id != 0 && a.target == entityId && a.level <= kDestroyCancelLevel) a.cancelledPending = true;
  }
}

void EngineCore::HoldApplyById(uint32_t id, uint32_t trigger) {
  for (Apply& a : active_) {
    if (a.id != 0 && a.id == id) {
      a.waiting = 1;
      a.trigger = trigger != 0 ? trigger : a.id;
      return;
    }
  }
}

void EngineCore::HoldEntityApplies(uint32_t entityId, uint32_t trigger) {
  for (Apply& a : active_) {
    if (a.id != 0 && a.target == entityId && entityId != 0) {
      a.waiting = 1;
      a.trigger = trigger != 0 ? trigger : a.id;
    }
  }
}

// Restarts held and running Applies alike, so a running one begins its current step again. Returns
// how many were restarted.
int EngineCore::ResumeEntityApplies(uint32_t entityId) {
  int count = 0;
  for (Apply& a : active_) {
    if (a.id != 0 && a.target == entityId && entityId != 0) {
      RestartApply(a);
      ++count;
    }
  }
  return count;
}

void EngineCore::WakeApplyById(uint32_t id) {
  for (Apply& a : active_) {
    if (a.id != 0 && a.id == id) {
      RestartApply(a);
      return;
    }
  }
}

void EngineCore::WakeEventApply(uint32_t chain) {
  for (Apply& a : active_) {
    if (a.id != 0 && a.chain == chain && (a.flags & kApplyChainHead)) {
      RestartApply(a);
      return;
    }
  }
}

bool EngineCore::EntityHasApplies(uint32_t entityId) const {
  for (const Apply& a : active_) {
    if (a.id != 0 && entityId != 0 && a.target == entityId) return true;
  }
  return false;
}
