#pragma once
// A table of real processes for the network runs: the table server on a free
// loopback port with a table file of three players and lookers-on, and for
// each seat started a lobby stand-in that watches the table and a client
// given that lobby's command line and its own control socket and folder.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/control_client.h"
#include "tests/e2e/e2e_run.h"

namespace e2e {

class NetTable {
 public:
  static constexpr int kPlayers = 3;

  // Seats 0-2 are the players of chairs 0-2, seats 3 on the lookers-on of
  // chair 0; every round plays `roundMs`; the run ends hard after `limit`.
  NetTable(const std::string& name, int lookers, int roundMs, std::chrono::seconds limit);

  bool StartServer();
  // The seat's lobby and client; true once the client's control socket answers.
  bool StartSeat(int seat);
  // StartServer and every player's seat.
  bool StartPlayers();
  ControlClient& Control(int seat) { return *controls_.at(static_cast<size_t>(seat)); }
  std::string Name(int seat) const;
  int32_t UserId(int seat) const;

  // The seat's lobby's "exit kind=..." line, "" when none came in time.
  std::string WaitLobbyExit(int seat, std::chrono::milliseconds timeout);
  // The client's exit status once it ended within the time.
  std::optional<int> WaitClientEnd(int seat, std::chrono::milliseconds timeout);
  // The server goes at once, as in a crash.
  void KillServer();
  // Each running client's main window, named by the seat and the moment.
  void Shots(const std::string& moment);
  Run& run() { return run_; }

 private:
  // The text after "ROLE: PREFIX" of the first such line, waiting for it.
  std::optional<std::string> WaitLine(const std::string& role, const std::string& prefix,
                                      std::chrono::milliseconds timeout);

  Run run_;
  const int lookers_;
  const int roundMs_;
  std::string tableFile_;
  std::string port_;
  pid_t serverPid_ = 0;
  std::vector<ChildProcess*> clients_;
  std::vector<std::unique_ptr<ControlClient>> controls_;
};

}  // namespace e2e
