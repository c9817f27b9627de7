// The program itself, as the end-to-end tests start it: its command line,
// the port line on stdout, the log on stderr, the table file's chairs kept
// for their users, and its ends.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/scratch_dir.h"
#include "tests/tools/scripted_client.h"
#include "tools/table-server/table_server_options.h"

extern char** environ;

namespace tabletest {
namespace {

// Owns the child process and the read ends of its stdout and stderr pipes. The destructor kills
// and reaps a child nobody waited for, so a test that stops at a failed ASSERT leaves no server
// running.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args) {
    args.insert(args.begin(), HG_TABLE_SERVER_PROGRAM);
    int out[2];
    int err[2];
    // Close-on-exec keeps these four descriptors out of the program; the copies dup2 makes at 1
    // and 2 lose the flag and reach it.
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write ends, or read would never meet the end of the stream once the
    // child is gone.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~ServerProcess() {
    // Wait leaves -1 here, and kill(-1) would signal every process this user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }

  // The first line on stdout, within the time.
  std::string FirstLine(int timeoutMs = 10000) {
    std::string line;
    char c;
    // Reading byte by byte leaves whatever follows the newline in the pipe. A timeout or end of
    // stream returns what came so far, perhaps an empty string.
    while (line.empty() || line.back() != '\n') {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0 || read(out_, &c, 1) != 1) break;
      line += c;
    }
    return line;
  }
  // Sends `signal` (0: none) and returns the exit status, -1 when it did not end normally.
  int Wait(int signal = 0) {
    if (signal != 0) kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    // The pid is reaped and may be reused, so the destructor must not touch it. Call Wait once per
    // process.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Reads until the end of the stream, which comes when the child has exited, so call it after
  // Wait.
  std::string Stderr() {
    std::string text;
    char block[4096];
    ssize_t n;
    while ((n = read(err_, block, sizeof block)) > 0) text.append(block, static_cast<size_t>(n));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

TEST(TableServerProgram, ListensPrintsItsPortKeepsTheTableFilesChairsAndStopsOnSigterm) {
  platform_test::ScratchDir scratch;
  const std::string file = scratch.path() + "table.ini";
  std::ofstream(file) << "[Table]\r\nRoom=9\r\nTable=3\r\n[Chair0]\r\nUserId=301\r\nName=甲\r\n";
  ServerProcess server({"--port", "0", "--table-file", file, "--round-ms", "1000"});
  const std::string line = server.FirstLine();
  // rfind at position 0 is a prefix test. The prefix has 10 characters, so "listening 40123"
  // leaves "40123" for stoi.
  ASSERT_EQ(line.rfind("listening ", 0), 0u) << line;
  const auto port = static_cast<uint16_t>(std::stoi(line.substr(10)));
  ASSERT_NE(port, 0);

  NotificationHub hub;
  {
    // The stranger connects first, which makes it conn 1 in the log. Its refusal must leave chair
    // 0 free for user 301 while it is still connected.
    ScriptedClient stranger(hub, Seat{.table = 3, .chair = 0, .userId = 999});
    ASSERT_TRUE(stranger.Connect(port));
    EXPECT_TRUE(stranger.CheckVersion());
    EXPECT_FALSE(stranger.Enter());
    ScriptedClient listed(hub, Seat{.table = 3, .chair = 0, .userId = 301});
    ASSERT_TRUE(listed.Connect(port));
    EXPECT_TRUE(listed.Enter());
    // A table no file names seats anyone.
    ScriptedClient elsewhere(hub, Seat{.table = 4, .chair = 2, .userId = 999});
    ASSERT_TRUE(elsewhere.Connect(port));
    EXPECT_TRUE(elsewhere.Enter());
  }
  // A process killed by the signal itself would give -1, so 0 shows that the program caught it and
  // ended normally.
  EXPECT_EQ(server.Wait(SIGTERM), 0);
  const std::string log = server.Stderr();
  EXPECT_NE(log.find("conn 1 open 127.0.0.1:"), std::string::npos) << log;
  EXPECT_NE(log.find("conn 1 refuse enter of user 999: not a user of the table file"), std::string::npos) << log;
  EXPECT_NE(log.find("table 9.3 user 301 sits at chair 0"), std::string::npos) << log;
  EXPECT_NE(log.find("table 9.4 user 999 sits at chair 2"), std::string::npos) << log;
  EXPECT_NE(log.find("stopped\n"), std::string::npos) << log;
}

TEST(TableServerProgram, EndsWithItsStatusWhenItCannotStart) {
  platform_test::ScratchDir scratch;
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 2 goes with a bad command line, 1 with a table file that cannot be read.
  const std::vector<Case> cases = {
      {{"--port", "70000"}, 2, "bad option --port 70000"},
      {{"--bogus"}, 2, "--bogus needs a value"},
      {{"--key", "secretsecret"}, 2, "--key needs 32 hex digits"},
      {{"--port", "0", "--table-file", scratch.path() + "missing.ini"}, 1, "cannot read"},
  };
  for (const Case& c : cases) {
    ServerProcess server(c.args);
    EXPECT_EQ(server.Wait(), c.status) << c.says;
    const std::string err = server.Stderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(err.find("secretsecret"), std::string::npos) << "a key is never shown";
  }
}

}  // namespace
}  // namespace tabletest
