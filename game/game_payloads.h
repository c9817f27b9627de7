#pragma once
// The payload records of the game messages: int32 words, little-endian. Most
// travel both ways with the same layout: the client sends its move ("out")
// and the server relays it back completed ("in"). Every index word of an in
// record (seats, slots, kinds, swing phases, item kinds) is range-checked when
// it is read, so the game never indexes with a peer's unchecked value.

#include <cstddef>
#include <cstdint>

#include "game/game_limits.h"
#include "game/record_io.h"
#include "game/table_state.h"

// The hook's swing phases 0-89 index its angle table.
inline constexpr int32_t kSwingPhaseCount = 90;
constexpr bool IsSwingPhase(int32_t phase) { return phase >= 0 && phase < kSwingPhaseCount; }

// GM_PLAYER_RETURNED, GM_PLAYER_DROPPED, GM_SEAT_RESET, GM_ROPE_CUT_OVER.
struct SeatRecord {
  static constexpr char kWireName[] = "SeatRecord";
  int32_t Seat = 0;
};
constexpr void Transfer(auto& io, RecordRef<SeatRecord> auto& r) { io(r.Seat); }
static_assert(sizeof(SeatRecord) == 4 && WireSize<SeatRecord>() == 4);
const char* FindRangeFault(const SeatRecord& r);

// GM_HOOK_RESUME: the seat's hook extends on past the slot's object.
struct HookResumeRecord {
  static constexpr char kWireName[] = "HookResumeRecord";
  int32_t Seat = 0;
  int32_t Slot = 0;
};
constexpr void Transfer(auto& io, RecordRef<HookResumeRecord> auto& r) { io(r.Seat), io(r.Slot); }
static_assert(sizeof(HookResumeRecord) == 8 && WireSize<HookResumeRecord>() == 8);
static_assert(offsetof(HookResumeRecord, Slot) == 4);
const char* FindRangeFault(const HookResumeRecord& r);

// GM_ONLINE_QUERY in: one flag per chair, non-zero = online.
struct OnlineQueryRecord {
  static constexpr char kWireName[] = "OnlineQueryRecord";
  int32_t Online[kSeatCount] = {};
};
constexpr void Transfer(auto& io, RecordRef<OnlineQueryRecord> auto& r) { io(r.Online); }
static_assert(sizeof(OnlineQueryRecord) == 12 && WireSize<OnlineQueryRecord>() == 12);

// GM_READY. Out {own chair, 0...}; in {acknowledged chair, ready flag per chair, 0...}.
struct ReadyRecord {
  static constexpr char kWireName[] = "ReadyRecord";
  int32_t Chair = 0;
  int32_t ReadyFlags[kSeatCount] = {};
  int32_t Reserved16[3] = {};
};
constexpr void Transfer(auto& io, RecordRef<ReadyRecord> auto& r) {
  io(r.Chair), io(r.ReadyFlags), io(r.Reserved16);
}
static_assert(sizeof(ReadyRecord) == 28 && WireSize<ReadyRecord>() == 28);
static_assert(offsetof(ReadyRecord, ReadyFlags) == 4);
static_assert(offsetof(ReadyRecord, Reserved16) == 16);
const char* FindRangeFault(const ReadyRecord& r);

// GM_FIRE. Out the speed is 10; in it is the server's FireSpeed.
struct FireRecord {
  static constexpr char kWireName[] = "FireRecord";
  int32_t Seat = 0;
  int32_t Phase = 0;  // swing phase at the shot
  int32_t FireSpeed = 0;
};
constexpr void Transfer(auto& io, RecordRef<FireRecord> auto& r) {
  io(r.Seat), io(r.Phase), io(r.FireSpeed);
}
static_assert(sizeof(FireRecord) == 12 && WireSize<FireRecord>() == 12);
static_assert(offsetof(FireRecord, Phase) == 4);
static_assert(offsetof(FireRecord, FireSpeed) == 8);
const char* FindRangeFault(const FireRecord& r);

// GM_GRAB: the seat's hook hit the object in Slot.
struct GrabRecord {
  static constexpr char kWireName[] = "GrabRecord";
  int32_t Seat = 0;
  int32_t Slot = 0;
  int32_t PullSpeed = 0;   // in: positive
  int32_t RopeLength = 0;  // at the hit, whole pixels
  int32_t Destroyed[kGameSlotCount] = {};  // in: slots freed by a caught TNT
};
constexpr void Transfer(auto& io, RecordRef<GrabRecord> auto& r) {
  io(r.Seat), io(r.Slot), io(r.PullSpeed), io(r.RopeLength), io(r.Destroyed);
}
static_assert(sizeof(GrabRecord) == 96 && WireSize<GrabRecord>() == 96);
static_assert(offsetof(GrabRecord, Slot) == 4);
static_assert(offsetof(GrabRecord, PullSpeed) == 8);
static_assert(offsetof(GrabRecord, RopeLength) == 12);
static_assert(offsetof(GrabRecord, Destroyed) == 16);
const char* FindRangeFault(const GrabRecord& r);

// GM_SCORE: the seat's hook is back. Out {seat, phase, kind on the hook, 0...}.
struct ScoreRecord {
  static constexpr char kWireName[] = "ScoreRecord";
  int32_t Seat = 0;
  int32_t Phase = 0;       // in: the phase the hook swings on from
  int32_t Kind = 0;        // -1 none; in: the new kind when a lucky item changed
  int32_t Score = 0;       // score added
  int32_t Flags = 0;       // bit 0: a lucky item changed its kind
  int32_t Buff = 0;
  int32_t BuffState = 0;   // 3 just gained, 0 ended
  int32_t ComboBonus = 0;  // gem combination bonus, added to the score
  int32_t ComboShown = 0;  // 2: the bonus is shown doubled
  int32_t FrameMatch = 0;  // 1: the kind matched the gem frame, shown doubled
  int32_t GemFrame = 0;    // the seat's gem frame after the combination
};
constexpr void Transfer(auto& io, RecordRef<ScoreRecord> auto& r) {
  io(r.Seat), io(r.Phase), io(r.Kind), io(r.Score), io(r.Flags), io(r.Buff), io(r.BuffState),
      io(r.ComboBonus), io(r.ComboShown), io(r.FrameMatch), io(r.GemFrame);
}
static_assert(sizeof(ScoreRecord) == 44 && WireSize<ScoreRecord>() == 44);
static_assert(offsetof(ScoreRecord, Phase) == 4);
static_assert(offsetof(ScoreRecord, Kind) == 8);
static_assert(offsetof(ScoreRecord, Score) == 12);
static_assert(offsetof(ScoreRecord, Flags) == 16);
static_assert(offsetof(ScoreRecord, Buff) == 20);
static_assert(offsetof(ScoreRecord, BuffState) == 24);
static_assert(offsetof(ScoreRecord, ComboBonus) == 28);
static_assert(offsetof(ScoreRecord, ComboShown) == 32);
static_assert(offsetof(ScoreRecord, FrameMatch) == 36);
static_assert(offsetof(ScoreRecord, GemFrame) == 40);
const char* FindRangeFault(const ScoreRecord& r);

// GM_DYNAMITE: thrown at the hook tip.
struct DynamiteRecord {
  static constexpr char kWireName[] = "DynamiteRecord";
  int32_t Seat = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t RetractSpeed = 0;  // in: -20
  int32_t Destroyed[kGameSlotCount] = {};
};
constexpr void Transfer(auto& io, RecordRef<DynamiteRecord> auto& r) {
  io(r.Seat), io(r.X), io(r.Y), io(r.RetractSpeed), io(r.Destroyed);
}
static_assert(sizeof(DynamiteRecord) == 96 && WireSize<DynamiteRecord>() == 96);
static_assert(offsetof(DynamiteRecord, X) == 4);
static_assert(offsetof(DynamiteRecord, Y) == 8);
static_assert(offsetof(DynamiteRecord, RetractSpeed) == 12);
static_assert(offsetof(DynamiteRecord, Destroyed) == 16);
const char* FindRangeFault(const DynamiteRecord& r);

// GM_SPAWN in (the request carries no payload): up to five new objects.
struct SpawnRecord {
  static constexpr char kWireName[] = "SpawnRecord";
  int32_t Slots[5] = {};  // field slot of each object; negative = none
  FieldObject Objects[5] = {};
  int32_t Trailer[8] = {};  // the GameStateRecord's SpawnTrailer
};
constexpr void Transfer(auto& io, RecordRef<SpawnRecord> auto& r) {
  io(r.Slots), io(r.Objects), io(r.Trailer);
}
static_assert(sizeof(SpawnRecord) == 232 && WireSize<SpawnRecord>() == 232);
static_assert(offsetof(SpawnRecord, Objects) == 20);
static_assert(offsetof(SpawnRecord, Trailer) == 200);
const char* FindRangeFault(const SpawnRecord& r);

// GM_ITEM_AWARD in: the seat buys an item kind 14-18.
struct ItemAwardRecord {
  static constexpr char kWireName[] = "ItemAwardRecord";
  int32_t Seat = 0;
  int32_t Word1 = 0;
  int32_t Kind = 0;
  int32_t Words3[4] = {};
  int32_t Costs[5] = {};  // score taken, per item kind 14..18
};
constexpr void Transfer(auto& io, RecordRef<ItemAwardRecord> auto& r) {
  io(r.Seat), io(r.Word1), io(r.Kind), io(r.Words3), io(r.Costs);
}
static_assert(sizeof(ItemAwardRecord) == 48 && WireSize<ItemAwardRecord>() == 48);
static_assert(offsetof(ItemAwardRecord, Kind) == 8);
static_assert(offsetof(ItemAwardRecord, Costs) == 28);
inline constexpr int32_t kFirstAwardKind = 14;
inline constexpr int32_t kLastAwardKind = 18;
const char* FindRangeFault(const ItemAwardRecord& r);

// GM_ROPE_CUT in: two seats lose their catches, which fall back on the field.
struct RopeCutRecord {
  static constexpr char kWireName[] = "RopeCutRecord";
  int32_t Seats[2] = {};
  int32_t Slots[2] = {};  // where each seat's catch falls back; negative = none
  FieldObject Objects[2] = {};
};
constexpr void Transfer(auto& io, RecordRef<RopeCutRecord> auto& r) {
  io(r.Seats), io(r.Slots), io(r.Objects);
}
static_assert(sizeof(RopeCutRecord) == 88 && WireSize<RopeCutRecord>() == 88);
static_assert(offsetof(RopeCutRecord, Slots) == 8);
static_assert(offsetof(RopeCutRecord, Objects) == 16);
const char* FindRangeFault(const RopeCutRecord& r);

// GM_FREEZE_OVER. Out is the first two words {seat, kind on the hook}.
struct FreezeOverRecord {
  static constexpr char kWireName[] = "FreezeOverRecord";
  int32_t Seat = 0;
  int32_t Kind = 0;  // -1 none
  int32_t PullSpeed = 0;
};
constexpr void Transfer(auto& io, RecordRef<FreezeOverRecord> auto& r) {
  io(r.Seat), io(r.Kind), io(r.PullSpeed);
}
static_assert(sizeof(FreezeOverRecord) == 12 && WireSize<FreezeOverRecord>() == 12);
static_assert(offsetof(FreezeOverRecord, Kind) == 4);
static_assert(offsetof(FreezeOverRecord, PullSpeed) == 8);
inline constexpr size_t kFreezeOverRequestSize = 8;
const char* FindRangeFault(const FreezeOverRecord& r);

// GM_BOSS_SYNC. Out {wall flags, x, y, 0, angle, sync word};
// in {not read, x, y, BossDirection, angle, BossNextDirection}.
struct BossSyncRecord {
  static constexpr char kWireName[] = "BossSyncRecord";
  int32_t WallFlags = 0;  // 1 top, 2 bottom, 4 left, 8 right
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Direction = 0;
  int32_t Angle = 0;       // degrees
  int32_t NextDirection = 0;
};
constexpr void Transfer(auto& io, RecordRef<BossSyncRecord> auto& r) {
  io(r.WallFlags), io(r.X), io(r.Y), io(r.Direction), io(r.Angle), io(r.NextDirection);
}
static_assert(sizeof(BossSyncRecord) == 24 && WireSize<BossSyncRecord>() == 24);
static_assert(offsetof(BossSyncRecord, X) == 4);
static_assert(offsetof(BossSyncRecord, Y) == 8);
static_assert(offsetof(BossSyncRecord, Direction) == 12);
static_assert(offsetof(BossSyncRecord, Angle) == 16);
static_assert(offsetof(BossSyncRecord, NextDirection) == 20);
