#include "shell/game_info_store.h"

#include <algorithm>

#include "game/record_io.h"

bool GameInfoStore::TakeEnterAnswerArea() { return ReadRecord<LocalTableStateRecord>(area_, table_); }

bool GameInfoStore::SetTableRecord(std::span<const uint8_t> data) {
  TableStateRecord record;
  if (!ReadRecord(data, record)) return false;
  table_.Table = record;
  // The area keeps the bytes too, so that a later read of it sees this state.
  std::copy_n(data.begin(), kTableRecordBytes, area_.begin());
  return true;
}

bool GameInfoStore::SetResultRecord(std::span<const uint8_t> data) { return ReadRecord(data, result_); }
