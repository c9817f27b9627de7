#pragma once
// The records that cross between the lobby, the client and the game server.
// All integers are 32-bit little-endian, texts NUL-terminated GBK in fixed
// fields; every offset below is fixed by the lobby and the server. Bytes the
// client does not read are kept, so that a record copied on stays whole.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "game/record_io.h"

struct RoomInfo {
  static constexpr char kWireName[] = "RoomInfo";
  static constexpr int32_t kSilverFirstColumns = 1 << 2;
  static constexpr int32_t kGemSlotOption = 1 << 3;
  static constexpr int32_t kNoExitDuringGame = 1 << 14;
  static constexpr int32_t kWaitForTable = 1 << 1;  // table option word
  static constexpr int32_t kRandomSeats = 1 << 6;   // table option word

  uint8_t Unread0[12] = {};
  int32_t EnterDataId = 0;  // names the local notify file
  int32_t RoomOptions = 0;
  char AreaName[64] = {};
  char AdvertBaseUrl[64] = {};
  char NotifyBaseUrl[64] = {};
  char RoomName[68] = {};
  int32_t NotifyIntervalS = 0;
  uint8_t Unread284[8] = {};
  int32_t TableOptions = 0;
  uint8_t Unread296[8] = {};
  int32_t EnterParam = 0;  // sent in the enter request
  int32_t Word308 = 0;     // the command line's last field
  uint8_t Unread312[8] = {};
  int32_t LevelNameFlag = 0;
  uint8_t Unread324[120] = {};
};

constexpr void Transfer(auto& io, RecordRef<RoomInfo> auto& r) {
  io(r.Unread0), io(r.EnterDataId), io(r.RoomOptions), io(r.AreaName), io(r.AdvertBaseUrl),
      io(r.NotifyBaseUrl), io(r.RoomName), io(r.NotifyIntervalS), io(r.Unread284),
      io(r.TableOptions), io(r.Unread296), io(r.EnterParam), io(r.Word308), io(r.Unread312),
      io(r.LevelNameFlag), io(r.Unread324);
}

static_assert(sizeof(RoomInfo) == 444 && WireSize<RoomInfo>() == 444);
static_assert(offsetof(RoomInfo, EnterDataId) == 12);
static_assert(offsetof(RoomInfo, RoomOptions) == 16);
static_assert(offsetof(RoomInfo, AreaName) == 20);
static_assert(offsetof(RoomInfo, AdvertBaseUrl) == 84);
static_assert(offsetof(RoomInfo, NotifyBaseUrl) == 148);
static_assert(offsetof(RoomInfo, RoomName) == 212);
static_assert(offsetof(RoomInfo, NotifyIntervalS) == 280);
static_assert(offsetof(RoomInfo, TableOptions) == 292);
static_assert(offsetof(RoomInfo, EnterParam) == 304);
static_assert(offsetof(RoomInfo, Word308) == 308);
static_assert(offsetof(RoomInfo, LevelNameFlag) == 320);

struct TableInfo {
  static constexpr char kWireName[] = "TableInfo";

  int32_t TableNo = 0;
  uint8_t Unread4[4] = {};
  int32_t PlayerCount = 0;
  int32_t LookerCount = 0;
  uint8_t Unread16[160] = {};
};

constexpr void Transfer(auto& io, RecordRef<TableInfo> auto& r) {
  io(r.TableNo), io(r.Unread4), io(r.PlayerCount), io(r.LookerCount), io(r.Unread16);
}

static_assert(sizeof(TableInfo) == 176 && WireSize<TableInfo>() == 176);
static_assert(offsetof(TableInfo, PlayerCount) == 8);
static_assert(offsetof(TableInfo, LookerCount) == 12);

struct PlayerRecord {
  static constexpr char kWireName[] = "PlayerRecord";
  static constexpr int32_t kMember = 1 << 0;
  static constexpr int32_t kRedChat = 1 << 12;

  int32_t UserId = 0;  // 0: a free slot
  int32_t Flags = 0;
  int32_t Value8 = 0;  // the values at 8, 76, 132 and 140 are only carried
  uint8_t Unread12[8] = {};
  char UserName[32] = {};
  char NickName[16] = {};
  int32_t Gender = 0;  // 0 male, 1 female
  int32_t PortraitId = 0;
  int32_t Value76 = 0;
  int32_t Silver = 0;
  int32_t LevelIndex = 0;
  char LevelName[16] = {};
  int32_t Score = 0;
  int32_t ExperienceMinutes = 0;
  int32_t DisconnectCount = 0;
  int32_t NetSpeed = 0;
  int32_t Wins = 0;
  int32_t Losses = 0;
  int32_t Draws = 0;
  int32_t Value132 = 0;
  int32_t ExperienceSeconds = 0;
  int32_t Value140 = 0;
  int32_t Chair = 0;  // a looker-on's: the chair watched
  int32_t LookerOn = 0;
  uint8_t Unread152[8] = {};
  int32_t FriendFlag = 0;
  int32_t UnwelcomeFlag = 0;
  int32_t KnownUserFlag = 0;
  uint8_t Unread172[20] = {};
  char WatchedName[32] = {};  // filled by the client itself
  uint8_t Unread224[96] = {};
};

constexpr void Transfer(auto& io, RecordRef<PlayerRecord> auto& r) {
  io(r.UserId), io(r.Flags), io(r.Value8), io(r.Unread12), io(r.UserName), io(r.NickName),
      io(r.Gender), io(r.PortraitId), io(r.Value76), io(r.Silver), io(r.LevelIndex),
      io(r.LevelName), io(r.Score), io(r.ExperienceMinutes), io(r.DisconnectCount),
      io(r.NetSpeed), io(r.Wins), io(r.Losses), io(r.Draws), io(r.Value132),
      io(r.ExperienceSeconds), io(r.Value140), io(r.Chair), io(r.LookerOn), io(r.Unread152),
      io(r.FriendFlag), io(r.UnwelcomeFlag), io(r.KnownUserFlag), io(r.Unread172),
      io(r.WatchedName), io(r.Unread224);
}

static_assert(sizeof(PlayerRecord) == 320 && WireSize<PlayerRecord>() == 320);
static_assert(offsetof(PlayerRecord, UserName) == 20);
static_assert(offsetof(PlayerRecord, NickName) == 52);
static_assert(offsetof(PlayerRecord, Gender) == 68);
static_assert(offsetof(PlayerRecord, Value76) == 76);
static_assert(offsetof(PlayerRecord, LevelName) == 88);
static_assert(offsetof(PlayerRecord, Score) == 104);
static_assert(offsetof(PlayerRecord, NetSpeed) == 116);
static_assert(offsetof(PlayerRecord, Value132) == 132);
static_assert(offsetof(PlayerRecord, ExperienceSeconds) == 136);
static_assert(offsetof(PlayerRecord, Chair) == 144);
static_assert(offsetof(PlayerRecord, LookerOn) == 148);
static_assert(offsetof(PlayerRecord, FriendFlag) == 160);
static_assert(offsetof(PlayerRecord, KnownUserFlag) == 168);
static_assert(offsetof(PlayerRecord, WatchedName) == 192);

// A player in server notifications and in the enter request.
struct PlayerWireRecord {
  static constexpr char kWireName[] = "PlayerWireRecord";

  int32_t UserId = 0;
  int32_t Flags = 0;
  int32_t Value8 = 0;
  int32_t Value140 = 0;
  int32_t Chair = 0;
  int32_t Gender = 0;
  int32_t PortraitId = 0;
  int32_t NetSpeed = 0;
  int32_t Value76 = 0;
  char UserName[32] = {};  // may fill the field without a terminator
  char NickName[16] = {};
  int32_t Silver = 0;
  int32_t LevelIndex = 0;
  int32_t Score = 0;
  int32_t DisconnectCount = 0;
  int32_t Wins = 0;
  int32_t Losses = 0;
  int32_t Draws = 0;
  int32_t Value132 = 0;
  int32_t ExperienceSeconds = 0;
  uint8_t Unused120[16] = {};
};

constexpr void Transfer(auto& io, RecordRef<PlayerWireRecord> auto& r) {
  io(r.UserId), io(r.Flags), io(r.Value8), io(r.Value140), io(r.Chair), io(r.Gender),
      io(r.PortraitId), io(r.NetSpeed), io(r.Value76), io(r.UserName), io(r.NickName),
      io(r.Silver), io(r.LevelIndex), io(r.Score), io(r.DisconnectCount), io(r.Wins),
      io(r.Losses), io(r.Draws), io(r.Value132), io(r.ExperienceSeconds), io(r.Unused120);
}

static_assert(sizeof(PlayerWireRecord) == 136 && WireSize<PlayerWireRecord>() == 136);
static_assert(offsetof(PlayerWireRecord, Value76) == 32);
static_assert(offsetof(PlayerWireRecord, UserName) == 36);
static_assert(offsetof(PlayerWireRecord, NickName) == 68);
static_assert(offsetof(PlayerWireRecord, Silver) == 84);
static_assert(offsetof(PlayerWireRecord, Value132) == 112);
static_assert(offsetof(PlayerWireRecord, ExperienceSeconds) == 116);

struct PlayerLeftNotice {
  static constexpr char kWireName[] = "PlayerLeftNotice";

  int32_t LobbyWindow = 0;
  int32_t UserId = 0;
  int32_t TableNo = 0;
  int32_t Chair = 0;
};

constexpr void Transfer(auto& io, RecordRef<PlayerLeftNotice> auto& r) {
  io(r.LobbyWindow), io(r.UserId), io(r.TableNo), io(r.Chair);
}

static_assert(sizeof(PlayerLeftNotice) == 16 && WireSize<PlayerLeftNotice>() == 16);

struct LobbyExitNotice {
  static constexpr char kWireName[] = "LobbyExitNotice";

  int32_t MainWindow = 0;  // 0 when the client ends before it has one
  int32_t UserId = 0;
  int32_t TableNo = 0;
  int32_t Chair = 0;
  int32_t ServerVersionMajor = 0;  // of the last version check; 0 when none answered
  int32_t LookerOn = 0;
  int32_t GameRunning = 0;
  int32_t GameId = 0;
  int32_t ServerVersionMinor = 0;
  int32_t Zero[38] = {};
};

constexpr void Transfer(auto& io, RecordRef<LobbyExitNotice> auto& r) {
  io(r.MainWindow), io(r.UserId), io(r.TableNo), io(r.Chair), io(r.ServerVersionMajor),
      io(r.LookerOn), io(r.GameRunning), io(r.GameId), io(r.ServerVersionMinor), io(r.Zero);
}

static_assert(sizeof(LobbyExitNotice) == 188 && WireSize<LobbyExitNotice>() == 188);
static_assert(offsetof(LobbyExitNotice, ServerVersionMinor) == 32);

struct SignAnswer {
  static constexpr char kWireName[] = "SignAnswer";

  int32_t UserId = 0;
  uint8_t Unread4[4] = {};
  char SignText[256] = {};
  uint8_t Unread264[4] = {};
  int32_t Reference = 0;  // the sign request's reference, echoed (its bits)
};

constexpr void Transfer(auto& io, RecordRef<SignAnswer> auto& r) {
  io(r.UserId), io(r.Unread4), io(r.SignText), io(r.Unread264), io(r.Reference);
}

static_assert(sizeof(SignAnswer) == 272 && WireSize<SignAnswer>() == 272);
static_assert(offsetof(SignAnswer, SignText) == 8);
static_assert(offsetof(SignAnswer, Reference) == 268);

// Records from the lobby: refused (with a log line) when shorter than their
// layout or when a text they carry fills its field without a terminator.
bool ReadLobbyRecord(std::span<const uint8_t> in, RoomInfo& out);
bool ReadLobbyRecord(std::span<const uint8_t> in, PlayerRecord& out);
bool ReadLobbyRecord(std::span<const uint8_t> in, PlayerLeftNotice& out);
bool ReadLobbyRecord(std::span<const uint8_t> in, SignAnswer& out);

// Writes the fields of the wire form; its unused bytes are left as they are.
void PlayerRecordToWire(PlayerWireRecord& wire, const PlayerRecord& record);
// Sets the mapped fields, the level name (cut to its field on a character
// boundary) and the experience in minutes; every other byte of `record` stays.
// Names that fill their wire field are cut to leave room for the terminator.
void PlayerRecordFromWire(PlayerRecord& record, const PlayerWireRecord& wire,
                          std::string_view levelName);

// Copies `text` into a fixed text field, cut on a character boundary so that
// the terminator fits; the rest of the field is zeroed.
void SetRecordText(char* field, size_t size, std::string_view text);
template <size_t N>
void SetRecordText(char (&field)[N], std::string_view text) {
  SetRecordText(field, N, text);
}

// The text of a fixed field: up to its first NUL or the field's end.
template <size_t N>
std::string_view RecordText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}
