/*
 * Sets up a game table out of real processes and steers them by seat number. The constructor
 * writes the table file that the server and the lobbies are given; StartServer then learns the
 * port, which StartSeat passes to a lobby and a client. Progress is read from the output lines
 * collected by run_, while clients_ and controls_ hold each seat's process and socket at the same
 * index.
 */
#include "tests/e2e/net_table.h"

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace e2e {

namespace {

using namespace std::chrono_literals;

constexpr int kRoom = 1;
// Room and table numbers go into both the table file and the client's command line, so the two
// agree.
constexpr int kTable = 1;
constexpr int kGameId = 1;
constexpr int kConnectTimeoutMs = 60000;

}  // namespace

NetTable::NetTable(const std::string& name, int lookers, int roundMs, std::chrono::seconds limit)
    : run_(name, limit), lookers_(lookers), roundMs_(roundMs) {
  const size_t seats = static_cast<size_t>(kPlayers + lookers);
  // Slots stay null until StartSeat fills them; with one looker there are four, and seat 3 is the
  // looker.
  clients_.resize(seats);
  controls_.resize(seats);
  tableFile_ = run_.Dir() + "table.ini";
  // The stream closes when the constructor returns, so the file is complete before a process is
  // given its path.
  std::ofstream file(tableFile_, std::ios::binary);
  file << "[Table]\r\nRoom=" << kRoom << "\r\nTable=" << kTable << "\r\n";
  for (int chair = 0; chair < kPlayers; ++chair) {
    file << "[Chair" << chair << "]\r\nUserId=" << UserId(chair) << "\r\nName=" << Name(chair) << "\r\n";
  }
  for (int i = 0; i < lookers_; ++i) {
    file << "[Looker" << i << "]\r\nUserId=" << UserId(kPlayers + i) << "\r\nName=" << Name(kPlayers + i)
         << "\r\nChair=0\r\n";
  }
}

std::string NetTable::Name(int seat) const {
  return seat < kPlayers ? "Miner" + std::to_string(seat + 1) : "Looker" + std::to_string(seat - kPlayers + 1);
}

// Players count from 5001 and lookers from 6001: seat 2 gives 5003 and seat 3 gives 6001.
int32_t NetTable::UserId(int seat) const { return seat < kPlayers ? 5001 + seat : 6001 + seat - kPlayers; }

std::optional<std::string> NetTable::WaitLine(const std::string& role, const std::string& prefix,
                                              std::chrono::milliseconds timeout) {
  const std::string start = role + ": " + prefix;
  const auto until = std::chrono::steady_clock::now() + timeout;
  do {
    // Each pass searches from the oldest line, so one written before the call is found too. With
    // the prefix "listening ", "server: listening 40123" returns "40123".
    for (const std::string& line : run_.Lines()) {
      if (line.starts_with(start)) return line.substr(start.size());
    }
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

bool NetTable::StartServer() {
  // Port 0 lets the system choose a free port, which the server's "listening " line then reports.
  ChildProcess* server = run_.Start("server", {run_.ServerProgram("server"), "--port", "0", "--table-file",
                                               tableFile_, "--round-ms", std::to_string(roundMs_)});
  if (server == nullptr) return false;
  serverPid_ = server->pid;
  const std::optional<std::string> port = WaitLine("server", "listening ", 10s);
  if (port) port_ = *port;
  return port.has_value();
}

bool NetTable::StartSeat(int seat) {
  const bool looker = seat >= kPlayers;
  const std::string n = std::to_string(seat);
  // The low byte is the seat plus one, so the number is never zero and differs between seats; the
  // pid above it separates test processes running at once. Pid 4660 and seat 2 give 4660 * 256 + 3
  // = 1192963.
  const uint32_t window = (static_cast<uint32_t>(getpid()) & 0xFFFFFFu) << 8 | static_cast<uint32_t>(seat + 1);
  const std::string lobby = "lobby" + n;
  if (!run_.Start(lobby, {LOBBY_STANDIN_PROGRAM, "--window", std::to_string(window), "--table-file", tableFile_,
                          "--user", std::to_string(UserId(seat)), "--server", port_, "--timeout", "600000"}) ||
      !WaitLine(lobby, "listening ", 10s)) {
    return false;
  }
  // Fields are joined by "|", and the window number is the one the lobby got. For seat 3 the user
  // is 6001, the chair 0 and the looker flag 1.
  const std::string line = std::to_string(kGameId) + "|127.0.0.1|" + std::to_string(kRoom) + "|" +
                           std::to_string(window) + "|0|" + std::to_string(UserId(seat)) + "|" +
                           std::to_string(kTable) + "|" + std::to_string(looker ? 0 : seat) + "|" +
                           (looker ? "1" : "0") + "|0|e2e table|" + port_;
  const std::string control = run_.Dir() + "control" + n;
  // A reference into the vector, so the process is recorded for the seat even if connecting fails
  // later.
  ChildProcess*& client = clients_.at(static_cast<size_t>(seat));
  client = run_.Start("client" + n, {run_.ClientProgram("client" + n), line}, run_.ClientEnvironment(control));
  if (client == nullptr) return false;
  // Must exist before Control(seat), which dereferences the slot.
  controls_[static_cast<size_t>(seat)] = std::make_unique<ControlClient>();
  return Control(seat).Connect(control, kConnectTimeoutMs);
}

bool NetTable::StartPlayers() {
  if (!StartServer()) return false;
  for (int seat = 0; seat < kPlayers; ++seat) {
    if (!StartSeat(seat)) return false;
  }
  return true;
}

std::string NetTable::WaitLobbyExit(int seat, std::chrono::milliseconds timeout) {
  const std::optional<std::string> rest = WaitLine("lobby" + std::to_string(seat), "exit ", timeout);
  // WaitLine cuts the prefix off, so it is put back for callers that compare the whole line.
  return rest ? "exit " + *rest : std::string();
}

std::optional<int> NetTable::WaitClientEnd(int seat, std::chrono::milliseconds timeout) {
  ChildProcess* client = clients_.at(static_cast<size_t>(seat));
  // A seat that was never started gives the same empty answer as a client still running.
  if (client == nullptr) return std::nullopt;
  return run_.WaitForExit(*client, timeout);
}

void NetTable::KillServer() {
  // The negative pid signals the server's whole process group. Without the check, a pid of 0 would
  // signal the test's own group.
  if (serverPid_ != 0) kill(-serverPid_, SIGKILL);
}

void NetTable::Shots(const std::string& moment) {
  for (size_t seat = 0; seat < controls_.size(); ++seat) {
    // The zero timeout asks without waiting; seats not started and clients already ended are
    // skipped.
    if (controls_[seat] && clients_[seat] != nullptr && run_.WaitForExit(*clients_[seat], 0ms) == std::nullopt) {
      run_.Shot(*controls_[seat], "seat" + std::to_string(seat), moment);
    }
  }
}

}  // namespace e2e
