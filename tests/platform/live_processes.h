#pragma once
// Whether a process is still running, read from /proc, for the tests that
// check that nothing they started is left behind.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace platform_test {

// Whether a process that is not a zombie matches (pid, process group): an
// orphan's zombie may wait a while for whoever adopted it. A process that
// goes while its entry is read counts as gone.
inline bool AnyLiveProcess(const std::function<bool(pid_t pid, pid_t group)>& match) {
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat;
    try {
      std::ifstream file(entry.path() / "stat");
      stat.assign(std::istreambuf_iterator<char>(file), {});
    } catch (const std::exception&) {
      continue;
    }
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0, group = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &group) != 3) continue;
    if (state != 'Z' && match(std::stoi(name), group)) return true;
  }
  return false;
}

}  // namespace platform_test
