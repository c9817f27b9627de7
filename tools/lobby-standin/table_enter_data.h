#pragma once
// The enter data the lobby hands every client of a table described by a
// table file: the same room, table, players and lookers-on the table server
// keeps, so both agree on who sits where.

#include "client/enter_data.h"
#include "tools/table-file/table_file.h"

EnterData EnterDataFromTable(const TableFile& table);
