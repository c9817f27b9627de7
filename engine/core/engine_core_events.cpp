// Events (groups of Applies that start together and follow each other) and
// the command records that drive them.

#include <vector>

#include "engine/base/engine_log.h"
#include "engine/core/engine_core.h"

// Groups Applies into Events and runs the command records that open, start and close them. While
// an Event is the current context, newly activated Applies join it and wait, and its pending count
// records what it still waits for. StartEvent releases those Applies together with nested Events.
// CompleteEvent, reached when an Apply finishes, counts down; at zero it starts the next Event,
// erases the finished one and counts down in its parent.
uint32_t EngineCore::NextEventId() {
  uint32_t id = ++eventCounter_;
  if (id > kCounterWarning) EngineLog("Event数量超过2亿，警戒!");
  return id;
}

uint32_t EngineCore::NewEvent() {
  uint32_t id = NextEventId();
  events_[id] = Event{};
  return id;
}

// Yields a number without an entry in events_. It passes the chain check in AddApplyFromAction,
// while the Event getters return 0 for it.
uint32_t EngineCore::AllocEventId() { return NextEventId(); }

uint32_t EngineCore::SetEventContext(uint32_t id) {
  uint32_t old = currentContext_;
  currentContext_ = id;
  return old;
}

uint32_t EngineCore::GetEventPendingCount(uint32_t id) const {
  auto it = events_.find(id);
  return it != events_.end() ? it->second.pending : 0;
}

uint32_t EngineCore::GetEventPrevious(uint32_t id) const {
  auto it = events_.find(id);
  return it != events_.end() ? it->second.previous : 0;
}

uint32_t EngineCore::GetEventParent(uint32_t id) const {
  auto it = events_.find(id);
  return it != events_.end() ? it->second.parent : 0;
}

void EngineCore::ChainEvent(uint32_t first, uint32_t second) {
  auto a = events_.find(first);
  auto b = events_.find(second);
  if (a == events_.end() || b == events_.end()) return;
  a->second.next = second;
  b->second.previous = first;
}

void EngineCore::AddChildEvent(uint32_t parent, uint32_t child) {
  auto p = events_.find(parent);
  auto c = events_.find(child);
  if (p == events_.end() || c == events_.end() || parent == child) return;
  c->second.parent = parent;
  // The child counts as one item of the parent, which therefore cannot complete before it.
  ++p->second.pending;
}

void EngineCore::StartEvent(uint32_t id) {
  // Remembers visited ids, so that a loop in the parent links ends the recursion.
  std::set<uint32_t> started;
  StartEventFrom(id, started);
}

void EngineCore::StartEventFrom(uint32_t id, std::set<uint32_t>& started) {
  auto it = events_.find(id);
  if (it == events_.end() || !started.insert(id).second) return;
  it->second.previous = 0;
  // A nested Event starts together with its parent.
  if (it->second.parent != 0 && it->second.parent == currentContext_) return;
  for (Apply& a : active_) {
    // Later members of a chain stay waiting; FinishApply wakes them one after another.
    if (a.id != 0 && a.context == id && (a.chain == 0 || (a.flags & kApplyChainHead))) {
      RestartApply(a);
    }
  }
  // Ids are collected first so that no iteration over events_ is open during the recursion.
  std::vector<uint32_t> children;
  for (const auto& [childId, ev] : events_) {
    if (ev.parent == id) children.push_back(childId);
  }
  for (uint32_t child : children) StartEventFrom(child, started);
}

void EngineCore::CompleteEvent(uint32_t id) {
  for (auto it = events_.find(id); it != events_.end(); it = events_.find(id)) {
    Event& ev = it->second;
    // With pending at 2, the first call leaves 1 and returns, the second reaches 0 and goes on. An
    // Event with nothing pending completes at once.
    if (ev.pending > 0 && --ev.pending > 0) return;
    uint32_t next = ev.next;
    uint32_t parent = ev.parent;
    if (next != 0) StartEvent(next);
    events_.erase(id);
    if (parent == id) return;
    id = parent;
  }
}

void EngineCore::SequentialContext() {
  uint32_t s = NewEvent();
  uint32_t r = currentContext_;
  currentContext_ = s;
  if (r == 0) return;
  auto rIt = events_.find(r);
  if (rIt == events_.end()) return;
  // A context R with work gets S as its next: 5 with pending 2 and new Event 6 give 5.next = 6. If
  // 5 is empty and waited for 4, it is erased and 6 follows 4 instead.
  if (rIt->second.pending == 0) {
    uint32_t previous = rIt->second.previous;
    if (previous == 0) {
      currentContext_ = r;  // nothing to wait for: go on in R (S stays unused)
      return;
    }
    // R is empty: drop it from its chain and follow what it waited for.
    uint32_t next = rIt->second.next;
    auto prevIt = events_.find(previous);
    auto nextIt = events_.find(next);
    if (prevIt != events_.end() && nextIt != events_.end()) {
      prevIt->second.next = next;
      nextIt->second.previous = previous;
    }
    events_.erase(rIt);
    r = previous;
  }
  ChainEvent(r, s);
}

void EngineCore::RunCommand(const Apply& c) {
  // Commands reuse Apply fields: successor carries the subject's id, the low byte of waiting the
  // mode, and flags the command code.
  uint32_t subject = c.successor;
  int mode = static_cast<int>(c.waiting & 0xFF);
  switch (c.flags) {
    case kCmdEnterContext: {
      uint32_t previous = currentContext_;
      currentContext_ = c.context;
      if (previous != 0 && previous != c.context) {
        auto ev = events_.find(c.context);
        auto prev = events_.find(previous);
        if (ev != events_.end()) ev->second.parent = previous;
        if (prev != events_.end()) ++prev->second.pending;
        lastContext_ = previous;
      }
      break;
    }
    case kCmdSequentialContext:
      SequentialContext();
      break;
    case kCmdLeaveContext: {
      // Unwinds one level through the parent links. With 5, 6 and 7 nested, leaving 7 makes 6
      // current and sets lastContext_ to 5, ready for the next leave.
      currentContext_ = lastContext_;
      lastContext_ = GetEventParent(currentContext_);
      break;
    }
    case kCmdStartEvent:
      StartEvent(c.context);
      break;
    case kCmdWakeChain:
      WakeEventApply(c.chain);
      break;
    case kCmdResumeEntity:
      ResumeEntityApplies(subject);
      break;
    case kCmdCancel:
      if (subject != 0) {
        CancelApplyById(subject, c.level, mode);
      } else {
        CancelEventApplies(c.chain, c.level, mode);
      }
      break;
    case kCmdCancelEntity:
      CancelEntityApplies(subject, c.level, mode);
      break;
    case kCmdHoldEntity:
      HoldEntityApplies(subject, c.trigger);
      break;
    case kCmdHoldApply:
      HoldApplyById(subject, c.trigger);
      break;
    default:
      break;
  }
}
