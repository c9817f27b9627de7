/*
 * Talks to the program over a Unix stream socket, one line for a command and one for its answer,
 * and turns state lines into maps. Connect has to succeed before Send can do anything; without a
 * socket Send returns an empty text at once. State and WaitFor are built on Send. Between calls
 * buffer_ keeps bytes received beyond the last answer, and late_ keeps count of the answers still
 * to be thrown away.
 */
#include "tests/e2e/control_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0, because poll takes a negative time-out as waiting without end.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Turns %XX into one byte, so %2C becomes 2 * 16 + 12 = 44, a comma. A percent sign without two
// hex digits after it stays as it is.
std::string Decode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Splits at the commas before decoding, so an escaped comma stays inside its item: "a%2Cb,c" gives
// "a,b" and "c". An empty value gives one empty item.
std::vector<std::string> Items(const std::string& value) {
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    const size_t comma = value.find(',', start);
    // At the last item comma is npos, and the huge length makes substr take everything to the end.
    items.push_back(Decode(value.substr(start, comma - start)));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

}  // namespace

// Splits at spaces, then at the first equals sign of each part. A part without one is skipped, and
// a repeated key keeps its last value.
ControlState ParseControlState(const std::string& line) {
  ControlState state;
  size_t start = 0;
  while (start < line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    const std::string pair = line.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (equals != std::string::npos) state[pair.substr(0, equals)] = Items(pair.substr(equals + 1));
    start = end + 1;
  }
  return state;
}

std::string First(const ControlState& state, const std::string& key) {
  const auto found = state.find(key);
  return found != state.end() && !found->second.empty() ? found->second.front() : std::string();
}

bool ChatHas(const ControlState& state, const std::string& part) {
  const auto chat = state.find("chat");
  if (chat == state.end()) return false;
  for (const std::string& line : chat->second) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

ControlClient::~ControlClient() {
  if (fd_ >= 0) close(fd_);
}

bool ControlClient::Connect(const std::string& socketPath, int timeoutMs) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for the closing zero, which the zeroed address already holds.
  if (socketPath.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    // Each try takes a new socket, since a socket's state after a failed connect is not specified.
    // The loop tests the time at its end, so even a time-out of 0 gives one try.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      fd_ = fd;
      return true;
    }
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (MsLeft(deadline) > 0);
  return false;
}

std::string ControlClient::Send(const std::string& command, int timeoutMs) {
  if (fd_ < 0) return {};
  const std::string line = command + "\n";
  // MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE that would end the test
  // process.
  if (send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return {};
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    // Looks in the buffer before waiting, because one recv can bring several lines and poll would
    // not report those already read.
    const size_t newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      std::string answer = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      // Answers come in the order of the commands, so the first late_ lines belong to commands
      // that gave up. After one time-out late_ is 1: the next line is dropped and the one after it
      // returned, still within this command's deadline.
      if (late_ > 0) {
        --late_;
        continue;
      }
      return answer;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MsLeft(deadline)) <= 0) {
      // The command was sent, so its answer may still come and must be skipped then.
      ++late_;
      return {};
    }
    char chunk[4096];
    const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
    // 0 means the peer closed the connection; with fd_ at -1 later commands fail at once.
    if (got <= 0) {
      close(fd_);
      fd_ = -1;
      return {};
    }
    buffer_.append(chunk, static_cast<size_t>(got));
  }
}

std::optional<ControlState> ControlClient::State() {
  const std::string line = Send("state");
  // Refuses an empty or error answer, so lastState_ keeps the last real state line.
  if (!line.starts_with("phase=")) return std::nullopt;
  lastState_ = line;
  return ParseControlState(line);
}

std::optional<ControlState> ControlClient::WaitFor(const std::function<bool(const ControlState&)>& done,
                                                   int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    // The deadline is checked only between tries, and State may itself wait up to Send's 5000 ms,
    // so the whole wait can run past timeoutMs.
    if (std::optional<ControlState> state = State(); state && done(*state)) return state;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (MsLeft(deadline) > 0);
  return std::nullopt;
}

}  // namespace e2e
