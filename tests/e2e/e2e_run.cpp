/*
 * Runs a test's child processes in a scratch folder and clears both away at the end. Two threads
 * start with the run: one polls the children every 50 ms, so their output lands in lines_ while
 * the test waits elsewhere, and the other stops everything at the deadline. The test's thread
 * shares children_, lines_ and stopping_ with them under mutex_, which is held for short steps and
 * released before each sleep. Program folders are made first, since their paths go into the
 * command lines.
 */
#include "tests/e2e/e2e_run.h"

#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/platform/live_processes.h"

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

// A name for the program inside the folder: a hard link where the file
// system allows one (the program finds its folder by its own path), else a copy.
void LinkProgram(const fs::path& program, const fs::path& into) {
  std::error_code failed;
  fs::create_hard_link(program, into, failed);
  // The copy reports failure by throwing, also when the target name already exists.
  if (failed) fs::copy_file(program, into);
}

// Matching by group rather than by pid still finds descendants after the group's leader has ended.
bool GroupRunning(pid_t group) {
  return platform_test::AnyLiveProcess([group](pid_t, pid_t processGroup) { return processGroup == group; });
}

}  // namespace

Run::Run(std::string name, std::chrono::seconds limit)
    : name_(std::move(name)), deadline_(std::chrono::steady_clock::now() + limit) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/hg-e2e-XXXXXX";
  // mkdtemp writes the unique name into pattern itself. The trailing slash lets callers append
  // file names directly to dir_.
  if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern + "/";
  const char* output = getenv("HG_TEST_OUTPUT");
  // Without HG_TEST_OUTPUT the shots lie in the scratch folder and are deleted with it.
  shotDir_ = (output != nullptr && *output != 0 ? std::string(output) : dir_ + "output") + "/e2e/";
  fs::create_directories(shotDir_);
  // The sink must not lock mutex_: calls into children_ are made with it held, and locking a
  // std::mutex twice on one thread is undefined.
  children_.SetLineSink([this](const ChildProcess& child, const std::string& line) {
    lines_.push_back(child.role + ": " + line);
    std::printf("%s: %s\n", child.role.c_str(), line.c_str());
  });
  drain_ = std::thread([this] { Drain(); });
  watchdog_ = std::thread([this] {
    while (std::chrono::steady_clock::now() < deadline_) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
      std::this_thread::sleep_for(100ms);
    }
    std::fprintf(stderr, "e2e run %s: over its time limit, every child is killed\n", name_.c_str());
    StopEverything();
  });
}

Run::~Run() {
  // Stopping comes before stopping_ is set, so the drain thread goes on polling while the children
  // wind down. The joins come before the folder is removed.
  StopEverything();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  drain_.join();
  watchdog_.join();
  std::error_code ignored;
  if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

void Run::Drain() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      children_.Poll(0ms);
    }
    std::this_thread::sleep_for(50ms);
  }
}

std::string Run::ClientProgram(const std::string& folder, const std::string& roomIni) {
  const fs::path made = HG_PROGRAM_DIR;
  const fs::path into = fs::path(dir_) / folder;
  fs::create_directories(into / "temp");
  // Creating a link that already exists throws, so each folder name can serve only once per run.
  for (const char* shared : {"skins", "sound", "res", "lobby"}) fs::create_directory_symlink(made / shared, into / shared);
  fs::copy_file(made / "mkvt.ini", into / "mkvt.ini");
  // The line break in between makes an appended section such as "[roundms]" begin on its own line
  // even when the made file lacks a final newline.
  std::ofstream(into / "MkVtsvr.ini", std::ios::binary) << ReadFile(made / "MkVtsvr.ini") << "\r\n" << roomIni;
  LinkProgram(made / "hookgame", into / "hookgame");
  return (into / "hookgame").string();
}

std::string Run::ServerProgram(const std::string& folder, const std::string& roomIni) {
  const fs::path into = fs::path(dir_) / folder;
  fs::create_directories(into);
  std::ofstream(into / "MkVtsvr.ini", std::ios::binary)
      << ReadFile(fs::path(HG_PROGRAM_DIR) / "MkVtsvr.ini") << "\r\n" << roomIni;
  LinkProgram(HG_TABLE_SERVER_PROGRAM, into / "hookgame-table-server");
  return (into / "hookgame-table-server").string();
}

std::vector<std::string> Run::ClientEnvironment(const std::string& controlPath) const {
  const std::string screen = dir_ + "screen.json";
  // Written on first use; later clients of the run share the same screen file.
  if (!fs::exists(screen)) {
    std::ofstream(screen) << R"({"screens":[{"name":"s","x":0,"y":0,"width":1024,"height":768,)"
                          << R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
  }
  return {"QT_QPA_PLATFORM=offscreen:configfile=" + screen, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
          "XDG_CONFIG_HOME=" + dir_ + "config", "HG_TEST_CONTROL=" + controlPath};
}

ChildProcess* Run::Start(const std::string& role, const std::vector<std::string>& argv,
                         const std::vector<std::string>& env) {
  std::lock_guard lock(mutex_);
  return children_.Start(role, argv, env);
}

std::optional<int> Run::WaitForExit(ChildProcess& child, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  // The state is checked before the clock, so a timeout of 0 still gives one look at the child.
  do {
    {
      std::lock_guard lock(mutex_);
      if (!children_.Running(child)) return child.status;
    }
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

std::vector<std::string> Run::Lines() {
  // Returns a copy, because the sink may grow lines_ as soon as the lock is released.
  std::lock_guard lock(mutex_);
  return lines_;
}

void Run::Shot(ControlClient& client, const std::string& clientName, const std::string& moment) {
  const std::string path = shotDir_ + name_ + "_" + clientName + "_" + moment + ".png";
  const std::string answer = client.Send("shot " + path);
  // A failed shot is only printed and does not fail the test.
  if (answer != "ok") std::fprintf(stderr, "shot %s: %s\n", path.c_str(), answer.c_str());
}

bool Run::StopEverything() {
  std::vector<pid_t> groups;
  {
    std::lock_guard lock(mutex_);
    children_.StopAll();
    // What a launcher among the children started ("ROLE: pid N").
    for (const std::string& line : lines_) {
      // In "launcher: server: pid 4711" the match is 6 characters long, so the number parsed is
      // 4711.
      if (const size_t at = line.find(": pid "); at != std::string::npos) groups.push_back(std::stoi(line.substr(at + 6)));
    }
  }
  bool none = true;
  for (const pid_t group : groups) {
    // Up to 60 waits of 50 ms give each group about 3 seconds to end by itself. mutex_ is free by
    // now, so polling continues.
    for (int i = 0; i < 60 && GroupRunning(group); ++i) std::this_thread::sleep_for(50ms);
    if (GroupRunning(group)) {
      // A group that had to be killed makes the result false, even though the kill follows.
      none = false;
      kill(-group, SIGKILL);
    }
  }
  return none;
}

}  // namespace e2e
