#pragma once
// One table of the server: its three chairs and lookers-on, the ready
// marks, and its round run by the table rules. Every game message of its
// clients goes through the rules; what they accept is relayed to the whole
// table, what they refuse is answered so that no seat stays stuck. The
// server's own deadline settles each round once.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/game_message_envelope.h"
#include "game/rules/hook_game_rules.h"
#include "net/event_loop.h"
#include "net/message_server.h"
#include "tools/table-server/server_log.h"
#include "tools/table-server/table_client.h"

class GameTable {
 public:
  static constexpr int kChairs = 3;

  // `roundMs` > 0 replaces every level's play time.
  GameTable(EventLoop& loop, MessageServer& server, const ServerLog& log, int32_t roomId,
            int32_t tableNo, int32_t roundMs);
  ~GameTable();
  GameTable(const GameTable&) = delete;
  GameTable& operator=(const GameTable&) = delete;

  int32_t RoomId() const { return roomId_; }
  int32_t TableNo() const { return tableNo_; }
  // Called (once per time) when the last user has gone.
  void SetOnEmpty(std::function<void()> onEmpty) { onEmpty_ = std::move(onEmpty); }
  bool IsEmpty() const;
  bool IsRoundRunning() const { return rules_.IsPlaying(); }
  const std::vector<TableClient*>& Lookers() const { return lookers_; }

  // Seats `client` at its chair (or as a looker-on of it); a player whose
  // seat was kept through a round after it vanished takes it back. The
  // answer data is the running round's full state, or empty. False with a
  // reason when the chair is someone else's.
  bool Enter(TableClient& client, std::vector<uint8_t>& state, std::string& refusal);
  // The client is gone or leaves: a player's seat is kept until the end of
  // a running round, so that the round settles with it.
  void Leave(TableClient& client);
  // The start button (request 201160): the ready mark, told to the others;
  // the round starts once every seated player is ready.
  void MarkReady(TableClient& client);
  // The running round's state in its 1960-byte form (enter and resync answers).
  std::vector<uint8_t> FullState();
  // A notification to every client of the table; `toSender` false keeps it from the sender.
  void Relay(const TableClient& from, int32_t code, std::span<const uint8_t> data, bool toSender);
  // A relayed game message: false when it was refused or dropped.
  bool OnGameMessage(TableClient& from, const GameMessageEnvelope& envelope);

 private:
  struct Chair {
    int32_t userId = 0;
    TableClient* client = nullptr;  // null while a vanished player's seat is kept
    bool ready = false;
  };

  std::string Name() const;
  std::vector<TableClient*> Members() const;
  void Send(TableClient& to, int32_t code, std::span<const uint8_t> data);
  void Broadcast(int32_t code, std::span<const uint8_t> data, const TableClient* except = nullptr);
  // A game message notification (229500) from `from`'s seat, or from the server (null).
  std::vector<uint8_t> GameBody(const TableClient* from, int32_t code, std::span<const uint8_t> payload,
                                int32_t averageDelayMs) const;
  void RelayGame(const TableClient* from, int32_t code, std::span<const uint8_t> payload,
                 int32_t averageDelayMs = 0, const TableClient* except = nullptr);
  template <class R>
  void RelayGameRecord(const TableClient* from, int32_t code, const R& record, int32_t delayMs = 0) {
    const auto bytes = RecordBytes(record);
    RelayGame(from, code, bytes, delayMs);
  }
  void Refuse(const TableClient& from, int32_t code, const char* why);

  void FreeChair(int chair);
  void ClearReadyMarks();
  void TryStartRound();
  void ArmDeadline();
  // Settles a round that is over; false when none is.
  bool Settle(const char* cause);
  void DropVanishedPlayers();
  void CheckEmpty();

  // Play messages (game_table_play.cpp).
  bool OnReady(TableClient& from);
  // A move of the sender's own seat (fire, grab, score, dynamite): what the
  // client names of it (`claim`) through the rules, relayed when accepted,
  // answered when refused.
  template <class R>
  bool PlayOwnSeat(TableClient& from, int32_t code, std::span<const uint8_t> payload, int32_t delayMs,
                   R (*claim)(const R&), RuleVerdict (HookGameRules::*rule)(R&));
  bool OnSpawn(TableClient& from);
  bool OnFreezeOver(TableClient& from, std::span<const uint8_t> payload, int32_t delayMs);
  bool OnRopeCutOver(TableClient& from, std::span<const uint8_t> payload, int32_t delayMs);
  bool OnBossSync(TableClient& from, std::span<const uint8_t> payload, int32_t delayMs);
  bool OnTimeUp(TableClient& from, int32_t code);
  bool OnOnlineQuery(TableClient& from);
  bool IsSpawnDue();
  // Whether the first of a staggered duplicate: (code, seat) not taken
  // within `windowMs` of the round clock.
  bool TakeOnce(int32_t code, int32_t seat, int32_t windowMs);
  // The server's copy of a seat reset, as the clients do it on GM_SEAT_RESET.
  void ResetSeat(int seat);
  void AnswerRefusal(RuleVerdict verdict, const TableClient& from, int32_t code, int32_t seat, int32_t slot);

  EventLoop& loop_;
  MessageServer& server_;
  const ServerLog& log_;
  const int32_t roomId_;
  const int32_t tableNo_;
  const int32_t roundMs_;
  HookGameRules rules_;
  Chair chairs_[kChairs];
  std::vector<TableClient*> lookers_;
  EventLoop::TimerId deadline_ = 0;
  std::map<std::pair<int32_t, int32_t>, int32_t> takenAtMs_;
  std::function<void()> onEmpty_;
};
