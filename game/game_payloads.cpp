/*
 * Range checks for the payload records, one overload per record type. Each returns nullptr when
 * the record is acceptable, or else a short name for the first word found out of range, so the
 * order of the tests decides which fault is reported.
 */
#include "game/game_payloads.h"

#include "game/mineral_catalogue.h"

namespace {

// A slot word that says where an object goes: negative means none.
bool IsSlotOrNone(int32_t slot) { return slot < 0 || IsGameSlot(slot); }

}  // namespace

const char* FindRangeFault(const SeatRecord& r) { return IsSeat(r.Seat) ? nullptr : "seat"; }

const char* FindRangeFault(const HookResumeRecord& r) {
  if (!IsSeat(r.Seat)) return "seat";
  // A negative slot is refused here, unlike in the spawn and rope cut records, where it means no
  // object.
  return IsGameSlot(r.Slot) ? nullptr : "slot";
}

const char* FindRangeFault(const ReadyRecord& r) { return IsSeat(r.Chair) ? nullptr : "chair"; }

const char* FindRangeFault(const FireRecord& r) {
  if (!IsSeat(r.Seat)) return "seat";
  return IsSwingPhase(r.Phase) ? nullptr : "swing phase";
}

const char* FindRangeFault(const GrabRecord& r) {
  if (!IsSeat(r.Seat)) return "seat";
  return IsGameSlot(r.Slot) ? nullptr : "slot";
}

const char* FindRangeFault(const ScoreRecord& r) {
  if (!IsSeat(r.Seat)) return "seat";
  if (!IsSwingPhase(r.Phase)) return "swing phase";
  // The kind may be none, since a hook can come back empty.
  return IsMineralKindOrNone(r.Kind) ? nullptr : "kind";
}

const char* FindRangeFault(const DynamiteRecord& r) {
  if (!IsSeat(r.Seat)) return "seat";
  // Both coordinates must be within reach, as && binds tighter than the conditional.
  return IsWithinFieldReach(r.X) && IsWithinFieldReach(r.Y) ? nullptr : "position";
}

// An object is checked only when its slot is in use: slot -1 skips whatever its object holds, slot
// 19 has it checked, and slot 20 is refused outright.
const char* FindRangeFault(const SpawnRecord& r) {
  for (int i = 0; i < 5; ++i) {
    if (!IsSlotOrNone(r.Slots[i])) return "slot";
    if (r.Slots[i] >= 0) {
      if (const char* fault = FindRangeFault(r.Objects[i])) return fault;
    }
  }
  return nullptr;
}

const char* FindRangeFault(const ItemAwardRecord& r) {
  if (!IsSeat(r.Seat)) return "seat";
  // Both ends are included, so 14 and 18 pass while 13 and 19 are refused.
  return r.Kind >= kFirstAwardKind && r.Kind <= kLastAwardKind ? nullptr : "item kind";
}

const char* FindRangeFault(const RopeCutRecord& r) {
  for (int i = 0; i < 2; ++i) {
    // Both seats must be valid even when their catch falls back nowhere.
    if (!IsSeat(r.Seats[i])) return "seat";
    if (!IsSlotOrNone(r.Slots[i])) return "slot";
    if (r.Slots[i] >= 0) {
      if (const char* fault = FindRangeFault(r.Objects[i])) return fault;
    }
  }
  return nullptr;
}

const char* FindRangeFault(const FreezeOverRecord& r) {
  if (!IsSeat(r.Seat)) return "seat";
  return IsMineralKindOrNone(r.Kind) ? nullptr : "kind";
}
