/*
 * Loads the seating of one table from an ini file and looks users up in it. ReadTableFile checks
 * the file and its [Table] keys first, then reads the chairs, then the lookers-on, and each user
 * passes the same checks of id and name. It stops at the first fault and may leave `out` partly
 * filled, so the result counts only after true.
 */
#include "tools/table-file/table_file.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/ini_file.h"

namespace {

// One user's section; false with `error` when it is present but wrong.
bool ReadUser(const platform::IniFile& ini, const std::string& section, TableFileUser& user,
              std::string& error) {
  user.userId = ini.GetInt(section, "UserId", 0);
  if (user.userId == 0) {
    error = section + ": UserId missing or 0";
    return false;
  }
  user.name = ini.Find(section, "Name").value_or("");
  // The limit is in bytes: 15 Chinese characters of two GBK bytes each (30 bytes) fit, 16 do not.
  if (user.name.size() > TableFileUser::kMaxNameBytes) {
    error = section + ": Name longer than 31 bytes";
    return false;
  }
  user.gender = ini.GetInt(section, "Gender", 0) != 0 ? 1 : 0;
  return true;
}

// UserId alone decides: a [Chair1] with just a Name counts as an empty chair.
bool HasSection(const platform::IniFile& ini, const std::string& section) {
  return ini.Find(section, "UserId").has_value();
}

}  // namespace

const TableFileUser* TableFile::FindUser(int32_t userId) const {
  for (const auto* list : {&players, &lookers}) {
    for (const TableFileUser& user : *list) {
      if (user.userId == userId) return &user;
    }
  }
  return nullptr;
}

// Searches by chair number because `players` has no gaps: with only chairs 0 and 2 taken, chair 2
// is players[1].
const TableFileUser* TableFile::PlayerAt(int32_t chair) const {
  for (const TableFileUser& user : players) {
    if (user.chair == chair) return &user;
  }
  return nullptr;
}

bool ReadTableFile(const platform::NativePath& path, TableFile& out, std::string& error) {
  out = TableFile{};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path.str(), ec)) {
    error = "cannot read " + path.str();
    return false;
  }
  const platform::IniFile ini = platform::IniFile::Load(path);
  if (!ini.Find("Table", "Room") || !ini.Find("Table", "Table")) {
    error = "[Table] needs Room and Table";
    return false;
  }
  out.roomId = ini.GetInt("Table", "Room", 0);
  out.tableNo = ini.GetInt("Table", "Table", 0);

  std::set<int32_t> ids;
  auto take = [&](TableFileUser& user, const std::string& section) {
    if (!ReadUser(ini, section, user, error)) return false;
    // Both loops share `ids`, so a looker-on cannot reuse a player's id either.
    if (!ids.insert(user.userId).second) {
      error = section + ": user " + std::to_string(user.userId) + " named twice";
      return false;
    }
    return true;
  };
  for (int chair = 0; chair < TableFile::kChairs; ++chair) {
    const std::string section = "Chair" + std::to_string(chair);
    if (!HasSection(ini, section)) continue;
    TableFileUser user;
    user.chair = chair;
    if (!take(user, section)) return false;
    out.players.push_back(user);
  }
  for (int i = 0; i < TableFile::kMaxLookers; ++i) {
    const std::string section = "Looker" + std::to_string(i);
    // Unlike an empty chair, a missing number ends the list: Looker2 is not read without Looker1.
    if (!HasSection(ini, section)) break;
    TableFileUser user;
    user.lookerOn = true;
    // The default of -1 makes a missing Chair fail the range check instead of passing as chair 0.
    user.chair = ini.GetInt(section, "Chair", -1);
    if (user.chair < 0 || user.chair >= TableFile::kChairs) {
      error = section + ": Chair must be 0-2";
      return false;
    }
    if (!take(user, section)) return false;
    out.lookers.push_back(user);
  }
  return true;
}
