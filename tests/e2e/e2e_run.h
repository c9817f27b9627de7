#pragma once
// One end-to-end run: the real programs as child processes (each in a
// process group of its own), a scratch folder, program folders of their own
// for clients and servers, the clients' control sockets and their shots. A
// watchdog ends the run hard when it passes its time limit, and the end of
// the run leaves no process behind, whatever happened.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/control_client.h"
#include "tools/local-table/child_processes.h"

namespace e2e {

class Run {
 public:
  // `name` prefixes the shots; `limit` is the whole run's.
  Run(std::string name, std::chrono::seconds limit);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  const std::string& Dir() const { return dir_; }

  // A folder of its own holding a link to the program and the made assets
  // beside it, so that its ini files, logs and temp folder are its own;
  // `roomIni` (the rules' "MkVtsvr.ini") is appended to the made one. The
  // program's path in it.
  std::string ClientProgram(const std::string& folder, const std::string& roomIni = {});
  std::string ServerProgram(const std::string& folder, const std::string& roomIni = {});

  // The environment a client needs to run here: the offscreen platform on a
  // 1024 x 768 screen, no sound device, and its control socket.
  std::vector<std::string> ClientEnvironment(const std::string& controlPath) const;

  ChildProcess* Start(const std::string& role, const std::vector<std::string>& argv,
                      const std::vector<std::string>& env = {});
  // The child's exit status once it ended within `timeout`; nothing while it runs.
  std::optional<int> WaitForExit(ChildProcess& child, std::chrono::milliseconds timeout);
  // Every whole line the children wrote so far.
  std::vector<std::string> Lines();

  // The client's main window into "<output>/e2e/<run>_<client>_<moment>.png".
  void Shot(ControlClient& client, const std::string& clientName, const std::string& moment);

  // Stops every child and every process the output named with "pid N";
  // true when none of them is left running.
  bool StopEverything();

 private:
  void Drain();

  std::string name_;
  std::string dir_;
  std::string shotDir_;
  std::mutex mutex_;  // children_ and lines_, shared with the drain thread
  ChildProcesses children_;
  std::vector<std::string> lines_;
  bool stopping_ = false;
  std::thread drain_;
  std::thread watchdog_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace e2e
