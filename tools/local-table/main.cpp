// hookgame-local-table [--players N] [--lookers N] [--round-ms MS]
//                      [--client PATH] [--server PATH] [--lobby PATH]
//
// Local play on one machine: writes a table file for N players (1-3, 3 by
// default) and the lookers-on watching chair 0, starts the table server on a
// free loopback port with it, and for every seat a lobby stand-in and a
// client given the lobby's command line for that seat. The programs are
// found in the build tree beside this one unless named. Every child runs in
// a process group of its own; when the last client has ended, or on Ctrl-C
// or SIGTERM, all of them are stopped and reaped. Prints "ROLE: pid N" for
// every child, then the children's own output as "ROLE: LINE". With
// HG_TEST_CONTROL=PATH set, client N gets HG_TEST_CONTROL=PATH-N. Exit status 0
// once everything has stopped, 1 when something could not be started, 2 for
// bad arguments.

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "tools/local-table/child_processes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

struct Options {
  int players = 3;
  int lookers = 0;
  int roundMs = 0;
  std::string client, server, lobby;
};

struct Seat {
  int32_t userId = 0;
  int32_t chair = 0;
  bool lookerOn = false;
};

constexpr int32_t kRoom = 1;
constexpr int32_t kTable = 1;
constexpr int32_t kGameId = 1;

int Usage() {
  std::fprintf(stderr, "usage: hookgame-local-table [--players 1-3] [--lookers N] [--round-ms MS] "
                       "[--client PATH] [--server PATH] [--lobby PATH]\n");
  return 2;
}

std::vector<Seat> WriteTableFile(const fs::path& path, const Options& options) {
  std::vector<Seat> seats;
  std::ofstream file(path, std::ios::binary);
  file << "[Table]\r\nRoom=" << kRoom << "\r\nTable=" << kTable << "\r\n";
  for (int chair = 0; chair < options.players; ++chair) {
    const int32_t user = 5001 + chair;
    file << "[Chair" << chair << "]\r\nUserId=" << user << "\r\nName=Miner" << chair + 1 << "\r\n";
    seats.push_back({user, chair, false});
  }
  for (int i = 0; i < options.lookers; ++i) {
    const int32_t user = 6001 + i;
    file << "[Looker" << i << "]\r\nUserId=" << user << "\r\nName=Looker" << i + 1
         << "\r\nChair=0\r\n";
    seats.push_back({user, 0, true});
  }
  return file ? seats : std::vector<Seat>{};
}

// The first line of a child that announces itself with "listening N".
bool Listening(ChildProcesses& children, ChildProcess* child, std::string& value) {
  if (!child) return false;
  auto line = children.ReadLine(*child, 10s);
  constexpr std::string_view kPrefix = "listening ";
  if (!line || !line->starts_with(kPrefix)) return false;
  value = line->substr(kPrefix.size());
  return true;
}

int Run(const Options& options, const fs::path& folder) {
  const fs::path tableFile = folder / "table.ini";
  const std::vector<Seat> seats = WriteTableFile(tableFile, options);
  if (seats.empty()) return 1;

  ChildProcesses children;
  std::vector<std::string> serverArgs = {options.server, "--port", "0", "--table-file",
                                         tableFile.string()};
  if (options.roundMs > 0) {
    serverArgs.insert(serverArgs.end(), {"--round-ms", std::to_string(options.roundMs)});
  }
  std::string port;
  if (!Listening(children, children.Start("server", serverArgs), port)) {
    std::fprintf(stderr, "hookgame-local-table: the table server did not start\n");
    return 1;
  }

  std::vector<ChildProcess*> clients;
  for (size_t i = 0; i < seats.size(); ++i) {
    const Seat& seat = seats[i];
    const std::string n = std::to_string(i + 1);
    const uint32_t window = (static_cast<uint32_t>(getpid()) & 0xFFFFFFu) << 8 | (i + 1);
    std::string listened;
    ChildProcess* lobby = children.Start(
        "lobby " + n, {options.lobby, "--window", std::to_string(window), "--table-file",
                       tableFile.string(), "--user", std::to_string(seat.userId), "--server", port,
                       "--timeout", "86400000"});
    if (!Listening(children, lobby, listened)) {
      std::fprintf(stderr, "hookgame-local-table: lobby %s did not start\n", n.c_str());
      return 1;
    }
    const std::string line = std::to_string(kGameId) + "|127.0.0.1|" + std::to_string(kRoom) +
                             "|" + std::to_string(window) + "|0|" +
                             std::to_string(seat.userId) + "|" + std::to_string(kTable) + "|" +
                             std::to_string(seat.chair) + "|" + (seat.lookerOn ? "1" : "0") +
                             "|0|local table|" + port;
    // A test drives each client through a control socket of its own.
    std::vector<std::string> env;
    if (const char* control = std::getenv("HG_TEST_CONTROL"); control != nullptr && *control != 0) {
      env.push_back(std::string("HG_TEST_CONTROL=") + control + "-" + n);
    }
    ChildProcess* client = children.Start("client " + n, {options.client, line}, env);
    if (!client) {
      std::fprintf(stderr, "hookgame-local-table: cannot start %s\n", options.client.c_str());
      return 1;
    }
    clients.push_back(client);
  }

  for (;;) {
    children.Poll(100ms);
    if (stopRequested) break;
    bool anyClient = false;
    for (const ChildProcess* client : clients) anyClient = anyClient || children.Running(*client);
    if (!anyClient) break;
  }
  return 0;  // the children are stopped on the way out
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  const auto beside = [&](const char* path) { return (here / path).lexically_normal().string(); };
  Options options{.client = beside("../../shell/hookgame"),
                  .server = beside("../table-server/hookgame-table-server"),
                  .lobby = beside("../lobby-standin/lobby-standin")};
  if (argc % 2 == 0) return Usage();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--players") {
      options.players = platform::ParseInt(value);
    } else if (option == "--lookers") {
      options.lookers = platform::ParseInt(value);
    } else if (option == "--round-ms") {
      options.roundMs = platform::ParseInt(value);
    } else if (option == "--client") {
      options.client = value;
    } else if (option == "--server") {
      options.server = value;
    } else if (option == "--lobby") {
      options.lobby = value;
    } else {
      return Usage();
    }
  }
  if (options.players < 1 || options.players > 3 || options.lookers < 0 || options.lookers > 8) {
    return Usage();
  }

  struct sigaction stop{};
  stop.sa_handler = RequestStop;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &stop, nullptr);
  signal(SIGPIPE, SIG_IGN);

  char folder[] = "/tmp/hookgame-local-table-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const int status = Run(options, folder);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return status;
}
