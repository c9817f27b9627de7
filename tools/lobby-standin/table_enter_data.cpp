/*
 * Copies a parsed table file into enter data: the table number, then one record for each player
 * and looker-on in the file's order. Fields not assigned here keep their defaults.
 */
#include "tools/lobby-standin/table_enter_data.h"

namespace {

PlayerRecord RecordOf(const TableFileUser& user) {
  PlayerRecord record;
  record.UserId = user.userId;
  record.Chair = user.chair;
  record.Gender = user.gender;
  record.LookerOn = user.lookerOn ? 1 : 0;
  SetRecordText(record.UserName, user.name);
  return record;
}

}  // namespace

EnterData EnterDataFromTable(const TableFile& table) {
  EnterData enter;
  enter.table.TableNo = table.tableNo;
  for (const TableFileUser& user : table.players) enter.players.push_back(RecordOf(user));
  for (const TableFileUser& user : table.lookers) enter.lookers.push_back(RecordOf(user));
  return enter;
}
