// Arbitrary bytes as the command line the lobby starts the client with (up
// to the first NUL, as a process is given it). A line taken keeps its texts
// within their limits, and the relaunch line made from it reads back as the
// same fields (the check traps).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/lobby_command_line.h"
#include "fuzz/driver/fuzz_seeds.h"

std::vector<std::string> FuzzSeeds() {
  LobbyCommandLine line;
  line.gameId = 12;
  line.serverHost = "game.example";
  line.roomId = 34;
  line.lobbyWindow = 0x80001234;
  line.userId = 1001;
  line.tableNo = 3;
  line.chair = 2;
  line.windowTitle = "深岩 钩客";
  line.serverPort = 7000;
  return {FormatRelaunchCommandLine(line, 4, 64, 77), "7|127.0.0.1|9|4660|0|5001|4|1|0",
          "1|h|2|3|4|5|6|7|0|1|say \"hi\"|2|3|4|5|99"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  const std::optional<LobbyCommandLine> line = ParseLobbyCommandLine(text);
  if (!line) return 0;
  if (line->serverHost.size() > LobbyCommandLine::kMaxHostLength ||
      line->windowTitle.size() > LobbyCommandLine::kMaxTitleLength) {
    __builtin_trap();
  }
  const std::optional<LobbyCommandLine> again =
      ParseLobbyCommandLine(FormatRelaunchCommandLine(*line, line->roomOptions, line->tableOptions, line->word308));
  if (!again || again->gameId != line->gameId || again->serverHost != line->serverHost ||
      again->roomId != line->roomId || again->lobbyWindow != line->lobbyWindow || again->userId != line->userId ||
      again->tableNo != line->tableNo || again->chair != line->chair || again->lookerOn != 0 ||
      again->relaunched != 1 || again->windowTitle != line->windowTitle || again->serverPort != line->serverPort ||
      again->roomOptions != line->roomOptions || again->tableOptions != line->tableOptions ||
      again->word308 != line->word308) {
    __builtin_trap();
  }
  return 0;
}
