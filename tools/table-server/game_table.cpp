/*
 * Keeps the seats, lookers-on and round of one table in step with its clients. Enter and Leave
 * fill and empty the chairs, MarkReady leads through TryStartRound to a round, and the timer of
 * ArmDeadline ends it through Settle, which then frees the seats of players who vanished
 * meanwhile. A chair's user id marks it as taken and its client pointer as connected; the two
 * differ only while a seat is kept. Clients are held by plain pointer, so Leave must run before a
 * client is destroyed.
 */
#include "tools/table-server/game_table.h"

#include <algorithm>
#include <memory>

#include "client/game_requests.h"
#include "game/game_message_codes.h"
#include "game/game_payloads.h"
#include "game/round_result.h"
#include "game/rules/player_entry.h"
#include "game/table_state.h"
#include "net/byte_order.h"
#include "net/net_helpers.h"
#include "shell/hook_game_notify_handler.h"
#include "tools/table-server/game_code_names.h"
#include "client/table_notify_handler.h"

namespace {

// The rules' round clock counts the intro before the play time.
constexpr int32_t kIntroMs = 4000;

HookGameRules::Setup TableSetup(int32_t roomId, int32_t tableNo) {
  HookGameRules::Setup setup;
  setup.roomId = roomId;
  setup.tableId = tableNo;
  return setup;
}

// At most 30 characters of the id are copied, the rest is cut off, which leaves the 31st byte for
// the terminator.
void MakeRoundId(char (&text)[31]) {
  std::string id;
  MakeUniqueId(id);
  const size_t n = std::min(id.size(), sizeof text - 1);
  std::copy_n(id.begin(), n, text);
  text[n] = '\0';
}

template <class R>
std::vector<uint8_t> Bytes(const R& record) {
  const auto bytes = RecordBytes(record);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

GameTable::GameTable(EventLoop& loop, MessageServer& server, const ServerLog& log, int32_t roomId,
                     int32_t tableNo, int32_t roundMs)
    : loop_(loop),
      server_(server),
      log_(log),
      roomId_(roomId),
      tableNo_(tableNo),
      roundMs_(roundMs),
      rules_(TableSetup(roomId, tableNo)) {
  rules_.SetRoundIdMaker(&MakeRoundId);
}

// The timer's callback holds `this`, so it must not outlive the table.
GameTable::~GameTable() { loop_.CancelTimer(deadline_); }

std::string GameTable::Name() const {
  return "table " + std::to_string(roomId_) + "." + std::to_string(tableNo_);
}

// Goes by user id, not by client: a seat kept for a vanished player still keeps the table from
// being empty.
bool GameTable::IsEmpty() const {
  if (!lookers_.empty()) return false;
  return std::none_of(std::begin(chairs_), std::end(chairs_), [](const Chair& c) { return c.userId != 0; });
}

std::vector<TableClient*> GameTable::Members() const {
  std::vector<TableClient*> members;
  for (const Chair& chair : chairs_) {
    if (chair.client != nullptr) members.push_back(chair.client);
  }
  members.insert(members.end(), lookers_.begin(), lookers_.end());
  return members;
}

void GameTable::Send(TableClient& to, int32_t code, std::span<const uint8_t> data) {
  MessageRecord message;
  message.header.code = code;
  message.data.assign(data.begin(), data.end());
  to.connection->Notify(message);
}

// The message is composed once and the same chunks go to each member; if composing fails, nobody
// gets anything. A null `except` leaves no one out.
void GameTable::Broadcast(int32_t code, std::span<const uint8_t> data, const TableClient* except) {
  MessageRecord message;
  message.header.code = code;
  message.data.assign(data.begin(), data.end());
  NetBuffer chunks;
  if (!server_.Compose(message, chunks)) return;
  for (TableClient* member : Members()) {
    if (member != except) member->connection->Notify(chunks);
  }
}

std::vector<uint8_t> GameTable::GameBody(const TableClient* from, int32_t code,
                                         std::span<const uint8_t> payload, int32_t averageDelayMs) const {
  GameMessageEnvelope header;
  header.RoomId = roomId_;
  header.TableNo = tableNo_;
  // Chair -1 stays in the header when the server itself is the sender.
  header.SenderChair = -1;
  if (from != nullptr) {
    header.SenderUserId = from->userId;
    header.SenderChair = from->chair;
    header.GameId = from->gameId;
  }
  header.Code = code;
  header.AverageDelayMs = averageDelayMs;
  return BuildGameMessage(header, payload);
}

void GameTable::RelayGame(const TableClient* from, int32_t code, std::span<const uint8_t> payload,
                          int32_t averageDelayMs, const TableClient* except) {
  Broadcast(NTF_GAME_MESSAGE, GameBody(from, code, payload, averageDelayMs), except);
}

void GameTable::Refuse(const TableClient& from, int32_t code, const char* why) {
  log_.Line("%s refuse %s from conn %llu chair %d: %s", Name().c_str(), GameCodeName(code).c_str(),
            static_cast<unsigned long long>(from.id), from.chair, why);
}

bool GameTable::Enter(TableClient& client, std::vector<uint8_t>& state, std::string& refusal) {
  if (client.chair < 0 || client.chair >= kChairs) {
    refusal = "no such chair";
    return false;
  }
  // The chair's user id picks the case: 0 is a free seat, the same user without a client is a
  // return, and the rest is refused, even the same user while an older connection still holds the
  // seat.
  Chair& chair = chairs_[client.chair];
  if (client.lookerOn) {
    lookers_.push_back(&client);
    log_.Line("%s looker %d watches chair %d", Name().c_str(), client.userId, client.chair);
  } else if (chair.userId == 0) {
    auto entry = std::make_unique<PlayerEntry>();
    entry->userKey = client.userId;
    // The rules go first, so a refusal leaves the chair entry free.
    if (!rules_.SeatPlayer(client.chair, std::move(entry))) {
      refusal = "the rules refuse the seat";
      return false;
    }
    chair = Chair{client.userId, &client, false};
    log_.Line("%s user %d sits at chair %d", Name().c_str(), client.userId, client.chair);
  } else if (chair.userId == client.userId && chair.client == nullptr) {
    chair.client = &client;
    log_.Line("%s user %d returns to chair %d", Name().c_str(), client.userId, client.chair);
    // The client is already back in its chair, so it receives this message along with the others.
    RelayGameRecord(nullptr, GM_PLAYER_RETURNED, SeatRecord{.Seat = client.chair});
  } else {
    refusal = "chair " + std::to_string(client.chair) + " is taken";
    return false;
  }
  client.table = this;
  state.clear();
  if (IsRoundRunning()) state = FullState();
  return true;
}

void GameTable::Leave(TableClient& client) {
  // Enter sets this pointer and Leave clears it, so a second Leave for the same client does
  // nothing.
  if (client.table != this) return;
  client.table = nullptr;
  if (client.lookerOn) {
    std::erase(lookers_, &client);
    log_.Line("%s looker %d left", Name().c_str(), client.userId);
    uint8_t left[4] = {};
    StoreLEInt32(left, client.userId);
    Broadcast(NTF_LOOKER_LEFT, left);
    CheckEmpty();
    return;
  }
  Chair& chair = chairs_[client.chair];
  if (chair.client != &client) return;
  if (IsRoundRunning()) {
    // The round settles with the seat; the player may come back to it.
    chair.client = nullptr;
    chair.ready = false;
    log_.Line("%s user %d dropped from chair %d, seat kept for the round", Name().c_str(), client.userId,
              client.chair);
    RelayGameRecord(nullptr, GM_PLAYER_DROPPED, SeatRecord{.Seat = client.chair});
    return;
  }
  FreeChair(client.chair);
  CheckEmpty();
}

void GameTable::FreeChair(int c) {
  Chair& chair = chairs_[c];
  // Copied first, because clearing the chair wipes the id that the log line and the notice still
  // need.
  const int32_t userId = chair.userId;
  rules_.RemovePlayer(userId, true);
  chair = Chair{};
  log_.Line("%s user %d left chair %d", Name().c_str(), userId, c);
  // The 32-byte notice carries the user id at offset 0, the chair at 4 and the table number at 28;
  // the other bytes stay zero.
  uint8_t left[32] = {};
  StoreLEInt32(left, userId);
  StoreLEInt32(left + 4, c);
  StoreLEInt32(left + 28, tableNo_);
  Broadcast(NTF_USER_LEFT, left);
  // Those who stay start over: their ready marks go with the table's reset.
  ClearReadyMarks();
  Broadcast(NTF_TABLE_RESET, {});
}

void GameTable::ClearReadyMarks() {
  for (Chair& chair : chairs_) chair.ready = false;
}

// The callers here run this as their last work on the table, so the callback finds the seats
// already updated.
void GameTable::CheckEmpty() {
  if (IsEmpty() && onEmpty_) onEmpty_();
}

void GameTable::MarkReady(TableClient& client) {
  if (client.table != this || client.lookerOn) return Refuse(client, REQ_PLAYER_READY, "not a player");
  if (IsRoundRunning()) return Refuse(client, REQ_PLAYER_READY, "a round runs");
  Chair& chair = chairs_[client.chair];
  if (chair.ready) return;
  chair.ready = true;
  log_.Line("%s chair %d ready", Name().c_str(), client.chair);
  const SeatRequest ready{SeatIds{client.userId, roomId_, tableNo_, client.chair}, {}};
  // Sent before the start is tried, so the others see the last ready mark ahead of the new round.
  Broadcast(NTF_PLAYER_READY, Bytes(ready), &client);
  TryStartRound();
}

void GameTable::TryStartRound() {
  int seated = 0;
  for (const Chair& chair : chairs_) {
    if (chair.userId == 0) continue;
    // Free chairs do not count, but one seated player who is absent or not ready holds the start
    // back: with chairs 0 and 2 ready and chair 1 free, two players start.
    if (chair.client == nullptr || !chair.ready) return;
    ++seated;
  }
  if (seated == 0) return;
  int refusedChair = -1;
  const int code = rules_.StartWithSeatedChairs(refusedChair, RoundParameters{});
  if (code != kStartOk) {
    log_.Line("%s round not started: %d (chair %d)", Name().c_str(), code, refusedChair);
    return;
  }
  // Must come before ArmDeadline, which computes the timer from this length; a `roundMs_` of 0
  // keeps the level's own.
  if (roundMs_ > 0) rules_.Game().RoundLengthMs = roundMs_;
  ClearReadyMarks();
  // These are times on the round clock; marks left from the last round could make this round's
  // first messages look like duplicates.
  takenAtMs_.clear();
  TableStateRecord state;
  rules_.BuildState(state);
  log_.Line("%s round %d starts: %d players, %d ms", Name().c_str(), rules_.RoundCounter(), seated,
            rules_.Game().RoundLengthMs);
  Broadcast(NTF_NEW_ROUND, Bytes(state));
  ArmDeadline();
}

void GameTable::ArmDeadline() {
  // The time left on the round clock: a 60000 ms round at clock 0 leaves 64000, so the timer runs
  // 64001 ms. A round already over gives 0 and fires after 1 ms.
  const int64_t left = int64_t{rules_.Game().RoundLengthMs} + kIntroMs - rules_.NowMs();
  const auto delay = static_cast<uint32_t>(std::clamp<int64_t>(left, 0, INT32_MAX) + 1);
  deadline_ = loop_.AddTimer(delay, [this] {
    // This timer has fired, so its id is dropped before Settle or a new ArmDeadline uses the
    // field.
    deadline_ = 0;
    // The rules' clock and the loop's may differ by a tick: wait for the rules.
    if (IsRoundRunning() && !Settle("deadline")) ArmDeadline();
  });
}

// Reached from the deadline and from a client's time-up or connection-lost message. While the
// rules refuse to settle, nothing changes and the timer stays armed; the first success cancels it.
bool GameTable::Settle(const char* cause) {
  RoundResultRecord result;
  if (!rules_.SettleRound(result)) return false;
  loop_.CancelTimer(deadline_);
  deadline_ = 0;
  log_.Line("%s round %d settled (%s): scores %d %d %d", Name().c_str(), result.RoundCounter, cause,
            result.SeatScore[0], result.SeatScore[1], result.SeatScore[2]);
  Broadcast(NTF_ROUND_RESULT, Bytes(result));
  // Comes after the result, so clients get the scores before the notices of freed seats and the
  // table reset.
  DropVanishedPlayers();
  return true;
}

void GameTable::DropVanishedPlayers() {
  for (int c = 0; c < kChairs; ++c) {
    if (chairs_[c].userId != 0 && chairs_[c].client == nullptr) FreeChair(c);
  }
  // Needed here because Leave skips this check when a player drops during a round.
  CheckEmpty();
}

std::vector<uint8_t> GameTable::FullState() {
  LocalTableStateRecord state;
  rules_.BuildFullState(state);
  return Bytes(state);
}

// Passes the data on as it came, without the game message envelope that RelayGame adds.
void GameTable::Relay(const TableClient& from, int32_t code, std::span<const uint8_t> data, bool toSender) {
  Broadcast(code, data, toSender ? nullptr : &from);
}
