#pragma once
// The table server's command line:
//
//   hookgame-table-server [--port N] [--quiet] [--table-file PATH]...
//                         [--round-ms MS] [--max-connections N]
//                         [--max-queued-kb KB] [--key HEX]
//
// --port          the loopback port (default 21327); 0 takes a free one
// --quiet         no log lines
// --table-file    a table file (tools/table-file): its chairs are kept for
//                 its users; tables not named in any file seat anyone
// --round-ms      play time of every round in place of the level's own
//                 (tests play short rounds)
// --max-connections, --max-queued-kb   the caps on clients and on output
//                 waiting for one client
// --key           the codec key, 32 hex digits (the client's "CodecKey")

#include <cstdint>
#include <string>
#include <vector>

#include "client/key_setting.h"
#include "net/server_limits.h"
#include "tools/table-server/server_version.h"

struct TableServerOptions {
  uint16_t port = kDefaultTablePort;
  bool quiet = false;
  std::vector<std::string> tableFiles;  // native paths
  int32_t roundMs = 0;                  // 0: the level's round length
  ServerLimits limits;
  SharedKey key{};
};

// The defaults with the game's codec key.
TableServerOptions DefaultTableServerOptions();

// False with `error` for an unknown option, a missing or malformed value.
bool ParseTableServerOptions(int argc, const char* const* argv, TableServerOptions& out,
                             std::string& error);
