#pragma once
// The launcher's children: each started in a process group of its own, so
// that stopping it also stops whatever it started, and reaped by waitpid so
// that none is left behind.

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ChildProcess {
  std::string role;  // "server", "lobby 2", "client 2"
  pid_t pid = 0;     // also its process group; 0 once reaped
  int out = -1;      // its stdout, read by the launcher; -1 when closed
  std::string pending;  // a line read in part
  int status = -1;      // once reaped: its exit status, or 128 + the signal that ended it
};

class ChildProcesses {
 public:
  ChildProcesses() = default;
  ChildProcesses(const ChildProcesses&) = delete;
  ChildProcesses& operator=(const ChildProcesses&) = delete;
  ~ChildProcesses() { StopAll(); }

  // Starts argv[0] (a path) with its stdout on a pipe, in our environment
  // with the "NAME=VALUE" entries of `env` set; nothing when it cannot be
  // started.
  ChildProcess* Start(std::string role, const std::vector<std::string>& argv,
                      const std::vector<std::string>& env = {});
  // The child's next whole stdout line, waiting up to `timeout`; nothing at
  // its end or on time-out.
  std::optional<std::string> ReadLine(ChildProcess& child, std::chrono::milliseconds timeout);
  // Waits up to `timeout` for output or an ended child: forwards every whole
  // line to our stdout as "ROLE: LINE" and reaps the children that ended.
  void Poll(std::chrono::milliseconds timeout);
  bool Running(const ChildProcess& child) const { return child.pid != 0; }
  // Where Poll puts every whole line of a child's output; unless set, our
  // stdout as "ROLE: LINE".
  void SetLineSink(std::function<void(const ChildProcess&, const std::string&)> sink) { sink_ = std::move(sink); }

  // SIGTERM to every child's group, SIGKILL to those still there after 2 s;
  // returns once every child is reaped.
  void StopAll();

 private:
  void Reap();
  void Forward(ChildProcess& child);

  std::deque<ChildProcess> children_;  // stable for the callers' pointers
  std::function<void(const ChildProcess&, const std::string&)> sink_;
};
