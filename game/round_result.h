/*
 * Lays a round's settlement out as 156 consecutive int32 words and moves it to and from the wire
 * field by field. Transfer drives the writer, the reader and the size check alike, so its field
 * order is the wire order. ReadRecord decodes into a temporary, runs FindRangeFault on it and
 * hands the record over only when that returns null. The assertions pin every field to its word,
 * so an inserted or resized field stops the build.
 */
#pragma once
// The result of one round: the table model's settlement (words 0-139, its
// 560-byte form) followed by the hook game's own words (140-155).

#include <cstddef>
#include <cstdint>

#include "game/game_limits.h"
#include "game/record_io.h"

// Bytes of the table model's part of the record.
inline constexpr size_t kTableModelResultSize = 560;

struct RoundResultRecord {
  static constexpr char kWireName[] = "RoundResultRecord";

  int32_t ResultKind = 0;  // end reason; 2 = draw
  int32_t ResultFlags = 0;
  int32_t ChairCount = 0;
  int32_t RoundCounter = 0;
  int32_t CurrentChair = 0;
  int32_t Teams[8] = {};
  int32_t WinningSide = 0;
  int32_t Points[8] = {};
  int32_t RoundGroups[16] = {};
  int32_t BaseScore = 0;
  int32_t SecondBaseScore = 0;
  int32_t ChairScores[8] = {};
  int32_t Deposits[8] = {};
  int32_t GroupBase[8] = {};        // round group value x base score
  int32_t GroupSecondBase[8] = {};  // round group value x second base score
  int32_t Money[8] = {};            // positive: the chair won
  int32_t SecondMoney[8] = {};
  int32_t Fees[8] = {};
  int32_t Levels[8] = {};
  // Fills words 104 to 139: 36 words of 4 bytes carry the offset from 416 to 560, where SeatScore
  // starts. They travel on the wire like the rest, so another length here would shift every field
  // behind them.
  int32_t Reserved104[36] = {};
  int32_t SeatScore[3] = {};
  int32_t SeatHits[3] = {};
  int32_t SeatTries[3] = {};
  int32_t RankOrder[3] = {};  // seats by final score, winner first
  int32_t HeroPending = 0;    // hero round not yet won
  int32_t Reserved153[3] = {};
};

// The comma operators run left to right, so the fields pass through io in exactly this order. The
// size check adds up widths only: exchanging two arrays of equal length here, say Money and
// SecondMoney, still gives 624 and compiles, yet swaps them on the wire.
constexpr void Transfer(auto& io, RecordRef<RoundResultRecord> auto& r) {
  io(r.ResultKind), io(r.ResultFlags), io(r.ChairCount), io(r.RoundCounter), io(r.CurrentChair),
      io(r.Teams), io(r.WinningSide), io(r.Points), io(r.RoundGroups), io(r.BaseScore),
      io(r.SecondBaseScore), io(r.ChairScores), io(r.Deposits), io(r.GroupBase),
      io(r.GroupSecondBase), io(r.Money), io(r.SecondMoney), io(r.Fees), io(r.Levels),
      io(r.Reserved104), io(r.SeatScore), io(r.SeatHits), io(r.SeatTries), io(r.RankOrder),
      io(r.HeroPending), io(r.Reserved153);
}

// All fields are int32, so there is no padding, and 156 words x 4 bytes give 624 both in memory
// and on the wire.
static_assert(sizeof(RoundResultRecord) == 624 && WireSize<RoundResultRecord>() == 624);
static_assert(offsetof(RoundResultRecord, ResultKind) == 4 * 0);
static_assert(offsetof(RoundResultRecord, ResultFlags) == 4 * 1);
static_assert(offsetof(RoundResultRecord, ChairCount) == 4 * 2);
static_assert(offsetof(RoundResultRecord, RoundCounter) == 4 * 3);
static_assert(offsetof(RoundResultRecord, CurrentChair) == 4 * 4);
static_assert(offsetof(RoundResultRecord, Teams) == 4 * 5);
static_assert(offsetof(RoundResultRecord, WinningSide) == 4 * 13);
static_assert(offsetof(RoundResultRecord, Points) == 4 * 14);
static_assert(offsetof(RoundResultRecord, RoundGroups) == 4 * 22);
static_assert(offsetof(RoundResultRecord, BaseScore) == 4 * 38);
static_assert(offsetof(RoundResultRecord, SecondBaseScore) == 4 * 39);
static_assert(offsetof(RoundResultRecord, ChairScores) == 4 * 40);
static_assert(offsetof(RoundResultRecord, Deposits) == 4 * 48);
static_assert(offsetof(RoundResultRecord, GroupBase) == 4 * 56);
static_assert(offsetof(RoundResultRecord, GroupSecondBase) == 4 * 64);
static_assert(offsetof(RoundResultRecord, Money) == 4 * 72);
static_assert(offsetof(RoundResultRecord, SecondMoney) == 4 * 80);
static_assert(offsetof(RoundResultRecord, Fees) == 4 * 88);
static_assert(offsetof(RoundResultRecord, Levels) == 4 * 96);
static_assert(offsetof(RoundResultRecord, Reserved104) == 4 * 104);
static_assert(offsetof(RoundResultRecord, SeatScore) == 4 * 140);
static_assert(offsetof(RoundResultRecord, SeatHits) == 4 * 143);
static_assert(offsetof(RoundResultRecord, SeatTries) == 4 * 146);
static_assert(offsetof(RoundResultRecord, RankOrder) == 4 * 149);
static_assert(offsetof(RoundResultRecord, HeroPending) == 4 * 152);
static_assert(offsetof(RoundResultRecord, Reserved153) == 4 * 153);
static_assert(offsetof(RoundResultRecord, SeatScore) == kTableModelResultSize);

// RankOrder names seats; a record ranking anything else is refused.
inline const char* FindRangeFault(const RoundResultRecord& record) {
  // Each entry is tested for range by itself; two entries naming the same seat pass.
  for (int32_t seat : record.RankOrder) {
    if (!IsSeat(seat)) return "RankOrder";
  }
  return nullptr;
}
