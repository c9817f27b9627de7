/*
 * Covers the table's records as bytes and their resets. RecordBytes turns a record into its wire
 * form and ReadRecord turns it back, but only if the bytes are long enough and the checked words
 * are in range; a refusal returns false and logs one line. The reset tests spoil a filled sample,
 * reset it and compare the outcome with a record built by hand. Comparing whole byte images makes
 * a field that was forgotten in a reset show up.
 */
#include "game/table_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/round_result.h"
#include "tests/game/log_capture.h"
#include "tests/game/wire_pattern.h"

namespace {

// A record's field list and its layout have to be changed together.
TEST(TableStateRecords, FieldListsFollowTheLayouts) {
  EXPECT_TRUE(FieldListMatchesLayout<FieldObject>());
  EXPECT_TRUE(FieldListMatchesLayout<GameStateRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<SeatStateRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<TableStateRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<LocalTableStateRecord>());
  EXPECT_TRUE(FieldListMatchesLayout<RoundResultRecord>());
}

TEST(TableStateRecords, WiresLittleEndianIntegersAndDoubles) {
  SeatStateRecord seat;
  seat.DelayMs = 0x01020304;
  seat.CaughtKind = -1;
  seat.PullSpeed = 20.0;  // 0x4034000000000000
  const auto bytes = RecordBytes(seat);
  // The low byte comes first, so 0x01020304 starts with 04. The offsets are part of the format:
  // the caught kind begins at byte 36 and the pull speed at byte 48, with the double's top bytes
  // 40 34 at 55 and 54.
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_EQ(bytes[36], 0xFF);
  EXPECT_EQ(bytes[39], 0xFF);
  EXPECT_EQ(bytes[48], 0x00);
  EXPECT_EQ(bytes[54], 0x34);
  EXPECT_EQ(bytes[55], 0x40);
}

LocalTableStateRecord SampleLocalState() {
  LocalTableStateRecord local;
  // The reset has to come first, as it would wipe the title, objects and seats set below. It also
  // marks the other slots free.
  ResetTableState(local.Table);
  std::strcpy(local.Table.Game.LevelTitle, "#b标准关");
  local.Table.RoundNo = 7;
  local.Table.StatusFlags = 1;
  local.Table.Game.Objects[4] = {3, 287, 473, 45, 5000, 5100, 2, 17, 1};
  local.Table.Game.ObjectCount = 1;
  local.Table.Seats[2].Score = 1234;
  local.Table.Seats[2].PullSpeed = 6.0;
  local.Table.SwingSpeedFactor = 12;
  local.Table.FortuneRoom = 1;
  // The money totals lie outside Table, so only the local form carries them.
  local.MoneyTotals[0] = -50;
  local.MoneyTotals[2] = 80;
  local.SecondMoneyTotals[1] = 9;
  return local;
}

TEST(TableStateRecords, LocalFormReadsAsTheServerForm) {
  const LocalTableStateRecord local = SampleLocalState();
  const auto localBytes = RecordBytes(local);
  const auto serverBytes = RecordBytes(local.Table);
  // The local record begins with the complete server record of 1920 bytes, and its own words
  // follow.
  ASSERT_EQ(std::memcmp(localBytes.data(), serverBytes.data(), 1920), 0);

  TableStateRecord server;
  // A longer input is accepted: the server form reads its 1920 bytes and ignores the rest.
  ASSERT_TRUE(ReadRecord(localBytes, server));
  EXPECT_EQ(RecordBytes(server), serverBytes);
  EXPECT_STREQ(server.Game.LevelTitle, "#b标准关");
  EXPECT_EQ(server.Game.Objects[4].Radius, 45);
  EXPECT_EQ(server.Seats[2].PullSpeed, 6.0);
  EXPECT_EQ(server.FortuneRoom, 1);

  LocalTableStateRecord back;
  ASSERT_TRUE(ReadRecord(localBytes, back));
  EXPECT_EQ(back.MoneyTotals[0], -50);
  EXPECT_EQ(back.MoneyTotals[2], 80);
  EXPECT_EQ(back.SecondMoneyTotals[1], 9);
}

TEST(TableStateRecords, ShortRecordIsRefusedAndLogged) {
  LogCapture log;
  const auto bytes = RecordBytes(SampleLocalState());
  TableStateRecord server;
  server.RoundNo = 99;
  // One byte short of the server form.
  EXPECT_FALSE(ReadRecord(std::span(bytes).first(1919), server));
  EXPECT_EQ(server.RoundNo, 99);  // untouched, never partly filled

  LocalTableStateRecord local;
  // The 1920 bytes that suffice for the server form are too few for the local one, which needs its
  // money totals as well.
  EXPECT_FALSE(ReadRecord(std::span(bytes).first(1920), local));
  RoundResultRecord result;
  EXPECT_FALSE(ReadRecord(std::span(bytes).first(560), result));
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_NE(log.Lines()[0].find("TableStateRecord"), std::string::npos);
  EXPECT_NE(log.Lines()[2].find("560"), std::string::npos);
}

TEST(TableStateRecords, IndexWordsOutOfRangeAreRefused) {
  struct Case {
    const char* name;
    void (*spoil)(TableStateRecord&);
  };
  // Each case spoils a single rule in an otherwise valid table. The position, speed and walk cases
  // set kind 0 because those words are checked only in an occupied slot, whereas the kind itself
  // is checked even in slots beyond the object count.
  const Case cases[] = {
      {"object kind 38", [](TableStateRecord& t) { t.Game.Objects[3].Kind = 38; }},
      {"object kind -2", [](TableStateRecord& t) { t.Game.Objects[0].Kind = -2; }},
      {"free slot 37 with kind 99", [](TableStateRecord& t) { t.Game.Objects[37].Kind = 99; }},
      {"caught kind 38", [](TableStateRecord& t) { t.Seats[1].CaughtKind = 38; }},
      {"gem slot -1", [](TableStateRecord& t) { t.Seats[0].GemSlots[2] = -1; }},
      {"unterminated title", [](TableStateRecord& t) { std::memset(t.Game.LevelTitle, 'a', 32); }},
      // Past these the scene's sums of positions and steps would leave int.
      {"object beyond the field's reach", [](TableStateRecord& t) { t.Game.Objects[1] = {0, kFieldReach + 1}; }},
      {"object below the field's reach", [](TableStateRecord& t) { t.Game.Objects[1] = {0, 0, -kFieldReach - 1}; }},
      {"walker too fast", [](TableStateRecord& t) { t.Game.Objects[1] = {.Kind = 0, .Speed = 0x64000000}; }},
      {"walk phase 160", [](TableStateRecord& t) { t.Game.Objects[1] = {.Kind = 0, .WalkPhase = 160}; }},
      {"walk phase -1", [](TableStateRecord& t) { t.Game.Objects[1] = {.Kind = 0, .WalkPhase = -1}; }},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the count at one line per refusal.
    LogCapture log;
    TableStateRecord table = SampleLocalState().Table;
    c.spoil(table);
    TableStateRecord read;
    EXPECT_FALSE(ReadRecord(RecordBytes(table), read)) << c.name;
    EXPECT_EQ(log.Lines().size(), 1u) << c.name;
  }

  // The limits themselves are accepted: kind 37, the field's reach in both directions, the top
  // walking speed and walk phase 159.
  TableStateRecord edges = SampleLocalState().Table;
  edges.Game.Objects[0].Kind = 37;
  edges.Seats[0].CaughtKind = 36;
  edges.Seats[0].GemSlots[0] = 13;
  edges.Game.Objects[1] = {.Kind = 0, .X = -kFieldReach, .Y = kFieldReach, .Speed = kMaxWalkSpeed, .WalkPhase = 159};
  // Kind -1 frees the slot, so its other words may hold anything, even values that would be
  // refused in an occupied one.
  edges.Game.Objects[2] = {.Kind = -1, .X = INT32_MAX, .Speed = INT32_MAX, .WalkPhase = -5};  // a free slot
  TableStateRecord read;
  EXPECT_TRUE(ReadRecord(RecordBytes(edges), read));
}

TEST(TableStateRecords, RankOrderMustNameSeats) {
  LogCapture log;
  RoundResultRecord result;
  // The ranks name seats 0 to 2 and may come in any order.
  result.RankOrder[0] = 2;
  result.RankOrder[1] = 0;
  result.RankOrder[2] = 1;
  result.HeroPending = 1;
  RoundResultRecord read;
  ASSERT_TRUE(ReadRecord(RecordBytes(result), read));
  EXPECT_EQ(read.RankOrder[0], 2);
  EXPECT_EQ(read.HeroPending, 1);

  for (int32_t bad : {3, -1}) {
    result.RankOrder[1] = bad;
    EXPECT_FALSE(ReadRecord(RecordBytes(result), read)) << bad;
  }
  // Only the two refusals have logged; the good record added no line.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(TableStateResets, GameResetKeepsOnlyTheLevelMode) {
  GameStateRecord game = SampleLocalState().Table.Game;
  game.LevelMode = 2;
  game.HeroVariant = 1;
  game.BossNextDirection = 3;
  // Slot 21 lies past the 20 slots a hook searches, so the reset has to clear the whole array.
  game.Objects[21].Kind = 5;
  ResetGameState(game);

  GameStateRecord expected;
  expected.LevelMode = 2;
  for (FieldObject& object : expected.Objects) {
    object.Kind = -1;
    object.Catchable = 1;
  }
  // These eight words do not reset to zero and are therefore set in the expected record too.
  const int32_t trailer[8] = {-1, -1, -1, 500, 500, 600, 600, 500};
  std::memcpy(expected.SpawnTrailer, trailer, sizeof trailer);
  EXPECT_EQ(RecordBytes(game), RecordBytes(expected));
}

TEST(TableStateResets, SeatResetGivesTheIdleHook) {
  SeatStateRecord seat = SampleLocalState().Table.Seats[2];
  seat.Dynamite = 3;
  seat.GemSlots[1] = 9;
  seat.RulesWords[2] = 4;
  ResetSeatState(seat);

  // The fields not set here keep their defaults, so dynamite, gem slots and rules words must all
  // be cleared. An idle hook has caught nothing (-1) and gets its starting speeds and shot time
  // back.
  SeatStateRecord expected;
  expected.CaughtKind = -1;
  expected.PullSpeed = 20.0;
  expected.FireSpeed = 10;
  expected.ShotMs = 4000;
  expected.GemFrame = -1;
  EXPECT_EQ(RecordBytes(seat), RecordBytes(expected));
}

TEST(TableStateResets, TableResetLeavesTheTableModelWords) {
  TableStateRecord table = SampleLocalState().Table;
  ResetTableState(table);
  // The round number and the swing factor survive, while the game and the seats inside the table
  // are reset. A caller who wants those two words changed has to set them separately.
  EXPECT_EQ(table.RoundNo, 7);
  EXPECT_EQ(table.SwingSpeedFactor, 12);
  EXPECT_EQ(table.Game.Objects[4].Kind, -1);
  EXPECT_EQ(table.Game.LevelTitle[0], 0);
  for (const SeatStateRecord& seat : table.Seats) {
    EXPECT_EQ(seat.Score, 0);
    EXPECT_EQ(seat.PullSpeed, 20.0);
  }
}

}  // namespace
