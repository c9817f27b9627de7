#pragma once
// The state of one table of the hook game as the server sends it: the round
// (level, clock, field objects, boss) and the three seats. Wire layouts, all
// little-endian; every offset below is part of the format.

#include <cstddef>
#include <cstdint>

#include "game/game_limits.h"
#include "game/record_io.h"

struct FieldObject {
  static constexpr char kWireName[] = "FieldObject";

  int32_t Kind = 0;        // catalogue index; -1 free slot; 36 the boss
  int32_t X = 0;           // centre in play-area pixels, 0-780
  int32_t Y = 0;           // 0-710
  int32_t Radius = 0;      // the catalogue radius, copied at placement
  int32_t AppearMs = 0;    // the hook ignores the object for its first 1000 ms
  int32_t LastMoveMs = 0;
  int32_t Speed = 0;       // pixels per 30 ms step; 0 or less = still
  int32_t WalkPhase = 0;   // 0-159
  int32_t Catchable = 0;   // 0 after the server refused a grab of it
};

constexpr void Transfer(auto& io, RecordRef<FieldObject> auto& r) {
  io(r.Kind), io(r.X), io(r.Y), io(r.Radius), io(r.AppearMs), io(r.LastMoveMs), io(r.Speed),
      io(r.WalkPhase), io(r.Catchable);
}

static_assert(sizeof(FieldObject) == 36 && WireSize<FieldObject>() == 36);
static_assert(offsetof(FieldObject, Kind) == 0);
static_assert(offsetof(FieldObject, X) == 4);
static_assert(offsetof(FieldObject, Y) == 8);
static_assert(offsetof(FieldObject, Radius) == 12);
static_assert(offsetof(FieldObject, AppearMs) == 16);
static_assert(offsetof(FieldObject, LastMoveMs) == 20);
static_assert(offsetof(FieldObject, Speed) == 24);
static_assert(offsetof(FieldObject, WalkPhase) == 28);
static_assert(offsetof(FieldObject, Catchable) == 32);

// How far off the play area an object may stand, how fast it may walk a
// 30 ms step and the length of its walk cycle: no server goes near them, and
// beyond them the scene's sums would pass the int range.
inline constexpr int32_t kFieldReach = 1 << 20;
inline constexpr int32_t kMaxWalkSpeed = 1 << 10;
inline constexpr int32_t kWalkCycleSteps = 160;
constexpr bool IsWithinFieldReach(int32_t v) { return v >= -kFieldReach && v <= kFieldReach; }

// The kind, and for an object in its slot the position, speed and walk phase.
const char* FindRangeFault(const FieldObject& object);

struct GameStateRecord {
  static constexpr char kWireName[] = "GameStateRecord";

  char LevelTitle[32] = {};  // NUL-terminated, chat markup
  int32_t PlayedMs = 0;      // under 4000 the round is still in its intro
  int32_t RoundLengthMs = 0;
  int32_t TargetScore = 0;
  int32_t SceneNo = 0;       // 0-2: background and music
  int32_t LevelMode = 0;     // 0 standard, 1 doubled stakes, 2 hero mode
  int32_t LastSpawnMs = 0;
  int32_t SpawnPeriodS = 0;
  int32_t SpawnLimit = 0;    // the rules' spawn object limit
  FieldObject Objects[kFieldSlotCount] = {};
  int32_t ObjectCount = 0;
  int32_t BossDirection = 0;  // 0 up, 1 down, 2 left, 3 right
  int32_t HeroObjectsLeft = 0;
  int32_t HeroVariant = 0;    // non-zero: the variant in which the boss does not turn
  int32_t BossNextDirection = 0;  // -1 none
  int32_t SpawnTrailer[8] = {};   // copied from every spawn message, not interpreted
};

constexpr void Transfer(auto& io, RecordRef<GameStateRecord> auto& r) {
  io(r.LevelTitle), io(r.PlayedMs), io(r.RoundLengthMs), io(r.TargetScore), io(r.SceneNo),
      io(r.LevelMode), io(r.LastSpawnMs), io(r.SpawnPeriodS), io(r.SpawnLimit), io(r.Objects),
      io(r.ObjectCount), io(r.BossDirection), io(r.HeroObjectsLeft), io(r.HeroVariant),
      io(r.BossNextDirection), io(r.SpawnTrailer);
}

static_assert(sizeof(GameStateRecord) == 1484 && WireSize<GameStateRecord>() == 1484);
static_assert(offsetof(GameStateRecord, LevelTitle) == 0);
static_assert(offsetof(GameStateRecord, PlayedMs) == 32);
static_assert(offsetof(GameStateRecord, RoundLengthMs) == 36);
static_assert(offsetof(GameStateRecord, TargetScore) == 40);
static_assert(offsetof(GameStateRecord, SceneNo) == 44);
static_assert(offsetof(GameStateRecord, LevelMode) == 48);
static_assert(offsetof(GameStateRecord, LastSpawnMs) == 52);
static_assert(offsetof(GameStateRecord, SpawnPeriodS) == 56);
static_assert(offsetof(GameStateRecord, SpawnLimit) == 60);
static_assert(offsetof(GameStateRecord, Objects) == 64);
static_assert(offsetof(GameStateRecord, ObjectCount) == 1432);
static_assert(offsetof(GameStateRecord, BossDirection) == 1436);
static_assert(offsetof(GameStateRecord, HeroObjectsLeft) == 1440);
static_assert(offsetof(GameStateRecord, HeroVariant) == 1444);
static_assert(offsetof(GameStateRecord, BossNextDirection) == 1448);
static_assert(offsetof(GameStateRecord, SpawnTrailer) == 1452);

struct SeatStateRecord {
  static constexpr char kWireName[] = "SeatStateRecord";

  int32_t DelayMs = 0;  // average round trip of the seat's own client
  int32_t Score = 0;
  int32_t Tries = 0;
  int32_t Hits = 0;
  int32_t SeatX = 0;
  int32_t SeatY = 0;
  int32_t ShotMs = 0;
  int32_t HookState = 0;  // 0 none, 1 swinging, 2 shot, 3 pulling back a catch
  int32_t ShotPhase = 0;
  int32_t CaughtKind = 0;  // -1 none
  int32_t GrabRopeLength = 0;  // rope length at the grab, kept by the rules
  int32_t RulesWord11 = 0;
  double PullSpeed = 0;
  int32_t FireSpeed = 0;
  int32_t Dynamite = 0;    // sticks, 0-3
  int32_t GemSlots[3] = {};  // catalogue index of each gem; 0 empty
  int32_t Buff = 0;        // 1-4; 0 none
  int32_t BuffState = 0;   // catches left with the buff; 0 over
  int32_t RejectedClaims = 0;
  int32_t GemFrame = 0;    // gem colour of the frame, kind 7-13; -1 none
  int32_t RopeCutMs = 0;
  int32_t FrozenMs = 0;
  int32_t RulesWords[3] = {};
};

constexpr void Transfer(auto& io, RecordRef<SeatStateRecord> auto& r) {
  io(r.DelayMs), io(r.Score), io(r.Tries), io(r.Hits), io(r.SeatX), io(r.SeatY), io(r.ShotMs),
      io(r.HookState), io(r.ShotPhase), io(r.CaughtKind), io(r.GrabRopeLength), io(r.RulesWord11),
      io(r.PullSpeed), io(r.FireSpeed), io(r.Dynamite), io(r.GemSlots), io(r.Buff),
      io(r.BuffState), io(r.RejectedClaims), io(r.GemFrame), io(r.RopeCutMs), io(r.FrozenMs),
      io(r.RulesWords);
}

static_assert(sizeof(SeatStateRecord) == 112 && WireSize<SeatStateRecord>() == 112);
static_assert(offsetof(SeatStateRecord, DelayMs) == 0);
static_assert(offsetof(SeatStateRecord, Score) == 4);
static_assert(offsetof(SeatStateRecord, Tries) == 8);
static_assert(offsetof(SeatStateRecord, Hits) == 12);
static_assert(offsetof(SeatStateRecord, SeatX) == 16);
static_assert(offsetof(SeatStateRecord, SeatY) == 20);
static_assert(offsetof(SeatStateRecord, ShotMs) == 24);
static_assert(offsetof(SeatStateRecord, HookState) == 28);
static_assert(offsetof(SeatStateRecord, ShotPhase) == 32);
static_assert(offsetof(SeatStateRecord, CaughtKind) == 36);
static_assert(offsetof(SeatStateRecord, GrabRopeLength) == 40);
static_assert(offsetof(SeatStateRecord, RulesWord11) == 44);
static_assert(offsetof(SeatStateRecord, PullSpeed) == 48);
static_assert(offsetof(SeatStateRecord, FireSpeed) == 56);
static_assert(offsetof(SeatStateRecord, Dynamite) == 60);
static_assert(offsetof(SeatStateRecord, GemSlots) == 64);
static_assert(offsetof(SeatStateRecord, Buff) == 76);
static_assert(offsetof(SeatStateRecord, BuffState) == 80);
static_assert(offsetof(SeatStateRecord, RejectedClaims) == 84);
static_assert(offsetof(SeatStateRecord, GemFrame) == 88);
static_assert(offsetof(SeatStateRecord, RopeCutMs) == 92);
static_assert(offsetof(SeatStateRecord, FrozenMs) == 96);
static_assert(offsetof(SeatStateRecord, RulesWords) == 100);

// The server's form, 1920 bytes.
struct TableStateRecord {
  static constexpr char kWireName[] = "TableStateRecord";

  char TableWords[32] = {};  // the round's unique id text; not read by the game
  int32_t RoundNo = 0;
  int32_t SecondBaseScore = 0;
  int32_t BaseScore = 0;
  int32_t AllChairsFlag4 = 0;       // table model's all-chairs flags
  int32_t AllChairsFlag4000 = 0;
  int32_t CurrentChair = 0;
  int32_t ActiveChair = 0;
  int32_t StatusFlags = 0;   // bit 0: a round is running
  int32_t Word64 = 0;        // always 30
  int32_t ChairCount = 0;    // always 3
  GameStateRecord Game = {};
  int32_t Reserved1556 = 0;
  SeatStateRecord Seats[kSeatCount] = {};
  int32_t SwingSpeedFactor = 0;  // tenths; 0 normal speed
  int32_t FortuneRoom = 0;
  int32_t Reserved1904[4] = {};
};

constexpr void Transfer(auto& io, RecordRef<TableStateRecord> auto& r) {
  io(r.TableWords), io(r.RoundNo), io(r.SecondBaseScore), io(r.BaseScore), io(r.AllChairsFlag4),
      io(r.AllChairsFlag4000), io(r.CurrentChair), io(r.ActiveChair), io(r.StatusFlags),
      io(r.Word64), io(r.ChairCount), io(r.Game), io(r.Reserved1556), io(r.Seats),
      io(r.SwingSpeedFactor), io(r.FortuneRoom), io(r.Reserved1904);
}

static_assert(sizeof(TableStateRecord) == 1920 && WireSize<TableStateRecord>() == 1920);
static_assert(offsetof(TableStateRecord, TableWords) == 0);
static_assert(offsetof(TableStateRecord, RoundNo) == 32);
static_assert(offsetof(TableStateRecord, SecondBaseScore) == 36);
static_assert(offsetof(TableStateRecord, BaseScore) == 40);
static_assert(offsetof(TableStateRecord, AllChairsFlag4) == 44);
static_assert(offsetof(TableStateRecord, AllChairsFlag4000) == 48);
static_assert(offsetof(TableStateRecord, CurrentChair) == 52);
static_assert(offsetof(TableStateRecord, ActiveChair) == 56);
static_assert(offsetof(TableStateRecord, StatusFlags) == 60);
static_assert(offsetof(TableStateRecord, Word64) == 64);
static_assert(offsetof(TableStateRecord, ChairCount) == 68);
static_assert(offsetof(TableStateRecord, Game) == 72);
static_assert(offsetof(TableStateRecord, Reserved1556) == 1556);
static_assert(offsetof(TableStateRecord, Seats) == 1560);
static_assert(offsetof(TableStateRecord, SwingSpeedFactor) == 1896);
static_assert(offsetof(TableStateRecord, FortuneRoom) == 1900);
static_assert(offsetof(TableStateRecord, Reserved1904) == 1904);

// Kinds on the field and on the hooks, and gems in the slots, index the
// catalogue; a record holding any other value is refused.
const char* FindRangeFault(const TableStateRecord& record);

// The rules' local form, 1960 bytes: the server's form and the seats' running
// totals (the score board reads MoneyTotals from the table-enter answer).
struct LocalTableStateRecord {
  static constexpr char kWireName[] = "LocalTableStateRecord";

  TableStateRecord Table = {};
  int32_t MoneyTotals[kSeatCount] = {};
  int32_t SecondMoneyTotals[kSeatCount] = {};
  int32_t Reserved1944[4] = {};
};

constexpr void Transfer(auto& io, RecordRef<LocalTableStateRecord> auto& r) {
  io(r.Table), io(r.MoneyTotals), io(r.SecondMoneyTotals), io(r.Reserved1944);
}

static_assert(sizeof(LocalTableStateRecord) == 1960 && WireSize<LocalTableStateRecord>() == 1960);
static_assert(offsetof(LocalTableStateRecord, Table) == 0);
static_assert(offsetof(LocalTableStateRecord, MoneyTotals) == 1920);
static_assert(offsetof(LocalTableStateRecord, SecondMoneyTotals) == 1932);
static_assert(offsetof(LocalTableStateRecord, Reserved1944) == 1944);

inline const char* FindRangeFault(const LocalTableStateRecord& record) {
  return FindRangeFault(record.Table);
}

// New round: every word 0 but LevelMode; every slot free (Kind -1) and
// catchable; the spawn trailer at its start values.
void ResetGameState(GameStateRecord& game);
// Every word 0, then the idle hook: no catch, pull speed 20.0, fire speed 10,
// last shot at 4000 ms, no gem frame.
void ResetSeatState(SeatStateRecord& seat);
// The round part and all three seats; the table model's words are left alone.
void ResetTableState(TableStateRecord& table);
