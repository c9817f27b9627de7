#pragma once
// The test's side of the program's test-control socket (HG_TEST_CONTROL):
// one command line out, one answer line back, each within a time-out, and
// the state line read into its keys.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Every key of a "state" answer with its items, decoded (UTF-8); a scalar
// such as phase or round has one item.
using ControlState = std::map<std::string, std::vector<std::string>>;
ControlState ParseControlState(const std::string& line);
// The key's first item, "" when absent.
std::string First(const ControlState& state, const std::string& key);
// Whether one of the chat lines holds `part`.
bool ChatHas(const ControlState& state, const std::string& part);
// A literal as UTF-8, whatever the execution charset.
inline std::string Utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

class ControlClient {
 public:
  ControlClient() = default;
  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;
  ~ControlClient();

  // Connects, trying again until the program listens; false after `timeoutMs`.
  bool Connect(const std::string& socketPath, int timeoutMs);
  // The answer line without its newline; "" when none came in time or the
  // program closed the socket. An answer that comes after its time is
  // skipped by the next command, so answers never slip one line.
  std::string Send(const std::string& command, int timeoutMs = 5000);
  std::optional<ControlState> State();
  // Asks for the state every 100 ms until `done` holds; the state that held,
  // or nothing after `timeoutMs`.
  std::optional<ControlState> WaitFor(const std::function<bool(const ControlState&)>& done, int timeoutMs);
  // The last state WaitFor read, for a failure's message.
  const std::string& LastStateLine() const { return lastState_; }

 private:
  int fd_ = -1;
  std::string buffer_;
  std::string lastState_;
  int late_ = 0;  // answers still owed to commands that gave up waiting
};

}  // namespace e2e
