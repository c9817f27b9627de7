/*
 * Reads the lobby's enter payload into an EnterData and writes one back in the same layout: room,
 * table, players, lookers-on, then a level list if the room's flag is set. The reader checks as it
 * goes, because the counts in the table record decide how many bytes must follow. A refusal at any
 * step returns nothing, so callers do not see a partly filled result.
 */
#include "client/enter_data.h"

#include <algorithm>

#include "client/text_helpers.h"
#include "game/game_log.h"
#include "platform/text.h"

std::optional<EnterData> ParseEnterData(std::span<const uint8_t> payload) {
  EnterData data;
  if (!ReadLobbyRecord(payload, data.room)) return std::nullopt;
  size_t at = sizeof(RoomInfo);
  // The offset is clamped because a subspan starting past the end is undefined.
  if (!ReadRecord(payload.subspan(std::min(at, payload.size())), data.table)) return std::nullopt;
  at += sizeof(TableInfo);

  const int32_t players = data.table.PlayerCount;
  const int32_t lookers = data.table.LookerCount;
  // The counts are bounded before the size is worked out, so a negative one cannot turn into a
  // huge size_t.
  if (players < 0 || static_cast<size_t>(players) > EnterData::kMaxPlayers || lookers < 0 ||
      static_cast<size_t>(lookers) > EnterData::kMaxLookers) {
    GameLog("EnterData refused: %d players and %d lookers-on", players, lookers);
    return std::nullopt;
  }
  const size_t needed = at + sizeof(PlayerRecord) * static_cast<size_t>(players + lookers) +
                        (data.room.LevelNameFlag != 0 ? EnterData::kLevelListBytes : 0);
  if (payload.size() < needed) {
    GameLog("EnterData refused: %zu bytes arrived, %zu announced", payload.size(), needed);
    return std::nullopt;
  }

  // Advances the shared `at`: the lookers-on start where the players ended, and afterwards `at`
  // points to the level list.
  auto readPlayers = [&](int32_t count, std::vector<PlayerRecord>& into) {
    for (int32_t i = 0; i < count; ++i, at += sizeof(PlayerRecord)) {
      PlayerRecord record;
      if (!ReadLobbyRecord(payload.subspan(at), record)) return false;
      into.push_back(record);
    }
    return true;
  };
  if (!readPlayers(players, data.players) || !readPlayers(lookers, data.lookers)) {
    return std::nullopt;
  }
  for (const PlayerRecord& player : data.players) {
    // Only players are checked, because TakeEnterData uses their chair as an array index and
    // stores lookers-on by list position.
    if (player.Chair < 0 || static_cast<size_t>(player.Chair) >= EnterData::kMaxPlayers) {
      GameLog("EnterData refused: a player in chair %d", player.Chair);
      return std::nullopt;
    }
  }

  if (data.room.LevelNameFlag != 0) {
    const auto list = payload.subspan(at, EnterData::kLevelListBytes);
    // Without a zero byte the text is the whole 360 bytes.
    const std::string text(list.begin(), std::find(list.begin(), list.end(), 0));
    for (std::string_view part : SplitBar(text, EnterData::kMaxLevelNames).fields) {
      // "A|B||C" gives names 0 and 1; C is dropped.
      if (part.empty()) break;
      data.levelNames.emplace_back(part);
    }
  }
  return data;
}

std::vector<uint8_t> WriteEnterData(const EnterData& data) {
  TableInfo table = data.table;
  // Set in a copy, so the caller's table stays as it was.
  table.PlayerCount = static_cast<int32_t>(data.players.size());
  table.LookerCount = static_cast<int32_t>(data.lookers.size());
  std::vector<uint8_t> out;
  auto append = [&](const auto& record) {
    const auto bytes = RecordBytes(record);
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  append(data.room);
  append(table);
  for (const PlayerRecord& player : data.players) append(player);
  for (const PlayerRecord& looker : data.lookers) append(looker);
  if (data.room.LevelNameFlag != 0) {
    std::string list;
    for (const std::string& name : data.levelNames) list += (list.empty() ? "" : "|") + name;
    // The resize pads with zeros to exactly 359 bytes, and the closing zero makes 360.
    list = std::string(platform::GbkCut(list, EnterData::kLevelListBytes - 1));
    list.resize(EnterData::kLevelListBytes - 1);
    out.insert(out.end(), list.begin(), list.end());
    out.push_back(0);
  }
  return out;
}
