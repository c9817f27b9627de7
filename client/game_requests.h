/*
 * Lays out request and answer bodies as plain structs whose size in memory equals their size on
 * the wire. A Transfer overload names a record's fields in the order they travel, and the io
 * object passed in decides what is done with them. The static_asserts after a record pin its size
 * and, for some, key offsets, so an edit that shifts the layout stops the build. A ZeroN or
 * UnreadN block starts at byte N of its record, so a new field has to take its bytes from such a
 * block.
 */
#pragma once
// The platform's requests to the game server: their codes, the answer codes
// the client acts on, and the record layouts of their bodies. Integers are
// 32-bit little-endian; every byte not named is 0.

#include <cstddef>
#include <cstdint>

#include "client/lobby_records.h"
#include "game/record_io.h"

constexpr int32_t REQ_ENTER_TABLE = 200110;
constexpr int32_t REQ_CHECK_VERSION = 201001;
constexpr int32_t REQ_LATENCY_STATS = 201020;
constexpr int32_t REQ_LEAVE_TABLE = 201120;
constexpr int32_t REQ_ASK_LEAVE = 201125;
constexpr int32_t REQ_GAME_RUNNING = 201130;
constexpr int32_t REQ_RESYNC_GAME = 201140;
constexpr int32_t REQ_PLAYER_READY = 201160;
constexpr int32_t REQ_TABLE_VALUE = 201180;
constexpr int32_t REQ_CALL_PLAYER = 201200;
constexpr int32_t REQ_CHAT = 201210;
constexpr int32_t REQ_CHAT_NO_ECHO = 201211;
constexpr int32_t REQ_GAME_MESSAGE = 229510;

constexpr int32_t ANS_RESYNC_OK = 10;
constexpr int32_t ANS_NO_OBJECT = 1000;
constexpr int32_t ANS_OBJECT_EXISTS = 1001;
constexpr int32_t ANS_FAILED = 1010;
constexpr int32_t ANS_TIMEOUT = 1030;       // local: no answer within the time-out
constexpr int32_t ANS_DISCONNECTED = 1031;  // local: not connected
constexpr int32_t ANS_UNSUPPORTED = 10000;
constexpr int32_t ANS_ENTER_OK = 200500;
constexpr int32_t ANS_AUTH_FAILED = 210008;
constexpr int32_t ANS_NOT_READY_TO_WATCH = 210010;
constexpr int32_t ANS_NO_LOOKER_SEAT = 210020;
constexpr int32_t ANS_GAME_RUNNING = 210030;
constexpr int32_t ANS_ENTER_FAILED = 210060;
constexpr int32_t ANS_ENTER_FAILED_2 = 210070;
constexpr int32_t ANS_ENTER_FAILED_3 = 210078;
constexpr int32_t ANS_MUST_WAIT = 210085;
constexpr int32_t ANS_KEEP_PLAYING = 210086;

// The machine id field: 31 characters and the terminator.
constexpr size_t kMachineIdField = 32;

// Sixteen bytes that open the chat, call, seat and table value requests, so the field after them
// starts at offset 16. It has no size assert of its own; a field added here trips the asserts of
// those four records.
struct SeatIds {
  int32_t UserId = 0;
  int32_t RoomId = 0;
  int32_t TableNo = 0;
  int32_t Chair = 0;
};

// The RecordRef constraint keeps the Transfer overloads apart: with two plain auto& parameters
// they would all be the same template. The comma operator runs the calls left to right, so the
// order written is the order on the wire.
constexpr void Transfer(auto& io, RecordRef<SeatIds> auto& r) {
  io(r.UserId), io(r.RoomId), io(r.TableNo), io(r.Chair);
}

// SeatIds cannot be used here, because Flags and GameId stand between UserId and RoomId.
struct EnterRequest {
  static constexpr char kWireName[] = "EnterRequest";

  int32_t UserId = 0;
  int32_t Flags = 0;
  int32_t GameId = 0;
  int32_t RoomId = 0;
  int32_t TableNo = 0;
  int32_t Chair = 0;
  char MachineId[kMachineIdField] = {};
  int32_t LookerOn = 0;
  // LookerOn ends at 56 + 4 = 60, and twelve bytes more put EnterOption at 72. The next block does
  // the same from 76 to 88 for EnterParam.
  uint8_t Zero60[12] = {};
  int32_t EnterOption = 0;
  uint8_t Zero76[12] = {};
  int32_t EnterParam = 0;
  uint8_t Zero92[16] = {};
};

constexpr void Transfer(auto& io, RecordRef<EnterRequest> auto& r) {
  io(r.UserId), io(r.Flags), io(r.GameId), io(r.RoomId), io(r.TableNo), io(r.Chair),
      io(r.MachineId), io(r.LookerOn), io(r.Zero60), io(r.EnterOption), io(r.Zero76),
      io(r.EnterParam), io(r.Zero92);
}

static_assert(sizeof(EnterRequest) == 108 && WireSize<EnterRequest>() == 108);
// The size check alone would miss LookerOn moved behind Zero60, which still totals 108. Swapping
// equal neighbours such as RoomId and TableNo passes these asserts too, so their order has to be
// kept by hand.
static_assert(offsetof(EnterRequest, MachineId) == 24);
static_assert(offsetof(EnterRequest, LookerOn) == 56);
static_assert(offsetof(EnterRequest, EnterOption) == 72);
static_assert(offsetof(EnterRequest, EnterParam) == 88);

struct LeaveRequest {
  static constexpr char kWireName[] = "LeaveRequest";

  int32_t TargetUserId = 0;
  // One room id serves both the target and the sender.
  int32_t RoomId = 0;
  int32_t TableNo = 0;
  int32_t TargetChair = 0;
  int32_t NotSelf = 0;  // 1 when the target is someone else
  // The sender's ids run table, chair, user, unlike the target's, so neither SeatIds nor a copy of
  // its order fits here.
  int32_t OwnTableNo = 0;
  int32_t OwnChair = 0;
  int32_t OwnUserId = 0;
  char MachineId[kMachineIdField] = {};
  uint8_t Zero64[32] = {};
};

constexpr void Transfer(auto& io, RecordRef<LeaveRequest> auto& r) {
  io(r.TargetUserId), io(r.RoomId), io(r.TableNo), io(r.TargetChair), io(r.NotSelf),
      io(r.OwnTableNo), io(r.OwnChair), io(r.OwnUserId), io(r.MachineId), io(r.Zero64);
}

static_assert(sizeof(LeaveRequest) == 96 && WireSize<LeaveRequest>() == 96);
static_assert(offsetof(LeaveRequest, MachineId) == 32);

struct ChatRequest {
  static constexpr char kWireName[] = "ChatRequest";
  // Counted in bytes, not characters, so multi-byte text reaches the limit sooner.
  static constexpr size_t kMaxTextBytes = 61;

  SeatIds Seat;
  char MachineId[kMachineIdField] = {};
  // 62 bytes from offset 48 end at 110, and 18 more make 128. A longer text must shorten Zero110
  // by as much.
  char Text[kMaxTextBytes + 1] = {};
  uint8_t Zero110[18] = {};
};

constexpr void Transfer(auto& io, RecordRef<ChatRequest> auto& r) {
  io(r.Seat), io(r.MachineId), io(r.Text), io(r.Zero110);
}

static_assert(sizeof(ChatRequest) == 128 && WireSize<ChatRequest>() == 128);
static_assert(offsetof(ChatRequest, Text) == 48);

struct CallPlayerRequest {
  static constexpr char kWireName[] = "CallPlayerRequest";

  SeatIds Seat;
  int32_t CalledUserId = 0;
  // Starts at -1 because 0 would read as a chair number.
  int32_t CalledChair = -1;
  uint8_t Zero24[16] = {};
};

constexpr void Transfer(auto& io, RecordRef<CallPlayerRequest> auto& r) {
  io(r.Seat), io(r.CalledUserId), io(r.CalledChair), io(r.Zero24);
}

static_assert(sizeof(CallPlayerRequest) == 40 && WireSize<CallPlayerRequest>() == 40);

struct LatencyReport {
  static constexpr char kWireName[] = "LatencyReport";
  // Nothing in the record applies this limit to its fields; that is left to the code that fills
  // them in.
  static constexpr uint32_t kMaxReportedMs = 60000;

  int32_t UserId = 0;
  int32_t AverageMs = 0;
  int32_t LongestMs = 0;
  int32_t Zero12 = 0;
};

constexpr void Transfer(auto& io, RecordRef<LatencyReport> auto& r) {
  io(r.UserId), io(r.AverageMs), io(r.LongestMs), io(r.Zero12);
}

static_assert(sizeof(LatencyReport) == 16 && WireSize<LatencyReport>() == 16);

// The body of the requests that name only the seat (201130, 201140, 201160).
struct SeatRequest {
  static constexpr char kWireName[] = "SeatRequest";

  SeatIds Seat;
  uint8_t Zero16[16] = {};
};

constexpr void Transfer(auto& io, RecordRef<SeatRequest> auto& r) { io(r.Seat), io(r.Zero16); }

static_assert(sizeof(SeatRequest) == 32 && WireSize<SeatRequest>() == 32);

struct TableValueRequest {
  static constexpr char kWireName[] = "TableValueRequest";

  SeatIds Seat;
  int32_t Value = 0;
  uint8_t Zero20[16] = {};
};

constexpr void Transfer(auto& io, RecordRef<TableValueRequest> auto& r) {
  io(r.Seat), io(r.Value), io(r.Zero20);
}

static_assert(sizeof(TableValueRequest) == 36 && WireSize<TableValueRequest>() == 36);

// The answer data of the version check.
struct VersionAnswer {
  static constexpr char kWireName[] = "VersionAnswer";

  int32_t Major = 0;
  int32_t Minor = 0;
  // Carried so that the record spans the full 28 bytes, though only the two numbers before it are
  // named.
  uint8_t Unread8[20] = {};
};

constexpr void Transfer(auto& io, RecordRef<VersionAnswer> auto& r) {
  io(r.Major), io(r.Minor), io(r.Unread8);
}

static_assert(sizeof(VersionAnswer) == 28 && WireSize<VersionAnswer>() == 28);
