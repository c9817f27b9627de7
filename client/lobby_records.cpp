#include "client/lobby_records.h"

#include <algorithm>

#include "client/text_helpers.h"
#include "game/game_log.h"
#include "platform/text.h"

namespace {

template <size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

// The name of the first text of `r` that has no terminator, or null.
const char* FindUnterminated(const RoomInfo& r) {
  if (!Terminated(r.AreaName)) return "AreaName";
  if (!Terminated(r.AdvertBaseUrl)) return "AdvertBaseUrl";
  if (!Terminated(r.NotifyBaseUrl)) return "NotifyBaseUrl";
  if (!Terminated(r.RoomName)) return "RoomName";
  return nullptr;
}
const char* FindUnterminated(const PlayerRecord& r) {
  if (!Terminated(r.UserName)) return "UserName";
  if (!Terminated(r.NickName)) return "NickName";
  if (!Terminated(r.LevelName)) return "LevelName";
  return nullptr;
}
const char* FindUnterminated(const PlayerLeftNotice&) { return nullptr; }
const char* FindUnterminated(const SignAnswer& r) {
  return Terminated(r.SignText) ? nullptr : "SignText";
}

template <class R>
bool ReadChecked(std::span<const uint8_t> in, R& out) {
  R record;
  if (!ReadRecord(in, record)) return false;
  if (const char* field = FindUnterminated(record)) {
    GameLog("%s refused: %s has no terminator", R::kWireName, field);
    return false;
  }
  out = record;
  return true;
}

}  // namespace

bool ReadLobbyRecord(std::span<const uint8_t> in, RoomInfo& out) { return ReadChecked(in, out); }
bool ReadLobbyRecord(std::span<const uint8_t> in, PlayerRecord& out) { return ReadChecked(in, out); }
bool ReadLobbyRecord(std::span<const uint8_t> in, PlayerLeftNotice& out) {
  return ReadChecked(in, out);
}
bool ReadLobbyRecord(std::span<const uint8_t> in, SignAnswer& out) { return ReadChecked(in, out); }

std::optional<EnterData> ParseEnterData(std::span<const uint8_t> payload) {
  EnterData data;
  if (!ReadLobbyRecord(payload, data.room)) return std::nullopt;
  size_t at = sizeof(RoomInfo);
  if (!ReadRecord(payload.subspan(std::min(at, payload.size())), data.table)) return std::nullopt;
  at += sizeof(TableInfo);

  const int32_t players = data.table.PlayerCount;
  const int32_t lookers = data.table.LookerCount;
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
    if (player.Chair < 0 || static_cast<size_t>(player.Chair) >= EnterData::kMaxPlayers) {
      GameLog("EnterData refused: a player in chair %d", player.Chair);
      return std::nullopt;
    }
  }

  if (data.room.LevelNameFlag != 0) {
    const auto list = payload.subspan(at, EnterData::kLevelListBytes);
    const std::string text(list.begin(), std::find(list.begin(), list.end(), 0));
    for (std::string_view part : SplitBar(text, EnterData::kMaxLevelNames).fields) {
      if (part.empty()) break;
      data.levelNames.emplace_back(part);
    }
  }
  return data;
}

std::vector<uint8_t> WriteEnterData(const EnterData& data) {
  TableInfo table = data.table;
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
    list = std::string(platform::GbkCut(list, EnterData::kLevelListBytes - 1));
    list.resize(EnterData::kLevelListBytes - 1);
    out.insert(out.end(), list.begin(), list.end());
    out.push_back(0);
  }
  return out;
}

void SetRecordText(char* field, size_t size, std::string_view text) {
  if (size == 0) return;
  text = text.substr(0, text.find('\0'));
  const size_t length = platform::GbkCutLength(text, size - 1);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, size - length);
}

void PlayerRecordToWire(PlayerWireRecord& wire, const PlayerRecord& record) {
  wire.UserId = record.UserId;
  wire.Flags = record.Flags;
  wire.Value8 = record.Value8;
  wire.Value140 = record.Value140;
  wire.Chair = record.Chair;
  wire.Gender = record.Gender;
  wire.PortraitId = record.PortraitId;
  wire.NetSpeed = record.NetSpeed;
  wire.Value76 = record.Value76;
  std::memcpy(wire.UserName, record.UserName, sizeof(wire.UserName));
  std::memcpy(wire.NickName, record.NickName, sizeof(wire.NickName));
  wire.Silver = record.Silver;
  wire.LevelIndex = record.LevelIndex;
  wire.Score = record.Score;
  wire.DisconnectCount = record.DisconnectCount;
  wire.Wins = record.Wins;
  wire.Losses = record.Losses;
  wire.Draws = record.Draws;
  wire.Value132 = record.Value132;
  wire.ExperienceSeconds = record.ExperienceSeconds;
}

void PlayerRecordFromWire(PlayerRecord& record, const PlayerWireRecord& wire,
                          std::string_view levelName) {
  record.UserId = wire.UserId;
  record.Flags = wire.Flags;
  record.Value8 = wire.Value8;
  record.Value140 = wire.Value140;
  record.Chair = wire.Chair;
  record.Gender = wire.Gender;
  record.PortraitId = wire.PortraitId;
  record.NetSpeed = wire.NetSpeed;
  record.Value76 = wire.Value76;
  SetRecordText(record.UserName, RecordText(wire.UserName));
  SetRecordText(record.NickName, RecordText(wire.NickName));
  record.Silver = wire.Silver;
  record.LevelIndex = wire.LevelIndex;
  record.Score = wire.Score;
  record.DisconnectCount = wire.DisconnectCount;
  record.Wins = wire.Wins;
  record.Losses = wire.Losses;
  record.Draws = wire.Draws;
  record.Value132 = wire.Value132;
  record.ExperienceSeconds = wire.ExperienceSeconds;
  record.ExperienceMinutes = wire.ExperienceSeconds / 60;
  SetRecordText(record.LevelName, levelName);
}
