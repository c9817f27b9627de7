/*
 * Decides the answer to each client request and tracks who is connected, seated or watching.
 * OnOpened adds a TableClient under the connection's id, OnMessage finds it again and dispatches
 * on the request code, and OnClosed takes it off its table and the watch lists before erasing it.
 * The first enter for a room and table opens a GameTable, which handles game messages and relays
 * until ReleaseTable drops it. Lobby watchers hang on the same room and table key and are told as
 * lookers-on come and go.
 */
#include "tools/table-server/table_server.h"

#include "client/game_requests.h"
#include "client/table_notify_handler.h"
#include "net/codec_flags.h"
#include "tools/table-file/lobby_watch.h"
#include "tools/table-server/game_code_names.h"
#include "tools/table-server/server_version.h"

namespace {

// The answer codes of this server's own decisions.
constexpr int32_t kAnswerOk = 0;
constexpr int32_t kAnswerPlayed = 10;       // a game message taken
constexpr int32_t kAnswerRefused = 10100;   // a game message refused

CodecSettings ServerCodec(const TableServerOptions& options) {
  return CodecSettings(options.key.data(), 128, kStageAes, 0);
}

template <class R>
std::vector<uint8_t> Bytes(const R& record) {
  const auto bytes = RecordBytes(record);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

TableServer::TableServer(EventLoop& loop, const TableServerOptions& options, const ServerLog& log)
    : loop_(loop),
      options_(options),
      log_(log),
      server_(loop, ServerCodec(options), true, kMaxChunkSize, options.limits, *this) {}

// Shutdown runs in the destructor's body, while the maps still exist, so an OnClosed that CloseAll
// brings about can still use them.
TableServer::~TableServer() { Shutdown(); }

bool TableServer::Start(std::string& error) {
  for (const std::string& path : options_.tableFiles) {
    TableFile file;
    if (!ReadTableFile(platform::NativePath(path), file, error)) {
      error = path + ": " + error;
      return false;
    }
    tableFiles_.push_back(std::move(file));
  }
  // The port opens only after every table file has been read, so no client can enter before
  // CheckReservation knows the kept chairs.
  if (!server_.Listen("127.0.0.1", options_.port)) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
    return false;
  }
  log_.Line("listening on 127.0.0.1:%u", server_.Port());
  return true;
}

void TableServer::Shutdown() {
  server_.CloseAll("server stopped");
  // Clients still listed leave their tables before either map is cleared. Calling Leave directly
  // skips the lobby notices of LeaveTable, and a table that reports itself empty meanwhile changes
  // tables_, not the map being walked here.
  for (auto& [id, client] : clients_) {
    if (client.table != nullptr) client.table->Leave(client);
  }
  watchers_.clear();
  clients_.clear();
  tables_.clear();
}

void TableServer::OnOpened(ServerConnection& connection) {
  // An unordered_map keeps its elements in place when it grows, so the pointers in watchers_ hold
  // until OnClosed erases this entry.
  TableClient& client = clients_[connection.Id()];
  client.connection = &connection;
  client.id = connection.Id();
  log_.Line("conn %llu open %s", static_cast<unsigned long long>(connection.Id()), connection.Peer().c_str());
}

void TableServer::OnRefused(const std::string& peer, const std::string& reason) {
  log_.Line("refuse connection %s: %s", peer.c_str(), reason.c_str());
}

void TableServer::OnDropped(ServerConnection& connection, const char* why) {
  log_.Line("conn %llu drop: %s", static_cast<unsigned long long>(connection.Id()), why);
}

void TableServer::OnClosed(ServerConnection& connection, const std::string& reason) {
  log_.Line("conn %llu closed: %s", static_cast<unsigned long long>(connection.Id()), reason.c_str());
  auto it = clients_.find(connection.Id());
  if (it == clients_.end()) return;
  // The order matters: leaving the table still needs the client's user and chair for the lobby
  // notice, and watchers_ holds raw pointers that would dangle if the entry were erased first.
  LeaveTable(it->second);
  for (auto& [key, watchers] : watchers_) std::erase(watchers, &it->second);
  clients_.erase(it);
}

void TableServer::Answer(TableClient& client, const SourceRecord& source, int32_t code,
                         std::span<const uint8_t> data) {
  // A request that wants no response has still been acted on; dropping the answer here lets the
  // handlers call Answer without checking.
  if (source.wantsResponse == 0) return;
  MessageRecord answer;
  answer.header.code = code;
  answer.data.assign(data.begin(), data.end());
  client.connection->Answer(source.messageId, answer);
}

void TableServer::OnMessage(ServerConnection& connection, const SourceRecord& source, MessageRecord&& message) {
  auto it = clients_.find(connection.Id());
  if (it == clients_.end()) return;
  TableClient& client = it->second;
  // A record the game library refuses is logged as this connection's.
  const ServerLog::Context context("conn " + std::to_string(client.id) + " drop: ");
  switch (message.header.code) {
    case REQ_CHECK_VERSION: return OnVersionCheck(client, source);
    case REQ_ENTER_TABLE: return OnEnter(client, source, message);
    case REQ_PLAYER_READY:
      if (client.table != nullptr) client.table->MarkReady(client);
      return Answer(client, source, kAnswerOk);
    case REQ_LEAVE_TABLE:
      LeaveTable(client);
      return Answer(client, source, kAnswerOk);
    case REQ_ASK_LEAVE: return OnAskLeave(client, source);
    case REQ_GAME_RUNNING: return OnGameRunning(client, source);
    case REQ_RESYNC_GAME: return OnResync(client, source);
    // A sender that shows its own line (201210) is not sent it; the chat
    // input's line (201211) is shown only when it comes back.
    case REQ_CHAT: return RelayToTable<ChatRequest>(client, message, NTF_CHAT, false);
    case REQ_CHAT_NO_ECHO: return RelayToTable<ChatRequest>(client, message, NTF_CHAT, true);
    case REQ_CALL_PLAYER: return RelayToTable<CallPlayerRequest>(client, message, NTF_PLAYER_CALLED, true);
    case REQ_GAME_MESSAGE: return OnGameMessage(client, source, message);
    case REQ_LOBBY_WATCH: return OnLobbyWatch(client, source, message);
    case REQ_LATENCY_STATS:
    case REQ_TABLE_VALUE:
      return Answer(client, source, kAnswerOk);
    default:
      // Nothing here closes the connection: the log line says drop, but just the request is
      // ignored, and a waiting sender gets ANS_UNSUPPORTED.
      log_.Line("conn %llu drop: unknown request %d", static_cast<unsigned long long>(client.id),
                message.header.code);
      return Answer(client, source, ANS_UNSUPPORTED);
  }
}

void TableServer::OnVersionCheck(TableClient& client, const SourceRecord& source) {
  Answer(client, source, kAnswerOk,
         Bytes(VersionAnswer{.Major = kServerVersionMajor, .Minor = kServerVersionMinor}));
}

// Returns the reason for a refusal, or null when the client may go in. The first file for the room
// and table decides. If it lists user 7 as a player on chair 2, user 7 is refused on chair 3 or as
// a looker-on, and an unlisted user 8 is refused everywhere at that table. With no file for the
// table anyone passes.
const char* TableServer::CheckReservation(const TableClient& client, int32_t roomId, int32_t tableNo) const {
  for (const TableFile& file : tableFiles_) {
    if (file.roomId != roomId || file.tableNo != tableNo) continue;
    const TableFileUser* user = file.FindUser(client.userId);
    if (user == nullptr) return "not a user of the table file";
    if (user->lookerOn != client.lookerOn || user->chair != client.chair) return "not the table file's chair";
    return nullptr;
  }
  return nullptr;
}

void TableServer::OnEnter(TableClient& client, const SourceRecord& source, const MessageRecord& request) {
  EnterRequest enter;
  if (!ReadRecord(std::span<const uint8_t>(request.data), enter)) return Answer(client, source, ANS_ENTER_FAILED);
  const unsigned long long id = client.id;
  if (client.table != nullptr || client.lobbyWatcher) {
    log_.Line("conn %llu refuse enter: entered already", id);
    return Answer(client, source, ANS_ENTER_FAILED);
  }
  if (enter.UserId == 0 || enter.Chair < 0 || enter.Chair >= GameTable::kChairs) {
    log_.Line("conn %llu refuse enter: user %d chair %d", id, enter.UserId, enter.Chair);
    return Answer(client, source, ANS_ENTER_FAILED);
  }
  // CheckReservation reads the user, chair and looker-on flag from the client, so they must be set
  // before it runs. A refused attempt leaves them set, and the next one overwrites them.
  client.userId = enter.UserId;
  client.gameId = enter.GameId;
  client.chair = enter.Chair;
  client.lookerOn = enter.LookerOn != 0;
  if (const char* why = CheckReservation(client, enter.RoomId, enter.TableNo)) {
    log_.Line("conn %llu refuse enter of user %d: %s", id, enter.UserId, why);
    return Answer(client, source, ANS_AUTH_FAILED);
  }
  GameTable& table = TableFor(enter.RoomId, enter.TableNo);
  std::vector<uint8_t> state;
  std::string refusal;
  if (!table.Enter(client, state, refusal)) {
    log_.Line("conn %llu refuse enter of user %d: %s", id, enter.UserId, refusal.c_str());
    Answer(client, source, ANS_ENTER_FAILED);
    // TableFor may have opened this table just for the refused client; without the release an
    // empty table would stay in tables_.
    if (table.IsEmpty()) ReleaseTable({enter.RoomId, enter.TableNo});
    return;
  }
  Answer(client, source, ANS_ENTER_OK, state);
  if (client.lookerOn) TellWatchers({enter.RoomId, enter.TableNo}, NTF_LOBBY_LOOKER_JOINED, client);
}

void TableServer::OnLobbyWatch(TableClient& client, const SourceRecord& source, const MessageRecord& request) {
  LobbyWatchRequest watch;
  if (!ReadRecord(std::span<const uint8_t>(request.data), watch)) return Answer(client, source, ANS_FAILED);
  // One connection watches at most one table, and since lobbyWatcher is never reset, OnEnter
  // refuses it from then on. A client that has left its table may still become a watcher.
  if (client.table != nullptr || client.lobbyWatcher) {
    log_.Line("conn %llu drop: a second watch or a watch from a table's client",
              static_cast<unsigned long long>(client.id));
    return Answer(client, source, ANS_FAILED);
  }
  client.lobbyWatcher = true;
  const TableKey key{watch.RoomId, watch.TableNo};
  // The watch is filed under the key, not the table, so it can begin before the table opens and
  // outlasts its closing.
  watchers_[key].push_back(&client);
  log_.Line("conn %llu watches table %d.%d for its lobby", static_cast<unsigned long long>(client.id),
            watch.RoomId, watch.TableNo);
  // The answer lists the lookers-on already there, so the stand-in knows them
  // before its client asks for the enter data.
  std::vector<uint8_t> present;
  // The notices are packed back to back without a count: three lookers-on give three records, and
  // a table that is empty of them or not open gives an empty answer.
  if (const auto table = tables_.find(key); table != tables_.end()) {
    for (const TableClient* looker : table->second->Lookers()) {
      const auto bytes = RecordBytes(LobbyLookerNotice{.UserId = looker->userId, .Chair = looker->chair});
      present.insert(present.end(), bytes.begin(), bytes.end());
    }
  }
  Answer(client, source, kAnswerOk, present);
}

void TableServer::TellWatchers(TableKey key, int32_t code, const TableClient& looker) {
  const auto it = watchers_.find(key);
  if (it == watchers_.end()) return;
  MessageRecord message;
  message.header.code = code;
  message.data = Bytes(LobbyLookerNotice{.UserId = looker.userId, .Chair = looker.chair});
  NetBuffer chunks;
  // Composed once before the loop, so all watchers of the table are sent the same chunks.
  if (!server_.Compose(message, chunks)) return;
  for (TableClient* watcher : it->second) watcher->connection->Notify(chunks);
}

void TableServer::LeaveTable(TableClient& client) {
  GameTable* table = client.table;
  if (table == nullptr) return;
  // The key is copied before Leave, which can empty the table and lead to ReleaseTable; the notice
  // needs both numbers afterwards.
  const TableKey key{table->RoomId(), table->TableNo()};
  table->Leave(client);
  if (client.lookerOn) TellWatchers(key, NTF_LOBBY_LOOKER_LEFT, client);
}

// Only a player in a running round is told to keep playing; lookers-on and clients without a table
// get the OK. Nobody is moved by asking: leaving takes REQ_LEAVE_TABLE or a closed connection.
void TableServer::OnAskLeave(TableClient& client, const SourceRecord& source) {
  const bool playing = client.table != nullptr && !client.lookerOn && client.table->IsRoundRunning();
  Answer(client, source, playing ? ANS_KEEP_PLAYING : kAnswerOk);
}

void TableServer::OnGameRunning(TableClient& client, const SourceRecord& source) {
  const bool running = client.table != nullptr && client.table->IsRoundRunning();
  const uint8_t roomOptions[4] = {};
  Answer(client, source, running ? ANS_GAME_RUNNING : kAnswerOk, roomOptions);
}

void TableServer::OnResync(TableClient& client, const SourceRecord& source) {
  if (client.table == nullptr) return Answer(client, source, ANS_NO_OBJECT);
  Answer(client, source, ANS_RESYNC_OK, client.table->FullState());
}

template <class R>
void TableServer::RelayToTable(TableClient& client, const MessageRecord& request, int32_t notification,
                               bool toSender) {
  const unsigned long long id = client.id;
  if (client.table == nullptr) {
    log_.Line("conn %llu drop: request %d outside a table", id, request.header.code);
    return;
  }
  R record;
  // The size must match exactly, as the result of ReadRecord below is not looked at. No path here
  // calls Answer, so a sender sees its message again only when `toSender` is true.
  if (request.data.size() != sizeof(R)) {
    log_.Line("conn %llu drop: request %d of %zu bytes, %zu expected", id, request.header.code,
              request.data.size(), sizeof(R));
    return;
  }
  ReadRecord(std::span<const uint8_t>(request.data), record);
  // The seat it names is the sender's as the server knows it, not the claim.
  record.Seat = SeatIds{client.userId, client.table->RoomId(), client.table->TableNo(), client.chair};
  // Ends the text at its last place, so one that arrives without a terminator cannot run on at the
  // receivers; a shorter text keeps its earlier end. Records without a Text member skip this at
  // compile time.
  if constexpr (requires { record.Text; }) record.Text[R::kMaxTextBytes] = '\0';
  client.table->Relay(client, notification, Bytes(record), toSender);
}

void TableServer::OnGameMessage(TableClient& client, const SourceRecord& source, const MessageRecord& request) {
  const std::optional<GameMessageEnvelope> envelope =
      ReadGameMessageEnvelope(std::span<const uint8_t>(request.data));
  // An unreadable envelope, a client without a table and a message the table turns down all get
  // the same refusal code; only the log can tell them apart.
  if (!envelope) return Answer(client, source, kAnswerRefused);
  if (client.table == nullptr) {
    log_.Line("conn %llu drop: game message %s outside a table", static_cast<unsigned long long>(client.id),
              GameCodeName(envelope->Code).c_str());
    return Answer(client, source, kAnswerRefused);
  }
  const bool taken = client.table->OnGameMessage(client, *envelope);
  Answer(client, source, taken ? kAnswerPlayed : kAnswerRefused);
}

GameTable& TableServer::TableFor(int32_t roomId, int32_t tableNo) {
  const TableKey key{roomId, tableNo};
  // Indexing adds an empty slot for a new key, so a null pointer here means the table has yet to
  // be made.
  std::unique_ptr<GameTable>& table = tables_[key];
  if (!table) {
    table = std::make_unique<GameTable>(loop_, server_, log_, roomId, tableNo, options_.roundMs);
    table->SetOnEmpty([this, key] { ReleaseTable(key); });
    log_.Line("table %d.%d open", roomId, tableNo);
  }
  return *table;
}

void TableServer::ReleaseTable(TableKey key) {
  auto it = tables_.find(key);
  // OnEnter and the table's own empty callback can both release the same key, so finding nothing
  // is a normal case.
  if (it == tables_.end()) return;
  log_.Line("table %d.%d closed", key.first, key.second);
  // Freed after the loop's turn: the table itself may be calling.
  std::shared_ptr<GameTable> table = std::move(it->second);
  // Erased at once, though the object lives on in the posted lambda: an enter for the same key
  // later in this turn opens a fresh table and never joins the one being dropped.
  tables_.erase(it);
  loop_.Post([table] {});
}
