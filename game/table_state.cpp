/*
 * Checks table records for values out of range and puts records back to their start values. The
 * table check runs the object check over the slots, then looks at the seats, and returns the name
 * of the first fault or nullptr. The resets nest in the same way, the table's over the round's and
 * the seats'.
 */
#include "game/table_state.h"

#include <cstring>

#include "game/mineral_catalogue.h"

const char* FindRangeFault(const FieldObject& object) {
  if (!IsMineralKindOrNone(object.Kind)) return "object Kind";
  if (object.Kind == -1) return nullptr;  // a free slot's other words are never read
  if (!IsWithinFieldReach(object.X) || !IsWithinFieldReach(object.Y)) return "object position";
  // Only the upper end is tested, since zero or a negative speed means standing still.
  if (object.Speed > kMaxWalkSpeed) return "object Speed";
  return object.WalkPhase >= 0 && object.WalkPhase < kWalkCycleSteps ? nullptr : "object WalkPhase";
}

const char* FindRangeFault(const TableStateRecord& record) {
  const GameStateRecord& game = record.Game;
  // The search stays within the 32 bytes, so a title that fills them without a NUL is refused.
  if (!std::memchr(game.LevelTitle, 0, sizeof game.LevelTitle)) return "LevelTitle terminator";
  for (const FieldObject& object : game.Objects) {
    if (const char* fault = FindRangeFault(object)) return fault;
  }
  for (const SeatStateRecord& seat : record.Seats) {
    if (!IsMineralKindOrNone(seat.CaughtKind)) return "seat CaughtKind";
    for (int32_t gem : seat.GemSlots) {
      if (!IsMineralKind(gem)) return "seat GemSlots";
    }
  }
  return nullptr;
}

void ResetGameState(GameStateRecord& game) {
  // Saved first, because the assignment below zeroes the whole record.
  const int32_t levelMode = game.LevelMode;
  game = GameStateRecord{};
  game.LevelMode = levelMode;
  // Zero would be a catalogue kind and not catchable, so each slot is marked free and catchable
  // explicitly.
  for (FieldObject& object : game.Objects) {
    object.Kind = -1;
    object.Catchable = 1;
  }
  const int32_t trailer[8] = {-1, -1, -1, 500, 500, 600, 600, 500};
  std::memcpy(game.SpawnTrailer, trailer, sizeof trailer);
}

void ResetSeatState(SeatStateRecord& seat) {
  seat = SeatStateRecord{};
  seat.CaughtKind = -1;
  seat.PullSpeed = 20.0;
  seat.FireSpeed = 10;
  seat.ShotMs = 4000;
  seat.GemFrame = -1;
}

void ResetTableState(TableStateRecord& table) {
  ResetGameState(table.Game);
  for (SeatStateRecord& seat : table.Seats) ResetSeatState(seat);
}
