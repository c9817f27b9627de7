/*
 * Spawns programs with their stdout on a pipe, cuts what they write into whole lines, and ends and
 * reaps them. Start adds a child to the list; ReadLine can then wait for a line from that one
 * child, while Poll watches the open pipes together, passes their lines on and reaps. A pid of 0
 * marks a reaped child and an out of -1 a closed pipe; either can come first. StopAll brings both
 * about for every child.
 */
#include "tools/local-table/child_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

// Our environment without the names `env` sets, then `env`.
std::vector<char*> Environment(const std::vector<std::string>& env) {
  // The pointers borrow the strings of environ and env, so the result is good only while both stay
  // unchanged.
  std::vector<char*> out;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view current(*entry);
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& set) {
      const size_t equals = set.find('=');
      // The '=' is part of the comparison, so setting "HOME=/x" drops "HOME=/root" but keeps
      // "HOMEDIR=/y".
      return current.size() > equals && current.substr(0, equals + 1) == std::string_view(set).substr(0, equals + 1);
    });
    if (!replaced) out.push_back(*entry);
  }
  for (const std::string& set : env) out.push_back(const_cast<char*>(set.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildProcess* ChildProcesses::Start(std::string role, const std::vector<std::string>& argv,
                                    const std::vector<std::string>& env) {
  int out[2];
  // Both ends close on exec. The copy that adddup2 puts on stdout does not carry that flag, so it
  // is what the child keeps.
  if (pipe2(out, O_CLOEXEC) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                      POSIX_SPAWN_SETSIGDEF);
  // Group 0 asks for a new group whose id is the child's own pid, which is what lets kill(-pid)
  // reach the child and whatever it started in that group.
  posix_spawnattr_setpgroup(&attr, 0);
  // The launcher's own handlers and ignored SIGPIPE are not the child's.
  sigset_t none, handled;
  sigemptyset(&none);
  sigemptyset(&handled);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&handled, signal);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &handled);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  std::vector<char*> environment = Environment(env);
  const int failed = posix_spawn(&pid, args[0], &actions, &attr, args.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // While the launcher held this write end too, reading would not come to an end when the child
  // exits.
  close(out[1]);
  if (failed != 0) {
    close(out[0]);
    return nullptr;
  }
  std::printf("%s: pid %d\n", role.c_str(), pid);
  std::fflush(stdout);
  children_.push_back({std::move(role), pid, out[0], {}});
  return &children_.back();
}

std::optional<std::string> ChildProcesses::ReadLine(ChildProcess& child,
                                                    std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (child.out >= 0) {
    // One read can bring several lines, so buffered ones are served before the pipe is asked
    // again: "a\nb\nc" gives "a", then "b", and keeps "c" until its newline comes.
    if (const size_t end = child.pending.find('\n'); end != std::string::npos) {
      std::string line = child.pending.substr(0, end);
      child.pending.erase(0, end + 1);
      return line;
    }
    // Worked out anew each round, so partial lines and interrupted polls do not stretch the wait.
    // With a time-out of 0 the pipe is still polled once, without blocking.
    const auto left = std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(
               deadline - std::chrono::steady_clock::now()).count());
    pollfd p{.fd = child.out, .events = POLLIN, .revents = 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char buffer[512];
    const ssize_t got = read(child.out, buffer, sizeof(buffer));
    if (got <= 0) {
      close(child.out);
      child.out = -1;
    } else {
      child.pending.append(buffer, static_cast<size_t>(got));
    }
  }
  return std::nullopt;
}

void ChildProcesses::Forward(ChildProcess& child) {
  while (auto line = ReadLine(child, std::chrono::milliseconds(0))) {
    if (sink_) sink_(child, *line);
    else std::printf("%s: %s\n", child.role.c_str(), line->c_str());
  }
  std::fflush(stdout);
}

void ChildProcesses::Poll(std::chrono::milliseconds timeout) {
  std::vector<pollfd> fds;
  for (const ChildProcess& child : children_) {
    // A closed pipe is left out; a child without one is noticed by Reap alone.
    if (child.out >= 0) fds.push_back({.fd = child.out, .events = POLLIN, .revents = 0});
  }
  // A child may end without closing its stdout (its own children hold it),
  // so the wait is also bounded for reaping.
  poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
  for (ChildProcess& child : children_) {
    for (const pollfd& p : fds) {
      // Any event counts, not just POLLIN: a hang-up must also lead to a read, which finds the end
      // and closes the pipe.
      if (p.fd == child.out && p.revents != 0) Forward(child);
    }
  }
  Reap();
}

void ChildProcesses::Reap() {
  for (ChildProcess& child : children_) {
    if (child.pid == 0) continue;
    // Looked at first without reaping: while the child is a zombie its id
    // cannot name another group, so whatever it started goes with it safely.
    siginfo_t info{};
    // With WNOHANG the call also succeeds when the child is still running; si_pid then stays 0,
    // which is why it is compared.
    if (waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != child.pid) {
      continue;
    }
    kill(-child.pid, SIGKILL);
    Forward(child);  // what it wrote last
    int status = 0;
    if (waitpid(child.pid, &status, 0) == child.pid) {
      std::printf("%s: ended (%s %d)\n", child.role.c_str(),
                  WIFEXITED(status) ? "status" : "signal",
                  WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
      std::fflush(stdout);
      // A child that exits with 3 gets 3, one ended by SIGTERM (15) gets 143.
      child.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      child.pid = 0;
    }
  }
}

void ChildProcesses::StopAll() {
  for (const ChildProcess& child : children_) {
    // The check matters beyond saving a call: a reaped child's pid is 0, and kill(0) would signal
    // the launcher's own group.
    if (child.pid != 0) kill(-child.pid, SIGTERM);
  }
  // 40 rounds of 50 ms make the 2 s of grace; Reap also forwards the last output of those that end
  // in time.
  for (int i = 0; i < 40; ++i) {
    Reap();
    bool any = false;
    for (const ChildProcess& child : children_) any = any || child.pid != 0;
    if (!any) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (const ChildProcess& child : children_) {
    if (child.pid != 0) kill(-child.pid, SIGKILL);
  }
  for (ChildProcess& child : children_) {
    // This wait may block, since SIGKILL cannot be caught or ignored. Children ended here keep a
    // status of -1.
    if (child.pid != 0) waitpid(child.pid, nullptr, 0);
    child.pid = 0;
    if (child.out >= 0) close(child.out);
    child.out = -1;
  }
}
