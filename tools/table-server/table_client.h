#pragma once
// What the server knows of one connected client: its connection and, once
// it entered, its user, seat and table.

#include <cstdint>
#include <string>

class GameTable;
class ServerConnection;

struct TableClient {
  ServerConnection* connection = nullptr;
  uint64_t id = 0;
  int32_t userId = 0;
  int32_t gameId = 0;
  int32_t chair = -1;  // a looker-on's chair is the one watched
  bool lookerOn = false;
  GameTable* table = nullptr;
  // A lobby stand-in that watches a table's lookers-on instead of entering.
  bool lobbyWatcher = false;
};
