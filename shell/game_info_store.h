#pragma once
// The last table state and round result the server sent, where the game
// scene reads them. The table area is also where the enter and resync
// answers land (the application's enter-answer buffer); it is read into the
// table state once an answer has landed. All of it starts zeroed.
// UI thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/round_result.h"
#include "game/table_state.h"

class GameInfoStore {
 public:
  static constexpr size_t kTableAreaBytes = sizeof(LocalTableStateRecord);  // 1960
  static constexpr size_t kTableRecordBytes = sizeof(TableStateRecord);     // 1920
  static constexpr size_t kResultRecordBytes = sizeof(RoundResultRecord);   // 624

  // The landing place of the enter and resync answers.
  std::span<uint8_t> EnterAnswerArea() { return area_; }
  // Reads what landed in the area into the table state. A state with an
  // index out of range is refused (false, with a log line) and the table
  // state stays as it was.
  bool TakeEnterAnswerArea();

  // The server's table state (a new round, a table-info notification): false,
  // nothing changed, when it is shorter than its 1920 bytes or out of range.
  bool SetTableRecord(std::span<const uint8_t> data);
  // The round result: false, nothing changed, when shorter than 624 bytes.
  bool SetResultRecord(std::span<const uint8_t> data);

  TableStateRecord& GetTableRecord() { return table_.Table; }
  const TableStateRecord& GetTableRecord() const { return table_.Table; }
  // The area as the rules' local form: the table state and the seats' totals.
  LocalTableStateRecord& GetLocalTableRecord() { return table_; }
  RoundResultRecord& GetResultRecord() { return result_; }
  const RoundResultRecord& GetResultRecord() const { return result_; }

  bool IsRoundRunning() const { return (table_.Table.StatusFlags & 1) != 0; }
  int32_t GetWord48() const { return table_.Table.AllChairsFlag4000; }
  int32_t GetStatusFlags() const { return table_.Table.StatusFlags; }
  void SetStatusFlags(int32_t flags) { table_.Table.StatusFlags = flags; }
  int32_t GetRoundNo() const { return table_.Table.RoundNo; }
  int32_t GetSecondBaseScore() const { return table_.Table.SecondBaseScore; }
  int32_t GetBaseScore() const { return table_.Table.BaseScore; }
  void SetWord56(int32_t value) { table_.Table.ActiveChair = value; }
  int32_t GetWord56() const { return table_.Table.ActiveChair; }
  int32_t GetWord52() const { return table_.Table.CurrentChair; }
  int32_t GetWord64() const { return table_.Table.Word64; }
  int32_t GetChairCount() const { return table_.Table.ChairCount; }
  uint32_t GetRoundLengthSeconds() const { return static_cast<uint32_t>(table_.Table.Game.RoundLengthMs) / 1000; }
  uint32_t GetPlayedSeconds() const { return static_cast<uint32_t>(table_.Table.Game.PlayedMs) / 1000; }

  // Set by the look notice, cleared by the game scene.
  int32_t GetLookFlag() const { return lookFlag_; }
  void SetLookFlag(int32_t flag) { lookFlag_ = flag; }

 private:
  std::array<uint8_t, kTableAreaBytes> area_{};
  LocalTableStateRecord table_{};
  RoundResultRecord result_{};
  int32_t lookFlag_ = 0;
};
