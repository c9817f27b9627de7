/*
 * Checks records that arrive from the lobby, and converts player records between the lobby's
 * 320-byte layout and the server's 136-byte one. Each ReadLobbyRecord overload goes through
 * ReadChecked, which decodes into a local record and picks the FindUnterminated overload for its
 * type. Text written by SetRecordText keeps the same rule that ReadChecked enforces: a terminator
 * inside the field.
 */
#include "client/lobby_records.h"

#include "game/game_log.h"
#include "platform/text.h"

namespace {

template <size_t N>
bool Terminated(const char (&field)[N]) {
  // Searches N bytes at most, so a field without a zero byte is not read past its end.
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
// The notice holds integers alone; this overload lets ReadChecked compile for it too.
const char* FindUnterminated(const PlayerLeftNotice&) { return nullptr; }
const char* FindUnterminated(const SignAnswer& r) {
  return Terminated(r.SignText) ? nullptr : "SignText";
}

template <class R>
bool ReadChecked(std::span<const uint8_t> in, R& out) {
  // Filled here first, so that a refused record leaves `out` as the caller had it.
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
bool ReadLobbyRecord(std::span<const uint8_t> in, PlayerRecord& out) {
  return ReadChecked(in, out);
}
bool ReadLobbyRecord(std::span<const uint8_t> in, PlayerLeftNotice& out) {
  return ReadChecked(in, out);
}
bool ReadLobbyRecord(std::span<const uint8_t> in, SignAnswer& out) { return ReadChecked(in, out); }

void SetRecordText(char* field, size_t size, std::string_view text) {
  // Without this, size - 1 would wrap around to the largest size_t.
  if (size == 0) return;
  text = text.substr(0, text.find('\0'));
  // One byte is held back for the terminator: 20 ASCII characters for a 16-byte field give 15
  // copied and one zero.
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
  // The name fields have equal sizes in both structs, so they are copied whole, bytes after the
  // terminator included.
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
  // A wire name may use all 32 bytes: RecordText stops at the field's end, and sixteen two-byte
  // characters are then cut to fifteen, 30 bytes.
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
  // The wire form carries no minutes, so they are derived here, rounding down: 3599 seconds give
  // 59.
  record.ExperienceMinutes = wire.ExperienceSeconds / 60;
  SetRecordText(record.LevelName, levelName);
}
