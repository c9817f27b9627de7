#pragma once
// The game server that the table clients talk to on loopback: it answers
// each platform request the client's connection makes, seats clients at
// the table and chair of their enter request, and hands the tables' game
// messages to their GameTable. A client that breaks the wire format loses
// its own connection; no other table notices.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "net/event_loop.h"
#include "net/message_server.h"
#include "tools/table-file/table_file.h"
#include "tools/table-server/game_table.h"
#include "tools/table-server/server_log.h"
#include "tools/table-server/table_client.h"
#include "tools/table-server/table_server_options.h"

class TableServer : public MessageServer::Handler {
 public:
  TableServer(EventLoop& loop, const TableServerOptions& options, const ServerLog& log);
  ~TableServer() override;

  // Reads the table files and starts listening; false with `error`.
  bool Start(std::string& error);
  uint16_t Port() const { return server_.Port(); }
  // Closes every client.
  void Shutdown();

  // What a test or a benchmark looks at (on the loop's thread).
  size_t TableCount() const { return tables_.size(); }
  size_t ClientCount() const { return clients_.size(); }
  const MessageServer& Server() const { return server_; }

  void OnOpened(ServerConnection& connection) override;
  void OnMessage(ServerConnection& connection, const SourceRecord& source, MessageRecord&& message) override;
  void OnDropped(ServerConnection& connection, const char* why) override;
  void OnClosed(ServerConnection& connection, const std::string& reason) override;
  void OnRefused(const std::string& peer, const std::string& reason) override;

 private:
  using TableKey = std::pair<int32_t, int32_t>;  // room, table

  void Answer(TableClient& client, const SourceRecord& source, int32_t code,
              std::span<const uint8_t> data = {});
  void OnVersionCheck(TableClient& client, const SourceRecord& source);
  void OnEnter(TableClient& client, const SourceRecord& source, const MessageRecord& request);
  void OnAskLeave(TableClient& client, const SourceRecord& source);
  void OnGameRunning(TableClient& client, const SourceRecord& source);
  void OnResync(TableClient& client, const SourceRecord& source);
  // A lobby stand-in's watch of a table: the lookers-on there now, then each
  // who comes or goes.
  void OnLobbyWatch(TableClient& client, const SourceRecord& source, const MessageRecord& request);
  void TellWatchers(TableKey key, int32_t code, const TableClient& looker);
  void LeaveTable(TableClient& client);
  // Chat and call requests go to the table's clients as the notification.
  template <class R>
  void RelayToTable(TableClient& client, const MessageRecord& request, int32_t notification, bool toSender);
  void OnGameMessage(TableClient& client, const SourceRecord& source, const MessageRecord& request);
  // Whether the table files keep the chair (or the looker's place) for someone else.
  const char* CheckReservation(const TableClient& client, int32_t roomId, int32_t tableNo) const;
  GameTable& TableFor(int32_t roomId, int32_t tableNo);
  void ReleaseTable(TableKey key);

  EventLoop& loop_;
  const TableServerOptions options_;
  const ServerLog& log_;
  std::vector<TableFile> tableFiles_;
  std::map<TableKey, std::unique_ptr<GameTable>> tables_;
  std::map<TableKey, std::vector<TableClient*>> watchers_;
  std::unordered_map<uint64_t, TableClient> clients_;
  MessageServer server_;
};
