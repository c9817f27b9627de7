// lobby-standin --window N [--key HEX] [--table T] [--player CHAIR:USERID:NAME]...
//               [--looker CHAIR:USERID:NAME]... [--level-names A|B|C] [--timeout MS]
//               [--table-file PATH] [--user USERID] [--server PORT]
//
// Plays the lobby for one client: prints "listening N" once the client can
// connect, answers its registration with the enter data of the table given
// (--table-file: the table, players and lookers-on of that file, the ones the
// table server keeps), a request for a user's details with that user's
// record, and, with --user, sign requests signed for that user. --server
// (with --table-file) watches that table at the table server on the port:
// lookers-on are in the enter data only once they are there, and each who
// comes later is passed on to the client. On its exit notice it prints "exit kind=K window=W user=U table=T chair=C
// running=R" and ends. Exit status 1 when the client left without a notice
// or none came in time, 2 for bad arguments or a handle already taken.

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "client/text_helpers.h"
#include "platform/text.h"
#include "tools/lobby-standin/lobby_standin.h"
#include "tools/lobby-standin/table_enter_data.h"
#include "tools/lobby-standin/table_watch.h"

namespace {

bool ParsePlayer(std::string_view spec, bool lookerOn, PlayerRecord& out) {
  // CHAIR:USERID:NAME; the name may hold ':' itself.
  const size_t first = spec.find(':');
  const size_t second = first == std::string_view::npos ? first : spec.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  out = PlayerRecord{};
  out.Chair = platform::ParseInt(spec.substr(0, first));
  out.UserId = platform::ParseInt(spec.substr(first + 1, second - first - 1));
  out.LookerOn = lookerOn ? 1 : 0;
  SetRecordText(out.UserName, platform::Utf8ToGbk(spec.substr(second + 1)));
  return out.UserId != 0;
}

int Usage() {
  std::fprintf(stderr, "usage: lobby-standin --window N [--key HEX] [--table T] "
                       "[--player CHAIR:USERID:NAME]... [--looker CHAIR:USERID:NAME]... "
                       "[--level-names A|B|C] [--timeout MS] [--table-file PATH] [--user USERID] "
                       "[--server PORT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t window = 0;
  uint32_t timeoutMs = 30000;
  LobbyKey key = kDefaultLobbyKey;
  EnterData enter;
  int32_t signUser = 0;
  int32_t serverPort = 0;
  std::optional<TableFile> tableFile;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    const std::string_view value = argv[i + 1];
    PlayerRecord player;
    if (option == "--window") {
      window = static_cast<uint32_t>(platform::ParseInt(value));
    } else if (option == "--key") {
      key = LobbyKeyFromSetting(value);
    } else if (option == "--table") {
      enter.table.TableNo = platform::ParseInt(value);
    } else if (option == "--player" && ParsePlayer(value, false, player)) {
      enter.players.push_back(player);
    } else if (option == "--looker" && ParsePlayer(value, true, player)) {
      enter.lookers.push_back(player);
    } else if (option == "--level-names") {
      enter.room.LevelNameFlag = 1;
      for (std::string_view name : SplitBar(value, EnterData::kMaxLevelNames).fields) {
        enter.levelNames.push_back(platform::Utf8ToGbk(name));
      }
    } else if (option == "--table-file") {
      TableFile table;
      std::string error;
      if (!ReadTableFile(platform::NativePath(std::string(value)), table, error)) {
        std::fprintf(stderr, "lobby-standin: %s\n", error.c_str());
        return 2;
      }
      const EnterData fromFile = EnterDataFromTable(table);
      enter.table = fromFile.table;
      enter.players = fromFile.players;
      enter.lookers = fromFile.lookers;
      tableFile = table;
    } else if (option == "--user") {
      signUser = platform::ParseInt(value);
    } else if (option == "--server") {
      serverPort = platform::ParseInt(value);
    } else if (option == "--timeout") {
      timeoutMs = static_cast<uint32_t>(platform::ParseInt(value));
    } else {
      return Usage();
    }
  }
  if (window == 0 || argc % 2 == 0) return Usage();
  if (serverPort != 0 && (!tableFile || serverPort < 0 || serverPort > 65535)) return Usage();

  LobbyStandin lobby(window, enter, key);
  if (signUser != 0) lobby.SetSignText("standin-sign-" + std::to_string(signUser), signUser);
  if (!lobby.Listen()) {
    std::fprintf(stderr, "lobby-standin: window %u is taken by another lobby\n", window);
    return 2;
  }
  TableWatch watch([&lobby](bool joined, const LobbyLookerNotice& notice) { lobby.OnLooker(joined, notice); });
  if (serverPort != 0) {
    lobby.TrackLookers(signUser);
    if (!watch.Start(static_cast<uint16_t>(serverPort), tableFile->roomId, tableFile->tableNo)) {
      std::fprintf(stderr, "lobby-standin: the table server on port %d does not answer\n", serverPort);
      return 2;
    }
  }
  std::printf("listening %u\n", window);
  std::fflush(stdout);
  if (!lobby.AcceptClient(timeoutMs)) return 1;

  // Until the notice, the client's leaving or the time-out.
  for (uint32_t waited = 0; waited < timeoutMs; waited += 100) {
    if (auto exit = lobby.WaitExitNotice(100)) {
      const LobbyExitNotice& n = exit->notice;
      std::printf("exit kind=%u window=%d user=%d table=%d chair=%d running=%d\n", exit->kind,
                  n.MainWindow, n.UserId, n.TableNo, n.Chair, n.GameRunning);
      std::fflush(stdout);
      // The client waits for its notice to be taken; ending before it has
      // gone could cut that answer off.
      for (int i = 0; i < 50 && lobby.ClientConnected(); ++i) usleep(20000);
      return 0;
    }
    if (!lobby.ClientConnected()) break;
  }
  return 1;
}
