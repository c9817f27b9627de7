#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/lobby_command_line.h"
#include "tests/platform/live_processes.h"
#include "tests/platform/scratch_dir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The launcher started with a stand-in client script; its stdout is read
// line by line.
class LocalTableTest : public testing::Test {
 protected:
  void Launch(const std::string& clientScript, std::vector<std::string> args) {
    const std::string client = scratch.path() + "client.sh";
    std::ofstream(client) << "#!/bin/sh\n" << clientScript;
    std::filesystem::permissions(client, std::filesystem::perms::owner_all);
    args.insert(args.begin(), {HG_LOCAL_TABLE_PROGRAM, "--client", client});
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&launcher, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    output = out[0];
  }

  // The next whole line, or "" at the end or after 20 s.
  std::string Line() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
      if (const size_t end = pending.find('\n'); end != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        lines.push_back(line);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{.fd = output, .events = POLLIN, .revents = 0};
      char buffer[512];
      ssize_t got = 0;
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
          (got = read(output, buffer, sizeof(buffer))) <= 0) {
        return "";
      }
      pending.append(buffer, static_cast<size_t>(got));
    }
  }

  // Reads up to the line starting with `prefix`; false when output ended first.
  bool UpTo(const std::string& prefix) {
    for (std::string line = Line(); !line.empty(); line = Line()) {
      if (line.starts_with(prefix)) return true;
    }
    return false;
  }

  // Reads to the end and waits for the launcher: its exit status, -1 when it
  // had to be killed.
  int Finish() {
    while (!Line().empty()) {
    }
    int status = 0;
    for (int i = 0; i < 100 && waitpid(launcher, &status, WNOHANG) == 0; ++i) usleep(50000);
    close(output);
    output = -1;
    if (kill(launcher, 0) == 0) {
      kill(launcher, SIGKILL);
      waitpid(launcher, &status, 0);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Every child the launcher named and every pid a client script reported
  // ("bg N") must be gone, with the whole process group it led.
  void ExpectNothingLeft() {
    int children = 0;
    for (const std::string& line : lines) {
      const size_t pid = line.find(": pid ");
      const size_t bg = line.find(": bg ");
      if (pid != std::string::npos) {
        ++children;
        const pid_t group = std::stoi(line.substr(pid + 6));
        EXPECT_TRUE(GoneSoon([group](pid_t, pid_t g) { return g == group; })) << line;
      } else if (bg != std::string::npos) {
        const pid_t left = std::stoi(line.substr(bg + 5));
        EXPECT_TRUE(GoneSoon([left](pid_t p, pid_t) { return p == left; })) << line;
      }
    }
    EXPECT_GT(children, 0);
  }

  // A signalled process may still be on its way out when its killer returns:
  // it must be gone within a few seconds, not at this very instant.
  static bool GoneSoon(const std::function<bool(pid_t, pid_t)>& match) {
    for (int i = 0; i < 60; ++i) {
      if (!platform_test::AnyLiveProcess(match)) return true;
      usleep(50000);
    }
    return false;
  }

  void TearDown() override {
    if (output >= 0) close(output);
  }

  platform_test::ScratchDir scratch;
  pid_t launcher = 0;
  int output = -1;
  std::string pending;
  std::vector<std::string> lines;
};

TEST_F(LocalTableTest, EachSeatGetsItsOwnLobbyLineAndAllStopWithTheLastClient) {
  // A client that names its line and a process it leaves behind, then ends.
  Launch("echo \"line $1\"\nsleep 60 &\necho \"bg $!\"\nsleep 0.3\n",
         {"--players", "3", "--lookers", "1"});
  std::vector<LobbyCommandLine> seats;
  for (std::string line = Line(); !line.empty(); line = Line()) {
    const size_t at = line.find(": line ");
    if (at == std::string::npos) continue;
    auto parsed = ParseLobbyCommandLine(line.substr(at + 7));
    ASSERT_TRUE(parsed) << line;
    seats.push_back(*parsed);
  }
  EXPECT_EQ(Finish(), 0);
  ASSERT_EQ(seats.size(), 4u);
  for (size_t i = 0; i < seats.size(); ++i) {
    EXPECT_EQ(seats[i].serverHost, "127.0.0.1");
    EXPECT_GT(seats[i].serverPort, 0);
    EXPECT_EQ(seats[i].serverPort, seats[0].serverPort);
    EXPECT_EQ(seats[i].tableNo, seats[0].tableNo);
    EXPECT_EQ(seats[i].chair, i < 3 ? static_cast<int32_t>(i) : 0);
    EXPECT_EQ(seats[i].lookerOn, i < 3 ? 0 : 1);
    for (size_t j = 0; j < i; ++j) {
      EXPECT_NE(seats[i].userId, seats[j].userId);
      EXPECT_NE(seats[i].lobbyWindow, seats[j].lobbyWindow);
    }
  }
  ExpectNothingLeft();
}

TEST_F(LocalTableTest, CtrlCStopsEveryChildStillRunning) {
  Launch("sleep 60 &\necho \"bg $!\"\nexec sleep 60\n", {"--players", "2"});
  ASSERT_TRUE(UpTo("client 2: pid "));
  ASSERT_TRUE(UpTo("client 2: bg "));
  kill(launcher, SIGINT);
  EXPECT_EQ(Finish(), 0);
  ExpectNothingLeft();
}

TEST_F(LocalTableTest, RefusesASeatCountOutsideOneToThree) {
  for (const char* players : {"0", "4"}) {
    Launch("exit 0\n", {"--players", players});
    EXPECT_EQ(Finish(), 2) << players;
  }
}

}  // namespace
