#pragma once
// The seats of one table for local and end-to-end play, shared by the lobby
// stand-in (which hands each client its enter data) and the table server
// (which keeps each chair for its user). An ini file in GBK, like every ini
// file of the program:
//
//   [Table]
//   Room=9            room id, the rules' per-room settings are keyed by it
//   Table=4           table number
//   [Chair0]          one section per seated chair, Chair0 to Chair2
//   UserId=5001       non-zero, unique within the file
//   Name=...          at most 31 bytes
//   Gender=0          optional: 0 male, 1 female
//   [Looker0]         lookers-on, Looker0, Looker1, ... without gaps
//   UserId=5004
//   Name=...
//   Chair=1           the chair watched

#include <cstdint>
#include <string>
#include <vector>

#include "platform/path.h"

struct TableFileUser {
  static constexpr size_t kMaxNameBytes = 31;

  int32_t chair = 0;
  int32_t userId = 0;
  std::string name;  // GBK
  int32_t gender = 0;
  bool lookerOn = false;
};

struct TableFile {
  static constexpr int kChairs = 3;
  static constexpr int kMaxLookers = 64;

  int32_t roomId = 0;
  int32_t tableNo = 0;
  std::vector<TableFileUser> players;  // in chair order
  std::vector<TableFileUser> lookers;

  // The player or looker-on with this id, or null.
  const TableFileUser* FindUser(int32_t userId) const;
  // The player of the chair, or null.
  const TableFileUser* PlayerAt(int32_t chair) const;
};

// False, with a reason in `error`, for a file that cannot be read, has no
// [Table] section, or names a user twice, a user id 0, a chair outside 0-2
// or a name that is too long.
bool ReadTableFile(const platform::NativePath& path, TableFile& out, std::string& error);
